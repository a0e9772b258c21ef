#pragma once

#include <QtCore/QDate>
#include <QtCore/QtGlobal>

namespace sq {

// Features that rotate one item a day count whole days from this instant, 1 January 2020,
// 00:00 UTC (milliseconds since the Unix epoch).
inline constexpr qint64 kDailyContentEpoch = 1577836800000;

// Whole days from the daily-content epoch to the calendar date, taken at UTC midnight;
// negative before 2020. An invalid date gives 0.
constexpr qint64 daysSinceDailyContentEpoch(QDate date)
{
    constexpr qint64 kEpochJulianDay = 2458850; // 1 January 2020
    return date.isValid() ? date.toJulianDay() - kEpochJulianDay : 0;
}

} // namespace sq
