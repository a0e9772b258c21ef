#pragma once

// Every ayah of the mushaf by one index in reading order (0 is al-Fatiha 1), built from the
// surah list: the surahs' start offsets and the total. Places outside the mushaf are clamped
// onto it, so any starting place names a real ayah.

#include "features/library/tafsir_under_ayahs_memory.h"

#include <QtCore/QList>

namespace sq {

struct SurahModel;

class MushafAyahIndex
{
public:
    MushafAyahIndex() = default;
    // The surahs in number order (as the Quran text gives them).
    explicit MushafAyahIndex(const QList<SurahModel>& surahs);
    explicit MushafAyahIndex(const QList<int>& ayahCounts);

    bool isEmpty() const { return m_offsets.isEmpty(); }
    int surahCount() const { return int(m_offsets.size()); }
    int total() const { return m_total; }
    // 0 outside 1..surahCount.
    int ayahCount(int surah) const;
    const QList<int>& offsets() const { return m_offsets; }

    // The surah clamped to the mushaf, the ayah to its surah, the index to 0..total - 1.
    int indexOf(const TafsirUnderPlace& place) const;
    // The place of an index (found by binary search over the offsets); `fallback` when empty.
    TafsirUnderPlace placeAt(int index, const TafsirUnderPlace& fallback = {}) const;

private:
    QList<int> m_offsets;
    QList<int> m_counts;
    int m_total = 0;
};

} // namespace sq
