#pragma once

// Cutting a stretch of the mushaf into wards: by ayahs, pages, divisions, half thumuns, or a
// number of days (by weight, with the companions' division, the surah plan and the snap to
// divisions).

#include "packages/khatma_plan/khatma_ayah_index.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

enum class KhatmaUnit { Ayah, Page, HalfThumn, Thumn, Rub, Hizb, Juz, Days };

// "ayah", "page", "half_thumn", "thumn", "rub", "hizb", "juz", "days".
QString khatmaUnitKey(KhatmaUnit unit);
std::optional<KhatmaUnit> khatmaUnitFromKey(const QString& key);
// The thumuns of a unit of divisions (thumn 1, rub 2, hizb 8, juz 16); none for the others.
std::optional<int> khatmaUnitThumuns(KhatmaUnit unit);

enum class KhatmaSnap { None, Thumn, Rub, Hizb, Juz, Surah, Sahaba };

// "none", "thumn", "rub", "hizb", "juz", "surah", "sahaba".
QString khatmaSnapKey(KhatmaSnap snap);
// KhatmaSnap::None for any other text.
KhatmaSnap khatmaSnapFromKey(const QString& key);
std::optional<int> khatmaSnapThumuns(KhatmaSnap snap);

// The ascending ward starts (positions) of first … last (inclusive) cut by `amount` of `unit`;
// the first is `first`. KhatmaPlanError "the range is not in the mushaf: a..b" for a range
// outside the index, then "amount must be at least 1".
QList<int> planWards(const KhatmaAyahIndex& index, int first, int last, int amount, KhatmaUnit unit,
                     KhatmaSnap snap = KhatmaSnap::None);

} // namespace sq
