#pragma once

#include <QtCore/QFuture>

#include <functional>

namespace sq {

// The reading-plan reminder re-scheduler: a process-wide optional action that every change of
// a reading plan, and every computation of today's prayer times, runs to plan the plan
// reminders again. Start-up (and the root binding, when start-up has not) installs it; until
// then nothing runs.
class KhatmaReminderHook
{
public:
    using Hook = std::function<QFuture<void>()>;
    KhatmaReminderHook() = delete;
    static void set(Hook hook);
    static bool isSet();
    static const Hook& get();
    // Runs the hook when one is installed; a finished future otherwise.
    static QFuture<void> runIfSet();
    static void resetForTesting();
};

} // namespace sq
