#pragma once

#include "data/quran/thumun_model.h"

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <memory>
#include <optional>

namespace sq {

// The division table of the mushaf (hizbs of eight thumuns, with their quarters, juz and
// naqza), read once from "assets/data/quran_thumun.json". Every user calls init() before
// reading; until it succeeds the lists are empty and lookups give none. Thread-safe.
class ThumunRepository
{
public:
    static constexpr auto kAssetKey = "assets/data/quran_thumun.json";

    ThumunRepository();
    ~ThumunRepository();
    ThumunRepository(const ThumunRepository&) = delete;
    ThumunRepository& operator=(const ThumunRepository&) = delete;

    // Loads the table once; concurrent calls share the load. Fails (and keeps nothing) on a
    // missing asset, bad JSON or an element of the wrong shape; the next call tries again.
    QFuture<void> init();
    bool isLoaded() const;

    // Every thumun in file order.
    QList<ThumunModel> all() const;
    // The first thumun in the file of each hizb (juz, naqza), by hizb (juz, naqza).
    QList<ThumunModel> firstThumnPerHizb() const;
    QList<ThumunModel> firstThumnPerJuz() const;
    QList<ThumunModel> firstThumnPerNaqza() const;
    // The thumun whose opening is the last at or before the ayah (thumuns without an opening
    // reference are passed over).
    std::optional<ThumunModel> getInfoForAyah(int surah, int ayah) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace sq
