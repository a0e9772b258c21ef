#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The block renderer's test screen in test mode (QML singleton MawsuahBlocksGallery,
// SQ_GALLERY=mawsuah_blocks): the first article of the sample encyclopedia followed by the kinds
// it lacks (a quote, a level-3 heading, a heading of footnote markers alone, an ordered list
// and a table too wide to fit), so every kind shows without the article screen.
// SQ_GALLERY_DARK=1 the dark palette, SQ_GALLERY_HIGHLIGHT=<query> its matches marked.
class MawsuahBlocksGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY blocksChanged)
    Q_PROPERTY(QVariantList notes READ notes NOTIFY blocksChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY blocksChanged)
    Q_PROPERTY(QString highlight READ highlight CONSTANT)

public:
    explicit MawsuahBlocksGallery(QObject* parent = nullptr);

    static void prepare();

    QVariantList blocks() const { return m_blocks; }
    // The runs of the article's notes, by place.
    QVariantList notes() const { return m_notes; }
    bool loaded() const { return m_loaded; }
    // SQ_GALLERY_HIGHLIGHT folded.
    QString highlight() const;

    // Reads the sample article again (a test sets the palette, then asks).
    Q_INVOKABLE void load();

signals:
    void blocksChanged();

private:
    QVariantList m_blocks;
    QVariantList m_notes;
    bool m_loaded = false;
};

} // namespace sq
