/*
 * Shapes one section's notes for the reflection and rhetoric cards: tiles for the list, sections
 * for the reader and a count for the head, with a table of settings for each tool. The three note
 * functions each read the same raw section value, so they can be called in any order. Tiles and
 * reader sections share the source rule and the HTML stripping, which keeps their wording alike.
 */
#include "features/quran/study/study_reflection_cards.h"

#include "core/numerals/arabic_noun.h"
#include "features/quran/shared/reader_study_text.h"
#include "features/quran/tray/tray_section.h"
#include "features/quran/tray/tray_tool_rows.h"

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// The note's own source wins; one that is missing or only spaces falls back to the book name, and
// the result may still be empty.
QString sourceOf(const QVariantMap& note)
{
    const QString source = note.value(u"source"_s).toString().trimmed();
    return source.isEmpty() ? note.value(u"bookName"_s).toString().trimmed() : source;
}

} // namespace

QVariantList ayahNoteTiles(const QVariant& section)
{
    QVariantList tiles;
    // Starts false so that a talk at the head of the list gets no caption.
    bool previousWritten = false;
    for (const QVariant& value : section.toList()) {
        const QVariantMap note = value.toMap();
        const bool talk = note.value(u"isTalk"_s).toBool();
        const QString source = sourceOf(note);
        tiles << QVariantMap{{u"text"_s, stripHtml(note.value(u"text"_s).toString())},
                             {u"source"_s, source.isEmpty() ? QString() : u"المصدر: "_s + source},
                             {u"media"_s, note.value(u"media"_s).toList()},
                             {u"talk"_s, talk},
                             {u"captionBefore"_s, talk && previousWritten}};
        // Set after the tile is built, so each tile sees its predecessor: written, talk, talk,
        // written, talk gives captionBefore false, true, false, false, true.
        previousWritten = !talk;
    }
    return tiles;
}

QVariantList ayahNoteReaderSections(const QVariant& section)
{
    QVariantList sections;
    for (const QVariant& value : section.toList()) {
        const QVariantMap note = value.toMap();
        const QString source = sourceOf(note);
        // The source goes without the prefix the tiles add, and an absent one is an invalid
        // QVariant, not an empty string, as the heading is.
        sections << QVariantMap{{u"body"_s, stripHtml(note.value(u"text"_s).toString())},
                                {u"heading"_s, QVariant()},
                                {u"source"_s, source.isEmpty() ? QVariant() : QVariant(source)},
                                {u"direction"_s, u"rtl"_s}};
    }
    return sections;
}

QString ayahNoteCount(const QString& noun, const QVariant& section)
{
    const ArabicNoun* named = ArabicNoun::byName(noun);
    const QVariantList notes = section.toList();
    // An unknown noun name comes back as a null pointer, so this test must precede the dereference
    // in the return below.
    if (!named || notes.isEmpty())
        return {};
    QList<bool> talks;
    for (const QVariant& value : notes)
        talks << value.toMap().value(u"isTalk"_s).toBool();
    return trayCountWithTalks(*named, talks);
}

// The noun given here is a name of the kind ayahNoteCount looks up, so a changed spelling that the
// lookup does not know would empty the count.
QVariantMap StudyReflectionRules::kindOf(const QString& tool)
{
    // The rhetoric notes are plain text that follows the study text size; the reflections are
    // styled study text with the Quran's quotations, at their own size.
    if (tool == u"balagha"_s)
        return {{u"section"_s, int(TraySection::Balagha)},
                {u"title"_s, u"البلاغة"_s},
                {u"icon"_s, 0xf56b},
                {u"stepper"_s, true},
                {u"noun"_s, u"rhetoricalBenefit"_s},
                {u"empty"_s, u"لم تُرصد ملاحظات بلاغية لهذه الآية في قاعدة البيانات"_s},
                {u"colour"_s, u"#9B59B6"_s},
                {u"border"_s, 0.18},
                {u"rich"_s, false}};
    if (tool == u"waqafat"_s)
        return {{u"section"_s, int(TraySection::Waqafat)},
                {u"title"_s, u"وقفات"_s},
                {u"icon"_s, 0xf0eb},
                {u"stepper"_s, false},
                {u"noun"_s, u"pause"_s},
                {u"empty"_s, u"لا تتوفر وقفات لهذه الآية في قاعدة البيانات"_s},
                {u"colour"_s, u"#D4A843"_s},
                {u"border"_s, 0.22},
                {u"rich"_s, true}};
    // An unrecognised tool gets an empty map, so a caller has to allow for every key being absent.
    return {};
}

} // namespace sq
