/*
 * Turns the loose variant maps that QML hands in into typed note structs, applies the rules for
 * places and media to them, and turns the results back into variant lists. The free functions hold
 * the rules, and the place and media methods of StudyNoteViews convert their arguments and
 * delegate to them, so C++ and QML callers get the same answers. Place ranges are compared in the
 * Hafs numbering; only labels and jump targets go through qalunAyahNumbersForTafsir. A link is
 * checked twice, once when its row is built and again when it is opened.
 */
#include "features/study/notes/study_note_item.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "features/quran/shared/reader_study_text.h"

#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QDesktopServices>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Folds a missing key, a null variant and an empty string into nullopt, so that a later choice
// such as heading or title can test for presence alone.
std::optional<QString> textOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QString s = value.toString();
    return s.isEmpty() ? std::nullopt : std::optional(s);
}

// A missing key or a value that is no number becomes 0, because toInt() is used without its
// success flag.
HafsPlace placeOf(const QVariantMap& map)
{
    return HafsPlace{map.value(u"surah"_s).toInt(), map.value(u"from"_s).toInt(), map.value(u"to"_s).toInt()};
}

StudyNoteMedia mediumOf(const QVariantMap& map)
{
    StudyNoteMedia medium;
    medium.type = map.value(u"type"_s).toString();
    medium.url = textOf(map.value(u"url"_s));
    medium.file = textOf(map.value(u"file"_s));
    return medium;
}

QList<StudyNoteMedia> mediaOf(const QVariantList& list)
{
    QList<StudyNoteMedia> out;
    for (const QVariant& v : list)
        out << mediumOf(v.toMap());
    return out;
}

// Blanks around the link are trimmed before the strict parse, and openLink trims in the same way,
// so both work on the same characters. An empty or relative link has no scheme and is refused.
bool isSafeLink(const QString& url)
{
    const QUrl link(url.trimmed(), QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    return link.isValid() && (scheme == u"http" || scheme == u"https");
}

} // namespace

StudyNoteItem StudyNoteItem::fromMap(const QVariantMap& map)
{
    StudyNoteItem item;
    item.heading = textOf(map.value(u"heading"_s));
    item.title = textOf(map.value(u"title"_s));
    item.text = map.value(u"text"_s).toString();
    item.source = textOf(map.value(u"source"_s));
    item.media = mediaOf(map.value(u"media"_s).toList());
    for (const QVariant& v : map.value(u"places"_s).toList())
        item.places << placeOf(v.toMap());
    return item;
}

AyahReaderSection cardReaderSectionOf(const StudyNoteItem& item)
{
    AyahReaderSection section;
    section.body = item.text;
    // The card has one heading line, so a title is left out whenever the note has a heading too.
    section.heading = item.heading ? item.heading : item.title;
    section.source = item.source;
    return section;
}

QList<HafsPlace> studyNoteOtherPlaces(const StudyNoteItem& item)
{
    return item.places.size() >= 2 ? item.places : QList<HafsPlace>();
}

bool studyNotePlaceIsHere(const HafsPlace& place, int surah, const QList<int>& hereAyahs)
{
    if (place.surah != surah)
        return false;
    // With a place from 12 to 15, the ayahs {15, 16} match on 15; an empty list matches nothing.
    for (int ayah : hereAyahs) {
        if (ayah >= place.from && ayah <= place.to)
            return true;
    }
    return false;
}

QString studyNotePlaceLabel(const HafsPlace& place, const QString& surahName)
{
    // One Hafs ayah can answer to several edition ayahs, so the range runs from the first number
    // of its start to the last number of its end. If the start gave {11, 12} and the end {14, 15},
    // the label would read 11-15. An empty answer falls back to the Hafs number.
    const QList<int> first = qalunAyahNumbersForTafsir(place.surah, place.from);
    const QList<int> last = qalunAyahNumbersForTafsir(place.surah, place.to);
    const int from = first.isEmpty() ? place.from : first.first();
    const int to = last.isEmpty() ? place.to : last.last();
    // The comparison comes after the conversion, so two Hafs ayahs that fall on one edition ayah
    // show a single number.
    const QString range = from == to ? QString::number(from) : u"%1-%2"_s.arg(from).arg(to);
    return formatNumerals(surahName + u' ' + range);
}

