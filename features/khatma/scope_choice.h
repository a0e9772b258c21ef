#pragma once

#include "data/khatma/khatma_model.h"
#include "packages/khatma_plan/khatma_ayah_index.h"

#include <optional>
#include <utility>

namespace sq {

// What a new plan covers: a scope kind and the first and last of its run. For the division
// kinds and surahs they are numbers from 1; for ayahs, positions (from 0) in the ayah index;
// for the whole Quran they do not count.
struct ScopeChoice
{
    KhatmaScopeKind kind = KhatmaScopeKind::Quran;
    int from = 1;
    int to = 1;

    // The positions of the scope's first and last ayah; none when a division or surah does
    // not exist or the ayahs are backwards or past the end.
    std::optional<std::pair<int, int>> range(const KhatmaAyahIndex& index) const;

    // Thumuns to a division of the kind: 16 a juz, 8 a hizb, 2 a rub, 1 a thumn; 0 otherwise.
    static int thumunsPer(KhatmaScopeKind kind);

    bool operator==(const ScopeChoice&) const = default;
};

} // namespace sq
