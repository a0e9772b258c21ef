/*
 * Converts ayah numbers between the Qalun and Hafs counts by table. Both directions run through
 * convert, which shifts the number by a range's offset and then appends further numbers listed for
 * that ayah. The word-by-word and printed-page functions build on the Qalun-to-Hafs result, the
 * first by filtering it and the second by trying the print's own exceptions before it.
 */
#include "core/ayah_numbering/ayah_numbering.h"

#include "core/ayah_numbering/internal/ayah_number_tables.h"

#include <array>
#include <span>

namespace sq {
namespace {

using ayah_tables::AdadRange;
using ayah_tables::AyahExtras;

// The ayah plus the offset of the first range of the surah that holds it; the ayah itself
// when no range does.
int applyOffset(std::span<const AdadRange> table, int surah, int ayah)
{
    for (const AdadRange& range : table) {
        // Both ends of a range are included: with from 5, to 9 and offset -1, ayah 5 gives 4 and
        // ayah 10 is left to other ranges.
        if (range.surah == surah && range.from <= ayah && ayah <= range.to)
            return ayah + range.offset;
    }
    return ayah;
}

QList<int> convert(std::span<const AdadRange> ranges, std::span<const AyahExtras> extras,
                   int surah, int ayah)
{
    QList<int> numbers{applyOffset(ranges, surah, ayah)};
    for (const AyahExtras& extra : extras) {
        // Only the first entry for an ayah is used, so its further numbers must all stand in one
        // entry, the first `count` of its values.
        if (extra.surah == surah && extra.ayah == ayah) {
            for (int i = 0; i < extra.count; ++i)
                numbers.append(extra.values[i]);
            break;
        }
    }
    return numbers;
}

// Ayahs per surah in the Hafs count (6236 in all).
constexpr std::array<int, 114> kHafsAyahCounts = {
    7, 286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98,
    135, 112, 78, 118, 64, 77, 227, 93, 88, 69, 60, 34, 30, 73, 54, 45, 83, 182, 88,
    75, 85, 54, 53, 89, 59, 37, 35, 38, 29, 18, 45, 60, 49, 62, 55, 78, 96, 29,
    22, 24, 13, 14, 11, 11, 18, 12, 12, 30, 52, 52, 44, 28, 28, 20, 56, 40, 31,
    50, 40, 46, 42, 29, 19, 36, 25, 22, 17, 19, 26, 30, 20, 15, 21, 11, 8, 8,
    19, 5, 8, 8, 11, 11, 8, 3, 9, 5, 4, 7, 3, 6, 3, 5, 4, 5, 6,
};

} // namespace

int hafsAyahCount(int surah)
{
    if (surah < 1 || surah > int(kHafsAyahCounts.size()))
        return 0;
    // Surahs count from 1 and the array from 0: surah 1 reads index 0 (7) and surah 114 index 113
    // (6).
    return kHafsAyahCounts[std::size_t(surah - 1)];
}

QList<int> qalunAyahNumbersForTafsir(int surah, int hafsAyah)
{
    return convert({ayah_tables::kHafsToQalunRanges, ayah_tables::kHafsToQalunRangesCount},
                   {ayah_tables::kHafsToQalunExtras, ayah_tables::kHafsToQalunExtrasCount},
                   surah, hafsAyah);
}

QList<int> tafsirAyahNumbersForQalun(int surah, int qalunAyah)
{
    return convert({ayah_tables::kQalunToHafsRanges, ayah_tables::kQalunToHafsRangesCount},
                   {ayah_tables::kQalunToHafsExtras, ayah_tables::kQalunToHafsExtrasCount},
                   surah, qalunAyah);
}

QList<int> wordAyahNumbersForQalun(int surah, int qalunAyah)
{
    QList<int> numbers = tafsirAyahNumbersForQalun(surah, qalunAyah);
    // The size check keeps a lone 1, so the list never becomes empty here: {1, 2} turns into {2},
    // but {1} stays.
    if (surah == 1 && numbers.size() >= 2)
        numbers.removeAll(1);
    return numbers;
}

std::optional<QList<int>> libyanMushafTafsirAyahNumbers(int surah, int qalunAyah)
{
    if (surah == 40 && qalunAyah >= 53 && qalunAyah <= 58)
        return QList<int>{qalunAyah};
    if (surah == 65 && qalunAyah == 2)
        return QList<int>{2, 3};
    if (surah == 65 && qalunAyah == 3)
        return QList<int>{4};
    return std::nullopt;
}

QList<int> pageTafsirAyahNumbers(int surah, int qalunAyah)
{
    // Needed because the conversion returns a number unchanged when no range holds it, so ayah 0
    // could otherwise come back as a result.
    if (surah < 1 || qalunAyah < 1)
        return {};
    if (auto own = libyanMushafTafsirAyahNumbers(surah, qalunAyah))
        return *own;
    return tafsirAyahNumbersForQalun(surah, qalunAyah);
}

} // namespace sq
