/*
 * Shapes two kinds of grammar text for their cards and for the card reader: one classic text with
 * a fixed source, and a list of entries that each bring their own book and ayah range. The entries
 * arrive as maps, are rebuilt by sarfEntriesOf on each call from QML, and feed the panels, the
 * reader sections and the book count. Panels and reader sections share the same range and body
 * helpers, so both show the same text.
 */
#include "features/quran/study/study_irab_card.h"

#include "core/numerals/arabic_noun.h"
#include "core/numerals/numerals.h"
#include "data/study/irab_sources.h"
#include "data/study/study_sample.h"
#include "features/quran/shared/reader_study_text.h"
#include "features/quran/tray/ayah_tray_state.h"

using namespace Qt::StringLiterals;

namespace sq {

namespace {

QVariantMap rtlSection(const QString& body, const QVariant& heading, const QVariant& source)
{
    return {{u"body"_s, body}, {u"heading"_s, heading}, {u"source"_s, source}, {u"direction"_s, u"rtl"_s}};
}

} // namespace

QList<SarfEntry> sarfEntriesOf(const QVariant& section)
{
    QList<SarfEntry> entries;
    // A value that holds no list converts to an empty one, so an absent section gives no entries.
    for (const QVariant& item : section.toList())
        entries << SarfEntry::fromMap(item.toMap());
    return entries;
}

QStringList sarfBooks(const QList<SarfEntry>& entries)
{
    QStringList books;
    for (const SarfEntry& entry : entries) {
        const QString name = entry.bookName.value_or(QString());
        // The linear search keeps the order of first appearance: A, B, A gives A, B.
        if (!name.isEmpty() && !books.contains(name))
            books << name;
    }
    return books;
}

QString sarfRangeLine(const SarfEntry& entry)
{
    if (!entry.rangeFrom)
        return {};
    // A range without an end closes on its start: from 5 alone reads as 5 to 5.
    return formatNumerals(u"الآيات من "_s + QString::number(*entry.rangeFrom) + u" إلى "_s
                          + QString::number(entry.rangeTo.value_or(*entry.rangeFrom)));
}

QString sarfBody(const SarfEntry& entry)
{
    return stripHtml(entry.text);
}

QVariantList sarfReaderSections(const QList<SarfEntry>& entries)
{
    QVariantList sections;
    for (const SarfEntry& entry : entries) {
        const QString range = sarfRangeLine(entry);
        const QString name = entry.bookName.value_or(QString());
        const QString author = entry.bookAuthor.value_or(QString());
        // Stays null without a book name, even when the author is known; the author is only added
        // after a name.
        QVariant source;
        if (!name.isEmpty())
            source = author.isEmpty() ? name : name + u"، "_s + author;
        sections << rtlSection(sarfBody(entry), range.isEmpty() ? QVariant() : QVariant(range), source);
    }
    return sections;
}

QString irabSourceLine()
{
    return studySourceLine(irabBookSources().classicSource());
}

QString irabReaderSource()
{
    return studySourceName(irabBookSources().classicSource());
}

QVariantList irabReaderSections(const QString& irab)
{
    return {rtlSection(AyahTrayState::sanitizeBody(irab), QVariant(), irabReaderSource())};
}

QString StudyIrabRules::irabBody(const QString& irab)
{
    return AyahTrayState::sanitizeBody(irab);
}

QVariantList StudyIrabRules::sarfPanels(const QVariant& section)
{
    QVariantList panels;
    // Panels are per entry and not merged by book, so there can be more of them than sarfBookCount
    // reports: three entries from two books give three panels and a count of two.
    for (const SarfEntry& entry : sarfEntriesOf(section))
        panels << QVariantMap{{u"label"_s, entry.bookLabel()}, {u"range"_s, sarfRangeLine(entry)}, {u"body"_s, sarfBody(entry)}};
    return panels;
}

QString StudyIrabRules::sarfBookCount(const QVariant& section)
{
    return nouns::book.count(sarfBooks(sarfEntriesOf(section)).size());
}

} // namespace sq
