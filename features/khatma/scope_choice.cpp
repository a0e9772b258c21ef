/*
 * Turns a scope kind and its two ends into a pair of ayah positions by looking both ends up in the
 * ayah index. The four division kinds share one path, in which thumunsPer() gives the size that
 * divisionRange() needs.
 */
#include "features/khatma/scope_choice.h"

namespace sq {

int ScopeChoice::thumunsPer(KhatmaScopeKind kind)
{
    switch (kind) {
    case KhatmaScopeKind::Juz: return 16;
    case KhatmaScopeKind::Hizb: return 8;
    case KhatmaScopeKind::Rub: return 2;
    case KhatmaScopeKind::Thumn: return 1;
    default: return 0;
    }
}

std::optional<std::pair<int, int>> ScopeChoice::range(const KhatmaAyahIndex& index) const
{
    // Without this, the whole Quran over an empty index would give 0 to -1.
    if (index.size() == 0)
        return std::nullopt;
    switch (kind) {
    case KhatmaScopeKind::Quran:
        return std::pair(0, index.size() - 1);
    case KhatmaScopeKind::Juz:
    case KhatmaScopeKind::Hizb:
    case KhatmaScopeKind::Rub:
    case KhatmaScopeKind::Thumn: {
        const int size = thumunsPer(kind);
        const std::optional<std::pair<int, int>> first = index.divisionRange(size, from);
        const std::optional<std::pair<int, int>> last = index.divisionRange(size, to);
        if (!first || !last)
            return std::nullopt;
        // The start of the first division and the end of the last: juz 29 to 30 ends with the last
        // ayah of 30.
        return std::pair(first->first, last->second);
    }
    case KhatmaScopeKind::Surah: {
        const std::optional<std::pair<int, int>> first = index.surahRange(from);
        const std::optional<std::pair<int, int>> last = index.surahRange(to);
        if (!first || !last)
            return std::nullopt;
        return std::pair(first->first, last->second);
    }
    case KhatmaScopeKind::Ayahs:
        // With from at least 0 and to not below it, these checks bound both ends.
        if (to < from || from < 0 || to >= index.size())
            return std::nullopt;
        return std::pair(from, to);
    }
    return std::nullopt;
}

} // namespace sq
