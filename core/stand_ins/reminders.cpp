/*
 * Routes the free function through the shared khatma scheduler; both schedulers answer with
 * finished futures, so callers can chain on them without waiting.
 */
#include "core/stand_ins/reminders.h"

namespace sq {

QFuture<void> rescheduleKhatmaReminders()
{
    return KhatmaNotificationScheduler::instance().reschedule();
}

KhatmaNotificationScheduler& KhatmaNotificationScheduler::instance()
{
    static KhatmaNotificationScheduler scheduler;
    return scheduler;
}

QFuture<void> KhatmaNotificationScheduler::reschedule()
{
    return QtFuture::makeReadyFuture();
}

QFuture<void> QuranReminderScheduler::reschedule()
{
    return QtFuture::makeReadyFuture();
}

} // namespace sq
