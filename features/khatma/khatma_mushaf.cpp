/*
 * Joins the verse, surah, page-region and thumun tables into one read-only model, then names
 * ranges of ayahs in Arabic. build fills parallel lists with one entry per verse, so the position
 * of an ayah in the index also selects its last page. describe turns both ends of a range into
 * positions, compares them with the divisions from the largest down, and falls back on surah names
 * and then on rangeLabel. Number formatting comes last, on finished text, so the helpers below it
 * hand over plain digits.
 */
#include "features/khatma/khatma_mushaf.h"

#include "core/numerals/numerals.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

KhatmaMushaf::KhatmaMushaf(KhatmaAyahIndex index, QList<int> endPages, QHash<int, QString> surahNames,
                           QStringList thumunNames)
    : m_index(std::move(index))
    , m_endPages(std::move(endPages))
    , m_surahNames(std::move(surahNames))
    , m_thumunNames(std::move(thumunNames))
{
}

std::shared_ptr<const KhatmaMushaf> KhatmaMushaf::build(const QList<VerseModel>& verses, const QList<SurahModel>& surahs,
                                                       const QList<LibyanAyahRegion>& regions,
                                                       const QList<ThumunModel>& thumuns)
{
    struct Pages
    {
        int start = 0;
        int end = 0;
    };
    QHash<QString, Pages> pagesByAyah;
    pagesByAyah.reserve(regions.size());
    for (const LibyanAyahRegion& region : regions) {
        // An ayah that runs over several pages ends on the highest page among its parts: page 5
        // with parts on 5 and 6 gives 6.
        int end = region.page;
        for (const LibyanPageRegion& part : region.regions)
            end = std::max(end, part.page);
        pagesByAyah.insert(region.key(), {region.startPage(), end});
    }
    QList<KhatmaAyah> ayahs;
    QList<int> weights;
    QList<int> starts;
    QList<int> ends;
    ayahs.reserve(verses.size());
    weights.reserve(verses.size());
    starts.reserve(verses.size());
    ends.reserve(verses.size());
    int previousStart = 1;
    for (const VerseModel& verse : verses) {
        const KhatmaAyah ayah{verse.surahNum, verse.ayahNum};
        const auto pages = pagesByAyah.constFind(ayah.text());
        const int start = pages != pagesByAyah.cend() ? pages->start : previousStart;
        // The end is held at or after the start, so a verse alone counts as at least one page.
        const int end = pages != pagesByAyah.cend() ? std::max(start, pages->end) : start;
        ayahs.append(ayah);
        weights.append(KhatmaAyahIndex::letterWeight(verse.textAr));
        starts.append(start);
        ends.append(end);
        previousStart = start;
    }
    QList<KhatmaAyah> openings;
    QStringList thumunNames;
    for (const ThumunModel& thumun : thumuns) {
        // A name is added even when the thumun has no opening ayah. This keeps names aligned with
        // table positions, while openings may be the shorter list.
        thumunNames.append(thumun.name);
        if (thumun.openingAyah)
            openings.append({thumun.openingAyah->surah, thumun.openingAyah->ayah});
    }
    QHash<int, QString> names;
    for (const SurahModel& surah : surahs)
        names.insert(surah.num, surah.nameAr);
    return std::make_shared<const KhatmaMushaf>(KhatmaAyahIndex(ayahs, weights, starts, openings), ends, names,
                                                thumunNames);
}

QString KhatmaMushaf::surahOrNumber(int number) const
{
    // An unknown surah yields its number in plain digits, which rangeLabel converts together with
    // the ayah numbers.
    const auto name = m_surahNames.constFind(number);
    return name != m_surahNames.cend() ? *name : QString::number(number);
}

QString KhatmaMushaf::rangeLabel(const KhatmaAyah& from, const KhatmaAyah& to) const
{
    const QString first = surahOrNumber(from.surah);
    QString text;
    if (from.surah == to.surah) {
        text = from.ayah == to.ayah ? first + u' ' + QString::number(from.ayah)
                                    : first + u' ' + QString::number(from.ayah) + u" إلى "_s + QString::number(to.ayah);
    } else {
        text = first + u' ' + QString::number(from.ayah) + u" إلى "_s + surahOrNumber(to.surah) + u' '
             + QString::number(to.ayah);
    }
    return formatNumerals(text);
}

QString KhatmaMushaf::describe(const KhatmaAyah& from, const KhatmaAyah& to) const
{
    const std::optional<int> first = m_index.indexOf(from);
    const std::optional<int> last = m_index.indexOf(to);
    // Ends that the index does not hold cannot be compared with divisions, so the plain label is
    // the answer.
    if (!first || !last)
        return rangeLabel(from, to);
    if (*first == 0 && *last == m_index.size() - 1)
        return u"القرآن كاملًا"_s;
    struct Division
    {
        int size;
        const char16_t* word;
    };
    // Sizes are counted in thumuns. The first match wins, so a range that fills a division of 16
    // is never tried against the smaller ones.
    for (const Division division : {Division{16, u"الجزء"}, Division{8, u"الحزب"}, Division{2, u"الربع"},
                                    Division{1, u"الثمن"}}) {
        const int count = m_index.divisionCount(division.size);
        for (int n = 1; n <= count; ++n) {
            if (m_index.divisionRange(division.size, n) != std::pair(*first, *last))
                continue;
            if (division.size == 16 && n == 30)
                return u"جزء عمّ"_s;
            return QString::fromUtf16(division.word) + u' ' + formatNumerals(QString::number(n));
        }
    }
    // Whole surahs only: the range must open at ayah 1 and close at the last ayah of its final
    // surah.
    if (from.ayah == 1 && to.ayah == m_index.ayahCount(to.surah)) {
        if (from.surah == to.surah)
            return u"سورة "_s + surah(from.surah);
        return u"من سورة "_s + surah(from.surah) + u" إلى سورة "_s + surah(to.surah);
    }
    // Passing the same ayah as both ends makes rangeLabel return a single "surah ayah", so each
    // side carries its surah even when the two are the same.
    return u"من "_s + rangeLabel(from, from) + u" إلى "_s + rangeLabel(to, to);
}

} // namespace sq
