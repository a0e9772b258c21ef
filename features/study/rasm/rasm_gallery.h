#pragma once

// The test screen of the rasm views (SQ_GALLERY=rasm): the rasm list of one ayah
// (SQ_GALLERY_AYAH, "2:2" by default, in the edition's numbering) with its first tile open, in
// the light or dark chrome SQ_GALLERY_PALETTE names. SQ_GALLERY_RASM picks where the cited
// words' ink comes from: "placed" (the finder on: printed words), "cuts" (the finder off: the
// stored cuts), "typed" (no cut table either). The reader's services are registered by the
// caller; the study services after `prepare`.

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class RasmGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah CONSTANT)
    Q_PROPERTY(int ayah READ ayah CONSTANT)
    Q_PROPERTY(QString mode READ mode CONSTANT)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY readyChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit RasmGallery(QObject* parent = nullptr);

    // Registers the ink store the mode asks for, before the study services register theirs.
    static void prepare();

    int surah() const { return m_surah; }
    int ayah() const { return m_ayah; }
    static QString mode();
    QVariantList entries() const { return m_entries; }
    bool ready() const { return m_ready; }

signals:
    void readyChanged();

private:
    int m_surah = 2;
    int m_ayah = 2;
    QVariantList m_entries;
    bool m_ready = false;
};

} // namespace sq
