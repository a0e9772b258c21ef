#pragma once

#include "data/quran/quran_models.h"

#include <QtCore/QDate>
#include <QtCore/QFuture>
#include <QtCore/QTimeZone>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class Clock;
class FoldedPasses;
class ServiceRegistry;

// The other reminders: the next two Friday mornings, the ayah of the day at 08:00 for the
// coming week and the come-back reminder, each by its own switch. Every pass cancels their
// block of notifications (from 10200) and fills it anew; passes asked for while one runs fold
// into one more pass after it.
class QuranReminderScheduler
{
public:
    struct Ports
    {
        // Null: the global registry (notification service, settings, Quran text).
        ServiceRegistry* registry = nullptr;
        // Null: the system clock.
        Clock* clock = nullptr;
        // None: the local zone (LocalTimeZone).
        std::optional<QTimeZone> zone;
        // Empty: the reading log's last day with pages read.
        std::function<QFuture<std::optional<QDate>>()> lastReadDate;
        // Empty: the preference "quran_last_page".
        std::function<QFuture<std::optional<int>>()> lastPage;
    };

    QuranReminderScheduler();
    explicit QuranReminderScheduler(Ports ports);
    ~QuranReminderScheduler();

    // The process-wide scheduler, created on first use.
    static QuranReminderScheduler& instance();
    // Replaces the reminders through the process-wide scheduler.
    static QFuture<void> reschedule();

    // One pass of this scheduler (folded as reschedule's are).
    QFuture<void> run();

private:
    QFuture<void> pass();

    Ports m_ports;
    std::unique_ptr<FoldedPasses> m_passes;
};

} // namespace sq
