/*
 * Reads grammatical analyses for a Qalun ayah by first converting it to the Hafs ayahs the tables
 * are keyed by, then converting the numbers shown back to Qalun. Entries from the sarf table are
 * deduplicated and given their range, and fullIrabOf folds them into one text. The classic texts
 * are read one Hafs ayah at a time, with a reference to another ayah followed before the results
 * are joined.
 */
#include "data/study/irab_repositories.h"

#include "core/arabic_text/study_text_cleaner.h"
#include "core/numerals/numerals.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The result has at least one element even when the conversion finds nothing. getEntries depends
// on that: it dereferences min_element and builds an IN list from it.
QList<int> hafsOrAsked(int surah, int ayah)
{
    QList<int> hafs = hafsAyahsOf(surah, ayah);
    if (hafs.isEmpty())
        hafs << ayah;
    return hafs;
}

// The raw classic text of one Hafs ayah: cleaned, an empty text none.
std::optional<QString> rawIrab(Transaction& t, int surah, int hafsAyah)
{
    QueryOptions options;
    options.columns = {u"text"_s};
    options.where = u"surah = ? AND ayah = ?"_s;
    options.whereArgs = {surah, hafsAyah};
    const SqlRows rows = t.query(u"irab"_s, options);
    if (rows.isEmpty())
        return std::nullopt;
    const std::optional<QString> stored = optionalText(rows.first(), u"text");
    if (!stored)
        return std::nullopt;
    const QString cleaned = cleanStudyText(*stored);
    // Tested after cleaning, so a stored text of which nothing remains counts as none too.
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

// Follows a reference by one step only: the other text comes from rawIrab, so a reference inside
// it is left alone and two texts that name each other cannot loop. If the other ayah has no text,
// the ayah's own text is returned with its reference wording intact.
std::optional<QString> irabOf(Transaction& t, int surah, int hafsAyah)
{
    const std::optional<QString> raw = rawIrab(t, surah, hafsAyah);
    if (!raw)
        return std::nullopt;
    const std::optional<int> referenced = IrabClassicRepository::referencedAyah(*raw);
    if (referenced && *referenced != hafsAyah) {
        const std::optional<QString> other = rawIrab(t, surah, *referenced);
        // The referenced number is looked up as a Hafs ayah, but the lead line is for a reader of
        // the Qalun edition, so it is converted there.
        if (other && !other->isEmpty())
            return u"⟵ إعراب هذه الآية مماثل للآية "_s + QString::number(firstQalunAyah(surah, *referenced)) + u":\n\n"_s
                + *other;
    }
    return raw;
}

} // namespace

IrabRepository::IrabRepository(StudyHandle handle)
    : m_handle(std::move(handle))
{
}

QFuture<QList<SarfEntry>> IrabRepository::getEntries(int surah, int ayah) const
{
    const QList<int> hafs = hafsOrAsked(surah, ayah);
    return readStudy<QList<SarfEntry>>(m_handle, [surah, ayah, hafs](Transaction& t) {
        QueryOptions options;
        options.where = u"surah = ? AND ayah IN ("_s + studyPlaceholders(hafs.size(), u", "_s) + u")"_s;
        options.whereArgs = studyArguments(surah, hafs);
        options.orderBy = u"id"_s;
        // The start of the asked ayah in Hafs terms. A content whose first Hafs ayah lies below it
        // began in an earlier ayah.
        const int lowest = *std::min_element(hafs.cbegin(), hafs.cend());
        QSet<QString> seen;
        QList<SarfEntry> out;
        for (const SqlRow& row : t.query(u"sarf"_s, options)) {
            const QString content = optionalText(row, u"content").value_or(QString());
            // The key is the content alone, so the same text on several of the Hafs ayahs, or
            // under a second book, keeps only the row with the lowest id.
            if (seen.contains(content))
                continue;
            seen.insert(content);
            optionalInteger(row, u"page");
            // Finds the run of ayahs carrying this content in the same book. An aggregate without
            // GROUP BY gives one row even when nothing matches, for example for a NULL book_id; a
            // and b are then none and the entry gets neither range nor shared ayah.
            const SqlRows span = t.rawQuery(
                u"SELECT MIN(ayah) AS a, MAX(ayah) AS b FROM sarf WHERE surah = ? AND book_id = ? AND content = ?"_s,
                {surah, row.value(u"book_id"), content});
            const std::optional<qint64> a = span.isEmpty() ? std::nullopt : optionalInteger(span.first(), u"a");
            const std::optional<qint64> b = span.isEmpty() ? std::nullopt : optionalInteger(span.first(), u"b");
            SarfEntry entry;
            if (a && b) {
                const int from = firstQalunAyah(surah, int(*a));
                const int to = lastQalunAyah(surah, int(*b));
                if (from != to) {
                    entry.rangeFrom = from;
                    entry.rangeTo = to;
                }
            }
            // For asked Hafs ayah 5 and a content stored on Hafs 3 to 6, a is 3 and b is 6; 3 is
            // below 5, so sharedWith becomes the first Qalun ayah of Hafs 3, unless that is the
            // asked ayah itself.
            if (a && *a < lowest) {
                const int shared = firstQalunAyah(surah, int(*a));
                if (shared != ayah)
                    entry.sharedWith = shared;
            }
            entry.text = cleanStudyText(content);
            entry.bookName = optionalText(row, u"book_name");
            entry.bookAuthor = optionalText(row, u"book_author");
            out << entry;
        }
        return out;
    });
}

