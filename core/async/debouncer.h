#pragma once

#include "core/async/clock.h"

#include <functional>

namespace sq {

// Runs an action once things have been quiet for a while: every trigger() restarts the quiet
// delay, but the action runs at most maxDelayMs after the first trigger it answers, so a
// steady stream of triggers cannot postpone it for ever. UI thread only; the destructor
// cancels a pending run.
class Debouncer
{
public:
    Debouncer(qint64 delayMs, qint64 maxDelayMs, std::function<void()> action,
              Clock& clock = Clock::system());
    ~Debouncer();
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    void trigger();
    // Runs the action now when a run is pending.
    void flush();
    void cancel();
    bool isPending() const { return m_pending; }

private:
    void fire();

    qint64 m_delayMs;
    qint64 m_maxDelayMs;
    std::function<void()> m_action;
    Clock& m_clock;
    TimerHandle m_timer;
    bool m_pending = false;
    qint64 m_firstTriggerMs = 0;
};

} // namespace sq
