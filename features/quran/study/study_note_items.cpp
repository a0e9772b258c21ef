/*
 * Brings written notes, talk clips and abrogation entries to one item shape, so the same list view
 * and card reader can show them all. itemsOf picks a list from the extras map by tool name and
 * sends it to the matching builder; studyNoteReaderSections then works on those items, not on the
 * raw notes. The other methods answer small questions for the list: talk flags, numbering between
 * Hafs and the edition, source lines and links. The singleton holds no state of its own.
 */
#include "features/quran/study/study_note_items.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "data/study/study_sample.h"

#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtGui/QDesktopServices>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Trimming serves only the test: blank text becomes none, while any other text is returned with
// its spaces as stored.
QVariant noteTextOrNone(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    return text.isEmpty() ? QVariant() : QVariant(value.toString());
}

// Going through an integer prints a year or page without a decimal point, even when the map holds
// it as a floating value.
QString noteNumber(const QVariant& value)
{
    return QString::number(value.toLongLong());
}

} // namespace

QVariantList studyNoteItems(const QVariantList& notes, bool talkHeading)
{
    QVariantList items;
    bool previousTalk = false;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QVariantMap note = notes[i].toMap();
        const bool talk = note.value(u"isTalk"_s).toBool();
        // Only the first clip of a run is headed: talk, talk, written, talk puts the heading on
        // the first and the fourth.
        const bool headed = talkHeading && talk && (i == 0 || !previousTalk);
        previousTalk = talk;
        items << QVariantMap{{u"heading"_s, headed ? QVariant(QString::fromUtf16(kStudyTalksHeading)) : QVariant()},
                             {u"title"_s, noteTextOrNone(note.value(u"title"_s))},
                             {u"text"_s, note.value(u"text"_s).toString()},
                             {u"source"_s, noteTextOrNone(note.value(u"source"_s))},
                             {u"media"_s, note.value(u"media"_s).toList()},
                             {u"places"_s, note.value(u"places"_s).toList()}};
    }
    return items;
}

QVariantList nasekhNoteItems(const QVariantList& entries)
{
    QVariantList items;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        QString heading = u"قال "_s + entry.value(u"author"_s).toString();
        // A missing key reads as null too, so the bracketed year is left out whole instead of
        // showing 0.
        if (!entry.value(u"deathYear"_s).isNull())
            heading += u" (ت "_s + noteNumber(entry.value(u"deathYear"_s)) + u" هـ)"_s;
        // The parts that are present are joined at the end, so a missing one leaves no stray
        // comma: a book with part 2 and page 45 gives the name, "ج 2" and "ص 45", and without the
        // part just the name and "ص 45".
        QStringList source{entry.value(u"bookName"_s).toString()};
        const QString part = entry.value(u"part"_s).toString();
        if (!part.isEmpty())
            source << u"ج "_s + part;
        if (!entry.value(u"page"_s).isNull())
            source << u"ص "_s + noteNumber(entry.value(u"page"_s));
        // The numerals setting is applied to the heading and source built here; the passage keeps
        // its digits as stored. The unused fields are still filled, so these items have the same
        // keys as those of studyNoteItems.
        items << QVariantMap{{u"heading"_s, formatNumerals(heading)},
                             {u"title"_s, QVariant()},
                             {u"text"_s, entry.value(u"passage"_s).toString()},
                             {u"source"_s, formatNumerals(source.join(u"، "_s))},
                             {u"media"_s, QVariantList()},
                             {u"places"_s, QVariantList()}};
    }
    return items;
}

QVariantList studyNoteReaderSections(const QVariantList& items)
{
    QVariantList sections;
    for (const QVariant& value : items) {
        const QVariantMap item = value.toMap();
        const QString heading = item.value(u"heading"_s).toString();
        // A section has room for one heading, so an item with both keeps its heading and its title
        // is not shown in the reader.
        sections << QVariantMap{{u"body"_s, item.value(u"text"_s).toString()},
                                {u"heading"_s, heading.isEmpty() ? item.value(u"title"_s).toString() : heading},
                                {u"source"_s, item.value(u"source"_s).toString()},
                                {u"direction"_s, u"rtl"_s}};
    }
    return sections;
}

StudyNoteItems* StudyNoteItems::create(QQmlEngine*, QJSEngine*)
{
    // One object serves the whole process. Marking it as owned by C++ keeps a QML engine from
    // deleting it on teardown, which would leave this static pointer dangling for the next engine.
    static StudyNoteItems* items = new StudyNoteItems;
    QQmlEngine::setObjectOwnership(items, QQmlEngine::CppOwnership);
    return items;
}

QVariantList StudyNoteItems::itemsOf(const QString& tool, const QVariant& extras) const
{
    const QVariantMap map = extras.toMap();
    if (tool == u"nasekh"_s)
        return nasekhNoteItems(map.value(u"nasekh"_s).toList());
    // The rulings are the one list here that asks for talk headings. A tool name that matches none
    // of these branches gives an empty list.
    if (tool == u"ahkam"_s)
        return studyNoteItems(map.value(u"ahkam"_s).toList(), true);
    if (tool == u"fatwas"_s)
        return studyNoteItems(map.value(u"fatwas"_s).toList(), false);
    if (tool == u"mutashabihatNotes"_s)
        return studyNoteItems(map.value(u"mutashabihatNotes"_s).toList(), false);
    return {};
}

QVariantList StudyNoteItems::talkFlags(const QVariant& notes) const
{
    // One flag per note, in the notes' order, so a flag's position is also that of the item
    // studyNoteItems builds from the same list.
    QVariantList flags;
    for (const QVariant& note : notes.toList())
        flags << note.toMap().value(u"isTalk"_s).toBool();
    return flags;
}

QVariantList StudyNoteItems::hereAyahs(int surah, int ayah) const
{
    QVariantList out;
    for (int hafs : wordAyahNumbersForQalun(surah, ayah))
        out << hafs;
    return out;
}

int StudyNoteItems::editionAyah(int surah, int hafsAyah) const
{
    const QList<int> qalun = qalunAyahNumbersForTafsir(surah, hafsAyah);
    // Without a mapping the Hafs number is returned as it is, which also keeps first() from being
    // called on an empty list.
    return qalun.isEmpty() ? hafsAyah : qalun.first();
}

bool StudyNoteItems::openLink(const QString& url) const
{
    const QUrl link(url, QUrl::StrictMode);
    const QString scheme = link.scheme().toLower();
    if (!link.isValid() || (scheme != u"https"_s && scheme != u"http"_s) || link.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(link);
}

QString StudyNoteItems::sourceLine(const QString& fixed) const
{
    return studySourceLine(fixed);
}

} // namespace sq
