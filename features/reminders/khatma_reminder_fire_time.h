#pragma once

#include "data/khatma/khatma_model.h"
#include "features/muslim_tools/controller/prayer_day_times.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <optional>

namespace sq {

// When a plan's reminder fires on a day: its clock time, or the minutes before or after one of
// that day's prayers. Pure.
class KhatmaReminderFireTime
{
public:
    KhatmaReminderFireTime() = delete;

    // None for a plan without a reminder, a fixed reminder without a time, or a prayer
    // reminder without that day's times or prayer. A fixed time is "H:MM": an hour that does not
    // read is 20, a minute that is absent or does not read is 0. A prayer's time is taken to
    // the minute (seconds dropped) in `zone`, then moved by the plan's offset.
    static std::optional<QDateTime> forKhatma(QDate day, const KhatmaModel& plan,
                                              const std::optional<PrayerDayTimes>& times, const QTimeZone& zone);
};

} // namespace sq
