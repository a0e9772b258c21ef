/*
 * Hashes a selection from its ayah, range and words in list order, so equal selections hash alike;
 * an absent ayah or range counts as 0.
 */
#include "features/quran/reflow/reflow_selection.h"

#include <QtCore/QHashFunctions>

namespace sq {

size_t qHash(const ReflowSelection& selection, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, selection.ayah ? qHashMulti(0, selection.ayah->surah, selection.ayah->ayah) : 0);
    seed = combine(seed, selection.range ? qHash(*selection.range) : 0);
    for (const MushafWordKey& key : selection.words)
        seed = combine(seed, qHash(key));
    return seed;
}

} // namespace sq