std::optional<QString> IrabRepository::fullIrabOf(const QList<SarfEntry>& entries)
{
    if (entries.isEmpty())
        return std::nullopt;
    QStringList parts;
    QList<int> shared;
    for (const SarfEntry& entry : entries) {
        // The text of a continued entry is left out; its ayah number is collected once for the
        // closing line.
        if (entry.sharedWith) {
            if (!shared.contains(*entry.sharedWith))
                shared << *entry.sharedWith;
            continue;
        }
        QStringList heading;
        if (const QString label = entry.bookLabel(); !label.isEmpty())
            heading << label;
        if (entry.rangeFrom)
            heading << formatNumerals(u"الآيات من "_s + QString::number(*entry.rangeFrom) + u" إلى "_s
                                      + QString::number(entry.rangeTo.value_or(*entry.rangeFrom)));
        parts << heading.join(u" · "_s) + u"\n"_s + entry.text;
    }
    if (!shared.isEmpty()) {
        // Sorted as integers before formatting, so 9 comes before 10.
        std::sort(shared.begin(), shared.end());
        QStringList numbers;
        for (int n : shared)
            numbers << formatNumerals(QString::number(n));
        parts << u"تُعرب مع الآية "_s + numbers.join(u" و"_s) + u" أعلاه."_s;
    }
    return parts.join(u"\n\n"_s);
}

QFuture<std::optional<QString>> IrabRepository::getFullIrab(int surah, int ayah) const
{
    return getEntries(surah, ayah).then([](const QList<SarfEntry>& entries) { return fullIrabOf(entries); });
}

IrabClassicRepository::IrabClassicRepository(StudyHandle handle)
    : m_handle(std::move(handle))
{
}

std::optional<int> IrabClassicRepository::referencedAyah(const QString& text)
{
    // Needs a verb of referral, then a word for ayah, then a number, with no other digit in
    // between. The number is the only capturing group, so "انظر الآية «٢٥»" captures ٢٥ and gives
    // 25.
    static const QRegularExpression reference(u"(?:يراجع|راجع|انظر|ينظر)[^٠-٩0-9]*(?:الآية|آية|الأية)[^٠-٩0-9]*"
                                              u"[«\"]?([0-9]+|[٠-٩]+)[»\"]?"_s);
    const QRegularExpressionMatch match = reference.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int n = toWesternNumerals(match.captured(1)).toInt(&ok);
    // A run of digits too large for an int fails the conversion and counts as no reference.
    return ok ? std::optional<int>(n) : std::nullopt;
}

QFuture<std::optional<QString>> IrabClassicRepository::getIrab(int surah, int ayah) const
{
    const QList<int> hafs = hafsOrAsked(surah, ayah);
    return readStudy<std::optional<QString>>(m_handle, [surah, hafs](Transaction& t) -> std::optional<QString> {
        QStringList kept;
        for (int hafsAyah : hafs) {
            const std::optional<QString> text = irabOf(t, surah, hafsAyah);
            // Two Hafs ayahs that refer to the same third one produce identical texts, which are
            // shown once.
            if (text && !kept.contains(*text))
                kept << *text;
        }
        if (kept.isEmpty())
            return std::nullopt;
        return kept.join(u"\n\n"_s);
    });
}

} // namespace sq
