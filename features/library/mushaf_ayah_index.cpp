/*
 * Turns a list of ayah counts into running start offsets, then converts between a surah with its
 * ayah and a single index. The constructor fills the lists and the total, and the lookups only
 * read them.
 */
#include "features/library/mushaf_ayah_index.h"

#include "data/quran/quran_models.h"

#include <algorithm>

namespace sq {

namespace {

QList<int> countsOf(const QList<SurahModel>& surahs)
{
    QList<int> counts;
    counts.reserve(surahs.size());
    for (const SurahModel& surah : surahs)
        counts.append(surah.ayahCount);
    return counts;
}

} // namespace

MushafAyahIndex::MushafAyahIndex(const QList<SurahModel>& surahs)
    : MushafAyahIndex(countsOf(surahs))
{
}

MushafAyahIndex::MushafAyahIndex(const QList<int>& ayahCounts)
    : m_counts(ayahCounts)
{
    m_offsets.reserve(ayahCounts.size());
    for (const int count : ayahCounts) {
        m_offsets.append(m_total);
        // A negative count adds nothing, so the offsets never decrease and the binary search stays
        // valid.
        m_total += std::max(count, 0);
    }
}

int MushafAyahIndex::ayahCount(int surah) const
{
    return surah >= 1 && surah <= surahCount() ? m_counts[surah - 1] : 0;
}

int MushafAyahIndex::indexOf(const TafsirUnderPlace& place) const
{
    if (m_offsets.isEmpty())
        return 0;
    const int surah = std::clamp(place.surah, 1, surahCount());
    const int ayah = std::clamp(place.ayah, 1, std::max(ayahCount(surah), 1));
    return std::clamp(m_offsets[surah - 1] + ayah - 1, 0, std::max(m_total - 1, 0));
}

TafsirUnderPlace MushafAyahIndex::placeAt(int index, const TafsirUnderPlace& fallback) const
{
    if (m_offsets.isEmpty())
        return fallback;
    // The last surah whose start is not past the index.
    int low = 0;
    int high = surahCount() - 1;
    while (low < high) {
        // Rounding up keeps mid above low, so the loop ends. With counts 7 and 286, index 9 ends
        // at low 1: surah 2, ayah 9 - 7 + 1 = 3.
        const int mid = (low + high + 1) / 2;
        if (index < m_offsets[mid])
            high = mid - 1;
        else
            low = mid;
    }
    return {low + 1, index - m_offsets[low] + 1};
}

} // namespace sq
