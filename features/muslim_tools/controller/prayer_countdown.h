#pragma once

#include <QtCore/QString>

#include <optional>

namespace sq {

// The six day times, in this order; shurouq (sunrise) is never the next prayer.
enum class SalatName { Fajr, Shurouq, Dhuhr, Asr, Maghrib, Isha };

// "fajr", "shurouq", "dhuhr", "asr", "maghrib", "isha".
QString salatKey(SalatName name);
std::optional<SalatName> salatFromKey(const QString& key);
// "الفجر", "الشروق", "الظهر", "العصر", "المغرب", "العشاء".
QString salatLabel(SalatName name);

// The countdown to the next prayer: below an hour the two-digit minutes and seconds joined by
// ":"; from an hour on the hours unpadded, then the two-digit minutes and seconds; "--:--:--"
// without a time. Through formatNumerals. A negative time counts as none left.
QString prayerCountdownText(std::optional<qint64> remainingMs);

// A time of day as the two-digit hour (0 to 23) and minute joined by ":", through
// formatNumerals; "--:--" without one.
QString prayerClockText(std::optional<int> minutesOfDay);

} // namespace sq
