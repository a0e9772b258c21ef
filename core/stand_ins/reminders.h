#pragma once

// Stand-ins for the reading-plan and reminder services that start-up, the root view and the
// language effect call. The reading-plan work replaces this file.

#include "core/app_services/khatma_reminder_hook.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <functional>

namespace sq {

// Re-plans the reading-plan reminders through the shared plan-reminder scheduler.
QFuture<void> rescheduleKhatmaReminders();

class KhatmaNotificationScheduler
{
public:
    static KhatmaNotificationScheduler& instance();
    // Cancels and schedules anew the reminders of the active reading plans.
    QFuture<void> reschedule();
};

class QuranReminderScheduler
{
public:
    QuranReminderScheduler() = delete;
    // Cancels and schedules anew the Quran reading reminders from the reminder settings.
    static QFuture<void> reschedule();
};

} // namespace sq
