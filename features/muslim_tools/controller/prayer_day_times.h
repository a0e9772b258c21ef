#pragma once

// A day of prayer times as the controller and its screens hold it, and the rules around it:
// the calculated day, the Libyan table's day, the next prayer, the texts shown.

#include "features/muslim_tools/controller/prayer_countdown.h"
#include "packages/prayer_times/prayer_times.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QTimeZone>

#include <optional>
#include <utility>

namespace sq {

// A day's times, each a date and time in the place's zone; a time the sun never reaches that
// day is missing.
using PrayerDayTimes = QMap<SalatName, QDateTime>;

// The calculator's day at a place, for the method's parameters, in the zone.
PrayerDayTimes calculatedDayTimes(double latitude, double longitude, QDate day, const PrayerParameters& parameters,
                                  const QTimeZone& zone);

// The Libyan table's day ("fajr" … "isha" to "H:MM" clock texts) on that date in the zone;
// none when a text does not read as hours and minutes.
std::optional<PrayerDayTimes> tableDayTimes(const QHash<QString, QString>& row, QDate day, const QTimeZone& zone);

// The earliest prayer strictly after now, shurouq passed over; none once the day's last is
// past.
std::optional<std::pair<SalatName, QDateTime>> nextPrayerOfDay(const PrayerDayTimes& times, const QDateTime& now);

// That prayer's time of the day as prayerClockText gives it; "--:--" without times or without
// that prayer among them.
QString prayerDisplayTime(const std::optional<PrayerDayTimes>& times, SalatName prayer);

// The six times keyed by salatKey as two-digit hour and minute ("05:12"), Western digits.
QHash<QString, QString> prayerWidgetTimes(const PrayerDayTimes& times);

// A fixed day of times for tests and test screens: fajr 05:12, shurouq 06:38, dhuhr 12:31,
// asr 15:44, maghrib 18:09 and isha 19:33 on that date.
PrayerDayTimes fixedPrayerDayForTesting(QDate day);
// The next prayer at `now` among a day's times, shurouq passed over; after the day's last one
// the first prayer of the following day, at the same time of day one day later.
std::optional<std::pair<SalatName, QDateTime>> nextPrayerAfter(const PrayerDayTimes& times, const QDateTime& now);

} // namespace sq