// Takes the same start as studyNotePlaceLabel, so a chip opens the ayah its label begins with.
int studyNotePlaceAyah(const HafsPlace& place)
{
    const QList<int> first = qalunAyahNumbersForTafsir(place.surah, place.from);
    return first.isEmpty() ? place.from : first.first();
}

StudyNoteMediaRows studyNoteMediaRows(const QList<StudyNoteMedia>& media)
{
    // Static, so a refused link is remembered across calls: pictures() and links() each run this
    // whole function, and would otherwise log the same link again every time.
    static QSet<QString> logged;
    StudyNoteMediaRows rows;
    for (const StudyNoteMedia& medium : media) {
        if (medium.type == u"image") {
            if (medium.file && !medium.file->isEmpty())
                rows.pictures << *medium.file;
            // Outside the inner test on purpose: an image without a file is dropped here and never
            // becomes a link row, even when it has a url.
            continue;
        }
        if (!medium.url || medium.url->isEmpty())
            continue;
        // The address from openUrl() is the one that is checked and stored in the row, while the
        // raw url serves as the key for logging once.
        const std::optional<QString> open = medium.openUrl();
        if (!open || !isSafeLink(*open)) {
            if (!logged.contains(*medium.url)) {
                logged.insert(*medium.url);
                debugLog(u"[StudyNotes] "_s, u"a link that is not http or https is not shown: "_s + *medium.url);
            }
            continue;
        }
        if (medium.isVideo())
            rows.links << StudyNoteLink{u"مشاهدة المقطع على يوتيوب"_s, 0xF144, true, *open};
        else
            rows.links << StudyNoteLink{u"المصدر على الشبكة"_s, 0xF08E, false, *open};
    }
    return rows;
}

// ---------------------------------------------------------------------------------------

StudyNoteViews* StudyNoteViews::create(QQmlEngine*, QJSEngine*)
{
    return new StudyNoteViews();
}

QVariantList StudyNoteViews::otherPlaces(const QVariantMap& item) const
{
    QVariantList out;
    for (const HafsPlace& place : studyNoteOtherPlaces(StudyNoteItem::fromMap(item)))
        out << place.toMap();
    return out;
}

bool StudyNoteViews::isHere(const QVariantMap& place, int surah, const QVariantList& hereAyahs) const
{
    QList<int> ayahs;
    for (const QVariant& v : hereAyahs)
        ayahs << v.toInt();
    return studyNotePlaceIsHere(placeOf(place), surah, ayahs);
}

QString StudyNoteViews::placeLabel(const QVariantMap& place, const QString& surahName) const
{
    return studyNotePlaceLabel(placeOf(place), surahName);
}

int StudyNoteViews::placeAyah(const QVariantMap& place) const
{
    return studyNotePlaceAyah(placeOf(place));
}

QStringList StudyNoteViews::pictures(const QVariantList& media) const
{
    return studyNoteMediaRows(mediaOf(media)).pictures;
}

QVariantList StudyNoteViews::links(const QVariantList& media) const
{
    QVariantList out;
    for (const StudyNoteLink& link : studyNoteMediaRows(mediaOf(media)).links)
        out << QVariantMap{{u"label"_s, link.label}, {u"glyph"_s, link.glyph}, {u"regular"_s, link.regular}, {u"url"_s, link.url}};
    return out;
}

bool StudyNoteViews::openLink(const QString& url) const
{
    // Checked again because QML can pass any string here, not only one that links() returned.
    if (!isSafeLink(url))
        return false;
    return QDesktopServices::openUrl(QUrl(url.trimmed()));
}

QString StudyNoteViews::noteText(const QString& text, const QColor& colour, const QColor& quotation, double scale) const
{
    // Qt's rich text reads #RRGGBB; the colour's alpha goes in as rgba().
    const auto css = [](const QColor& c) { return u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF()); };
    // The text is first broken up into its rich text form and then styled; an opaque colour of 10,
    // 20, 30 reaches the styling as rgba(10,20,30,1).
    return waqafatStyledText(buildWaqafatRichText(text), css(colour), css(quotation), scale);
}

} // namespace sq
