#include "core/ayah_numbering/ayah_numbering.h"

#include "core/ayah_numbering/internal/ayah_number_tables.h"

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
        if (extra.surah == surah && extra.ayah == ayah) {
            for (int i = 0; i < extra.count; ++i)
                numbers.append(extra.values[i]);
            break;
        }
    }
    return numbers;
}

} // namespace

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
    if (surah < 1 || qalunAyah < 1)
        return {};
    if (auto own = libyanMushafTafsirAyahNumbers(surah, qalunAyah))
        return *own;
    return tafsirAyahNumbersForQalun(surah, qalunAyah);
}

} // namespace sq
