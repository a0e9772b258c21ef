/*
 * Keeps at most one timer running: each trigger replaces it with one due at the quiet delay or the
 * cap, whichever is earlier.
 */
#include "core/async/debouncer.h"

#include <algorithm>

namespace sq {

Debouncer::Debouncer(qint64 delayMs, qint64 maxDelayMs, std::function<void()> action, Clock& clock)
    : m_delayMs(delayMs)
    , m_maxDelayMs(std::max(delayMs, maxDelayMs))
    , m_action(std::move(action))
    , m_clock(clock)
{
}

Debouncer::~Debouncer()
{
    m_timer.cancel();
}

void Debouncer::trigger()
{
    const qint64 now = m_clock.nowMs();
    if (!m_pending) {
        m_pending = true;
        m_firstTriggerMs = now;
    }
    m_timer.cancel();
    // With delays 100 and 250 and a burst begun at 0, a trigger at 180 is due at 250, not 280.
    const qint64 due = std::min(now + m_delayMs, m_firstTriggerMs + m_maxDelayMs);
    // The destructor cancels this timer, so the callback never sees a dead Debouncer.
    m_timer = m_clock.singleShot(std::max<qint64>(due - now, 0), nullptr, [this] { fire(); });
}

void Debouncer::flush()
{
    if (m_pending)
        fire();
}

void Debouncer::cancel()
{
    m_timer.cancel();
    m_pending = false;
}

void Debouncer::fire()
{
    m_timer.cancel();
    // Cleared before the action, so a trigger() made inside it starts a new burst.
    m_pending = false;
    m_action();
}

} // namespace sq
