/*
 * Builds the lists and labels of the reader's sheets from loaded data, without keeping any state.
 * The two contents lists share one case-insensitive filter, while the text search matches the
 * query as typed. Results carry positions in the full entry list, and follow the data's own order.
 */
#include "features/library/tafsir_sheet_rows.h"

#include "core/numerals/numerals.h"

#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QString digits(qsizetype n)
{
    return formatNumerals(QString::number(n));
}

// The query must come in trimmed and lower-cased, since only the key is lowered here.
bool listed(const QString& key, const QString& query)
{
    return query.isEmpty() || key.toLower().contains(query);
}

} // namespace

QList<TafsirSheetRow> tafsirSurahRows(const TafsirReaderData& data, const QString& query)
{
    const QString q = query.trimmed().toLower();
    QList<TafsirSheetRow> rows;
    for (const TafsirSurah& surah : data.content.surahs) {
        // The number is matched as a substring too: typing 11 lists surah 11 and also 110 to 114,
        // where the book has them.
        if (!listed(surah.title + u' ' + QString::number(surah.number), q))
            continue;
        rows.append({surah.title, digits(surah.ayahs.size()) + u" آية"_s, data.indexForSurah(surah.number)});
    }
    return rows;
}

QList<TafsirSheetRow> tafsirPassageRows(const TafsirReaderData& data, const QString& query)
{
    const QString q = query.trimmed().toLower();
    const qsizetype count = data.entries.size();
    QList<TafsirSheetRow> rows;
    for (qsizetype i = 0; i < count; ++i) {
        const TafsirEntry& entry = data.entries.at(i);
        const QString label = entry.positionLabel();
        if (!listed(label + u' ' + QString::number(entry.displayAyahNumber()), q))
            continue;
        // The position counts within the whole book, not the filtered list: the third of 40
        // entries reads 3 of 40 even when it is the only row left.
        rows.append({label, u"موضع "_s + digits(i + 1) + u" من "_s + digits(count), int(i)});
    }
    return rows;
}

QList<int> tafsirSearchResults(const TafsirReaderData& data, const QString& query, int limit)
{
    const QString q = query.trimmed();
    QList<int> found;
    if (q.isEmpty())
        return found;
    // The scan stops as soon as the limit is reached, so later matches are neither counted nor
    // reported.
    for (qsizetype i = 0; i < data.entries.size() && found.size() < limit; ++i) {
        const TafsirEntry& entry = data.entries.at(i);
        // The label and the text are searched as one line, so a word may run across them.
        if ((entry.positionLabel() + u' ' + entry.first.text).contains(q))
            found.append(int(i));
    }
    return found;
}

QString tafsirSearchSnippet(const QString& text, const QString& query)
{
    const QString q = query.trimmed();
    const qsizetype at = q.isEmpty() ? -1 : text.indexOf(q);
    if (at < 0)
        return text.size() <= 150 ? text : tafsirTextHead(text, 150) + u"..."_s;
    // With a 5-unit query found at 100 in a text of 300 units, the window runs from 55 to 195 and
    // is cut on both sides. Found at 20, it starts at 0 and has no leading dots.
    qsizetype start = std::max<qsizetype>(0, at - 45);
    qsizetype end = std::min<qsizetype>(text.size(), at + q.size() + 90);
    // Neither cut may split a surrogate pair: each end gives up the half it would keep.
    if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
        ++start;
    if (end < text.size() && text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate())
        --end;
    return (start > 0 ? u"..."_s : QString()) + text.mid(start, end - start)
           + (end < text.size() ? u"..."_s : QString());
}

// Walking the entries rather than the ids gives reading order, which a set does not have.
QList<int> tafsirSavedEntries(const TafsirReaderData& data, const QSet<QString>& ids)
{
    QList<int> saved;
    for (qsizetype i = 0; i < data.entries.size(); ++i) {
        if (ids.contains(data.entries.at(i).id()))
            saved.append(int(i));
    }
    return saved;
}

// Rounding matters because a scale such as 1.15 times 100 falls just under 115 in floating point,
// and truncation would show 114.
QString tafsirTextSizeLabel(double fontScale)
{
    return formatNumerals(QString::number(std::lround(fontScale * 100))) + u"٪"_s;
}

QString tafsirLineSpacingLabel(double lineHeightScale)
{
    // A hair of slack so the steps of 0.04 from 1.0 land where they read (0.96 is still even).
    if (lineHeightScale < 0.96 - 1e-9)
        return u"مضغوط"_s;
    if (lineHeightScale > 1.04 + 1e-9)
        return u"مريح"_s;
    return u"عادي"_s;
}

} // namespace sq
