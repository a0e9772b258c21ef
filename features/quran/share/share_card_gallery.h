#pragma once

// The test screen of ayah cards (SQ_GALLERY=share_card): a grid of cards made through the
// registered export service from the sample pages (an ayah of one printed line, a passage of
// three lines, an ayah of page 1, the paper ground light and dark, a light photo), or the one
// card of SQ_GALLERY_AYAH ("2:1-5", "2:255"). Each card is in the shape its passage suggests.

#include "features/quran/share/mushaf_card_preview.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class ShareGalleryCard : public MushafCardSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ShareCardGallery")
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    ShareGalleryCard(QString title, MushafCardSubjectPtr subject, MushafCardOptions options, MushafInks inks,
                     QImage background, QObject* parent = nullptr);

    QString title() const { return m_title; }
    MushafCardSubjectPtr cardSubject() const override { return m_subject; }
    MushafCardOptions cardOptions() const override { return m_options; }
    MushafInks cardInks() const override { return m_inks; }
    QImage cardBackground() const override { return m_background; }

private:
    QString m_title;
    MushafCardSubjectPtr m_subject;
    MushafCardOptions m_options;
    MushafInks m_inks;
    QImage m_background;
};

class ShareCardGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QObject*> cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY cardsChanged)

public:
    explicit ShareCardGallery(QObject* parent = nullptr);

    QList<QObject*> cards() const { return m_cards; }
    bool ready() const { return m_ready; }

    // "2:1-5" → (2, 1, 5), "2:255" → (2, 255, 255); none for anything else.
    struct Passage
    {
        int surah = 0;
        int first = 0;
        int last = 0;
        bool operator==(const Passage&) const = default;
    };
    static std::optional<Passage> parsePassage(const QString& text);

signals:
    void cardsChanged();

private:
    void build();

    QList<QObject*> m_cards;
    bool m_ready = false;
};

} // namespace sq
