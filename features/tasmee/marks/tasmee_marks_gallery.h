#pragma once

// The test screen of the marked ayahs (SQ_GALLERY=tasmee_marks): sample flags over real ayahs,
// drawn printed, in the typed fallback, cut to two rows, and with a flag past the ayah's last
// word. The flags are made up for the screen; the captions say so.

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TasmeeMarksGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // {caption, surah, ayah, words, flagged, missed, size, maxLines} each, once the words are read.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    explicit TasmeeMarksGallery(QObject* parent = nullptr);

    // Test mode: the ayahs shown typed are made unprintable (the host registers the Quran text
    // and the printed words before).
    static void prepare();

    QVariantList rows() const { return m_rows; }

signals:
    void rowsChanged();

private:
    QVariantList m_rows;
};

} // namespace sq
