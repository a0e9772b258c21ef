/*
 * Turns a plan's reminder settings and a day into one fire time, or none when the settings or the
 * prayer times do not give one. The mode picks between a clock time read from text and a prayer's
 * time shifted by minutes; both build their result in the given zone.
 */
#include "features/reminders/khatma_reminder_fire_time.h"

namespace sq {

namespace {

SalatName salatOf(KhatmaReminderPrayer prayer)
{
    switch (prayer) {
    case KhatmaReminderPrayer::Fajr: return SalatName::Fajr;
    case KhatmaReminderPrayer::Dhuhr: return SalatName::Dhuhr;
    case KhatmaReminderPrayer::Asr: return SalatName::Asr;
    case KhatmaReminderPrayer::Maghrib: return SalatName::Maghrib;
    case KhatmaReminderPrayer::Isha: return SalatName::Isha;
    }
    return SalatName::Fajr;
}

std::optional<QDateTime> fixedTime(QDate day, const KhatmaModel& plan, const QTimeZone& zone)
{
    if (!plan.reminderTime || plan.reminderTime->isEmpty())
        return std::nullopt;
    const QStringList parts = plan.reminderTime->split(u':');
    bool ok = false;
    int hour = parts.value(0).trimmed().toInt(&ok);
    if (!ok)
        hour = 20;
    int minute = parts.size() > 1 ? parts.at(1).trimmed().toInt(&ok) : 0;
    if (parts.size() > 1 && !ok)
        minute = 0;
    // Out-of-range parts roll over into the next days as a calendar counts them; the wall
    // clock time stays what it says across a daylight-saving change.
    const qint64 total = qint64(hour) * 60 + minute;
    // The division rounds down, also below zero, so rest stays within 0 to 1439. 25:10 is 1510
    // minutes, one day and 70, so 01:10 the next day; -1:30 is -60 + 30 = -30, day -1 and 1410, so
    // 23:30 the day before.
    const qint64 days = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    const int rest = int(total - days * 1440);
    return QDateTime(day.addDays(days), QTime(rest / 60, rest % 60), zone);
}

std::optional<QDateTime> prayerLinkedTime(QDate day, const KhatmaModel& plan, const std::optional<PrayerDayTimes>& times,
                                          const QTimeZone& zone)
{
    if (!times || !plan.reminderPrayer)
        return std::nullopt;
    const auto it = times->constFind(salatOf(*plan.reminderPrayer));
    if (it == times->constEnd() || !it->isValid())
        return std::nullopt;
    // Only the clock time is kept; the date comes from day. A prayer at 05:12:40 with an offset of
    // -15 gives 05:12, then 04:57.
    const QTime prayer = it->toTimeZone(zone).time();
    const QDateTime atMinute(day, QTime(prayer.hour(), prayer.minute()), zone);
    return atMinute.addSecs(qint64(plan.reminderOffsetMinutes) * 60);
}

} // namespace

std::optional<QDateTime> KhatmaReminderFireTime::forKhatma(QDate day, const KhatmaModel& plan,
                                                           const std::optional<PrayerDayTimes>& times,
                                                           const QTimeZone& zone)
{
    switch (plan.reminderMode) {
    case KhatmaReminderMode::None: return std::nullopt;
    case KhatmaReminderMode::Fixed: return fixedTime(day, plan, zone);
    case KhatmaReminderMode::Prayer: return prayerLinkedTime(day, plan, times, zone);
    }
    return std::nullopt;
}

} // namespace sq
