#pragma once

#include "data/khatma/khatma_model.h"
#include "features/muslim_tools/controller/prayer_day_times.h"

#include <QtCore/QFuture>
#include <QtCore/QTimeZone>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class Clock;
class FoldedPasses;
class ServiceRegistry;

// The reminders of the reading plans: up to seven days ahead for every active plan with a
// reminder, today skipped once today's ward is read, each day's body naming today's ward only.
// Every pass cancels the plans' block of notifications (from 9600) and fills it anew; passes
// asked for while one runs fold into one more pass after it.
class KhatmaNotificationScheduler
{
public:
    static constexpr int kMaxPlans = 50;
    static constexpr int kMaxNotifications = 52;
    static constexpr int kMaxDays = 7;

    struct Ports
    {
        // Null: the global registry (notification service, settings, prayer times).
        ServiceRegistry* registry = nullptr;
        // Null: the system clock.
        Clock* clock = nullptr;
        // None: the local zone (LocalTimeZone).
        std::optional<QTimeZone> zone;
        // Empty: the plan store and service's.
        std::function<QFuture<QList<KhatmaModel>>()> activePlans;
        std::function<QFuture<std::optional<KhatmaDayEntry>>(qint64 plan, const QString& date)> dayEntry;
        std::function<QFuture<QString>(const KhatmaModel& plan, int ward)> wardLabel;
    };

    KhatmaNotificationScheduler();
    explicit KhatmaNotificationScheduler(Ports ports);
    ~KhatmaNotificationScheduler();

    // The process-wide scheduler, created on first use.
    static KhatmaNotificationScheduler& instance();

    // Replaces the plan reminders; finishes with the first pass that starts after the call.
    QFuture<void> reschedule();
    // How many days ahead each of `plans` plans gets.
    static int daysAhead(int plans);

private:
    QFuture<void> pass();

    Ports m_ports;
    std::unique_ptr<FoldedPasses> m_passes;
};

// Re-plans the reading-plan reminders through the shared scheduler; what start-up installs as
// the plan-reminder hook.
QFuture<void> rescheduleKhatmaReminders();

} // namespace sq
