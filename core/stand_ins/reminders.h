#pragma once

// Stand-ins for the reading-plan and reminder services that start-up, the root view and the
// language effect call. The reading-plan work replaces this file.

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <functional>

namespace sq {

// Re-plans the reading-plan reminders through the shared plan-reminder scheduler.
QFuture<void> rescheduleKhatmaReminders();

// The reading-plan reminder hook: what every change of a reading plan calls to re-plan its
// reminders. Start-up installs rescheduleKhatmaReminders.
class KhatmaReminderHook
{
public:
    using Hook = std::function<QFuture<void>()>;
    KhatmaReminderHook() = delete;
    static void set(Hook hook);
    static bool isSet();
    static const Hook& get();
    static void resetForTesting();
};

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
