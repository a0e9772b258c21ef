/*
 * Runs callbacks after a delay, on real time through QTimer or on a hand-driven clock that moves
 * only in advance(). Both give out a TimerHandle sharing one State with the pending callback:
 * "finished" is set on firing or cancelling, whichever comes first, and blocks the other. A
 * context object that has been destroyed silences its callback too.
 */
#include "core/async/clock.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <algorithm>
#include <limits>

namespace sq {

void TimerHandle::cancel()
{
    // Cancelling twice, after firing or on an empty handle does nothing.
    if (!m_state || m_state->finished)
        return;
    m_state->finished = true;
    if (auto stop = std::move(m_state->stop))
        stop();
}

bool TimerHandle::isActive() const
{
    // hasContext tells a timer that was given no context from one whose context has since gone;
    // both have a null pointer.
    return m_state && !m_state->finished && (!m_state->hasContext || m_state->context);
}

namespace {

class SystemClock final : public Clock
{
public:
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

    TimerHandle singleShot(qint64 delayMs, QObject* context, std::function<void()> fn) override
    {
        auto state = std::make_shared<TimerHandle::State>();
        state->hasContext = context != nullptr;
        state->context = context;
        // Without a context the timer hangs off the application, so it never outlives it.
        auto* timer = new QTimer(context ? context : QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QPointer<QTimer> guard(timer);
        state->stop = [guard] {
            if (guard)
                guard->deleteLater();
        };
        QObject::connect(timer, &QTimer::timeout, timer, [guard, state, fn = std::move(fn)] {
            // deleteLater() leaves the timer alive until the event loop gets to it, so a cancelled
            // timer may still time out.
            if (state->finished)
                return;
            // Set before fn() runs, so the callback sees its own handle as inactive and may cancel
            // it harmlessly.
            state->finished = true;
            state->stop = nullptr;
            if (guard)
                guard->deleteLater();
            fn();
        });
        // QTimer takes an int: a negative delay becomes 0, and one above 2147483647 ms, about 24.8
        // days, is cut to that.
        const qint64 clamped = std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max());
        timer->start(int(clamped));
        return TimerHandle(state);
    }
};

} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

ManualClock::ManualClock(qint64 startMs)
    : m_now(startMs)
{
}

TimerHandle ManualClock::singleShot(qint64 delayMs, QObject* context, std::function<void()> fn)
{
    std::erase_if(m_entries, [](const Entry& e) { return e.state->finished; });
    auto state = std::make_shared<TimerHandle::State>();
    state->hasContext = context != nullptr;
    state->context = context;
    // The order number settles equal deadlines: the timer started first fires first.
    m_entries.push_back({m_now + std::max<qint64>(delayMs, 0), m_nextOrder++, state, std::move(fn)});
    return TimerHandle(state);
}

// With timers due at 30 and 10, advance(50) from 0 fires at 10, then at 30, and ends at 50.
void ManualClock::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        // Timers started by a firing callback take part if they fall within the step.
        auto next = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->deadline > target)
                continue;
            if (next == m_entries.end() || it->deadline < next->deadline
                || (it->deadline == next->deadline && it->order < next->order))
                next = it;
        }
        if (next == m_entries.end())
            break;
        // Taken out before the call, because the callback may start a timer and so change
        // m_entries.
        Entry entry = std::move(*next);
        m_entries.erase(next);
        // The callback sees its own deadline as the current time, not the end of the step.
        m_now = std::max(m_now, entry.deadline);
        const bool alive = !entry.state->finished && (!entry.state->hasContext || entry.state->context);
        entry.state->finished = true;
        if (alive)
            entry.fn();
    }
    m_now = target;
}

int ManualClock::pendingTimers() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        return !e.state->finished && (!e.state->hasContext || e.state->context);
    }));
}

} // namespace sq
