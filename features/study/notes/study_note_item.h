#pragma once

// One study note as the note views show it, and the rules those views follow: the place chips
// (shown only for two places or more; the one holding the tray's ayah filled and inert; labels
// and jumps in the edition's numbering), the media rows (pictures of image media with a file,
// then link rows of other media with an http or https link), the card reader's section. In QML
// the singleton StudyNoteViews answers over the item maps the tray hands in
// ({heading, title, text, source, media, places}).

#include "data/study/study_records.h"
#include "features/study/card_reader/ayah_reader_section.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

struct StudyNoteItem
{
    // Above the note in the accent (a run's caption, an attribution).
    std::optional<QString> heading;
    std::optional<QString> title;
    QString text;
    std::optional<QString> source;
    QList<StudyNoteMedia> media;
    // In the Hafs numbering.
    QList<HafsPlace> places;

    static StudyNoteItem fromMap(const QVariantMap& map);
};

// Heading, else title; body, source; right to left.
AyahReaderSection cardReaderSectionOf(const StudyNoteItem& item);

// The places shown as chips: all of them from two on, none for one.
QList<HafsPlace> studyNoteOtherPlaces(const StudyNoteItem& item);
// Whether one of the tray's Hafs ayahs lies in the place of its surah (both ends included).
bool studyNotePlaceIsHere(const HafsPlace& place, int surah, const QList<int>& hereAyahs);
// "الكهف ١٢" or "الكهف ١٢-١٥", the ends in the edition's numbering, through the numerals.
QString studyNotePlaceLabel(const HafsPlace& place, const QString& surahName);
// The edition ayah a chip opens: the first of the place's first Hafs ayah.
int studyNotePlaceAyah(const HafsPlace& place);

struct StudyNoteLink
{
    QString label;
    int glyph = 0;
    bool regular = false;
    QString url;
};
struct StudyNoteMediaRows
{
    QStringList pictures;
    QList<StudyNoteLink> links;
    bool isEmpty() const { return pictures.isEmpty() && links.isEmpty(); }
};
// Pictures: image media with a file; links: other media with a link to open (http or https
// only: any other link shows no row and is logged once).
StudyNoteMediaRows studyNoteMediaRows(const QList<StudyNoteMedia>& media);

class StudyNoteViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StudyNoteViews* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QVariantList otherPlaces(const QVariantMap& item) const;
    Q_INVOKABLE bool isHere(const QVariantMap& place, int surah, const QVariantList& hereAyahs) const;
    Q_INVOKABLE QString placeLabel(const QVariantMap& place, const QString& surahName) const;
    Q_INVOKABLE int placeAyah(const QVariantMap& place) const;
    // The picture file names, in order.
    Q_INVOKABLE QStringList pictures(const QVariantList& media) const;
    // [{label, glyph, regular, url}]
    Q_INVOKABLE QVariantList links(const QVariantList& media) const;
    // Opens an http or https link with the system's handler; anything else does nothing.
    Q_INVOKABLE bool openLink(const QString& url) const;
    // The rich text of a note (quotations in the Quran face) at the scale, every run escaped.
    Q_INVOKABLE QString noteText(const QString& text, const QColor& colour, const QColor& quotation, double scale) const;

private:
    StudyNoteViews() = default;
};

} // namespace sq
