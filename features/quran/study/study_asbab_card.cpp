/*
 * Shapes the asbab text and the book entries into plain maps and lists for QML. The card view and
 * the reader sections read the same two inputs through the same small helpers, so they agree on
 * which text counts as blank and how a book is labelled. Only the asset's text goes through
 * sanitizeBody; book texts are passed on as they are.
 */
#include "features/quran/study/study_asbab_card.h"

#include "core/numerals/numerals.h"
#include "features/quran/tray/ayah_tray_state.h"

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// An input that is not a map, or has no text, ends as an empty string, because toMap() then gives
// an empty map.
QString storedText(const QVariant& asbab)
{
    const QVariant text = asbab.toMap().value(u"text"_s);
    return text.isNull() ? QString() : text.toString();
}

QString assetSource(const QVariant& asbab)
{
    const QVariant source = asbab.toMap().value(u"source"_s);
    return source.isNull() ? QString() : source.toString().trimmed();
}

QVariantList bookEntries(const QVariant& extras)
{
    return extras.toMap().value(u"asbabBooks"_s).toList();
}

QVariantMap asbabSection(const QString& body, const QVariant& heading, const QVariant& source)
{
    return {{u"body"_s, body}, {u"heading"_s, heading}, {u"source"_s, source}, {u"direction"_s, u"rtl"_s}};
}

} // namespace

QString asbabBookLabel(const QVariantMap& entry)
{
    QString label = entry.value(u"title"_s).toString() + u"، "_s + entry.value(u"author"_s).toString();
    const QVariant year = entry.value(u"deathYear"_s);
    if (!year.isNull() && year.isValid())
        label += u" (ت "_s + QString::number(year.toInt()) + u" هـ)"_s;
    const int first = entry.value(u"ayahFrom"_s).toInt();
    const int last = entry.value(u"ayahTo"_s).toInt();
    // Missing bounds read as 0, so an entry without them, like one from 5 to 5, gets no range.
    if (last > first)
        label += u" · الآيات "_s + QString::number(first) + u" إلى "_s + QString::number(last) + u" في مصحف حفص"_s;
    // Runs last so that it reaches the year, the ayah numbers and any digits in the title alike.
    return formatNumerals(label);
}

QVariantMap asbabCardView(const QVariant& asbab, const QVariant& extras)
{
    const QString stored = storedText(asbab);
    const QString source = assetSource(asbab);
    QVariantList books;
    for (const QVariant& item : bookEntries(extras)) {
        const QVariantMap entry = item.toMap();
        books << QVariantMap{{u"label"_s, asbabBookLabel(entry)}, {u"text"_s, entry.value(u"text"_s).toString()}};
    }
    // Blankness is judged on a trimmed copy, while "stored" keeps its whitespace. A source without
    // text is not shown, and does not count towards "any".
    const bool hasText = !stored.trimmed().isEmpty();
    return {{u"stored"_s, stored},
            {u"hasText"_s, hasText},
            {u"text"_s, AyahTrayState::sanitizeBody(stored)},
            {u"source"_s, hasText && !source.isEmpty() ? u"المصدر: "_s + source : QString()},
            {u"books"_s, books},
            {u"any"_s, hasText || !books.isEmpty()}};
}

QVariantList asbabReaderSections(const QVariant& asbab, const QVariant& extras)
{
    QVariantList sections;
    if (const QString stored = storedText(asbab); !stored.trimmed().isEmpty()) {
        const QString source = assetSource(asbab);
        // A missing source is passed as a null QVariant, not an empty string. Unlike the card, the
        // reader gets the source without its "المصدر: " prefix.
        sections << asbabSection(AyahTrayState::sanitizeBody(stored), {}, source.isEmpty() ? QVariant() : QVariant(source));
    }
    for (const QVariant& item : bookEntries(extras)) {
        const QVariantMap entry = item.toMap();
        sections << asbabSection(entry.value(u"text"_s).toString(), asbabBookLabel(entry), {});
    }
    return sections;
}

} // namespace sq
