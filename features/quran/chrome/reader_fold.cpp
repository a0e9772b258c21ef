/*
 * Holds the fold's shared state and runs the wait that lowers the raised chrome. ReaderFoldIdle
 * reads the enabled and raised flags of the fold it was given and writes back through setRaised,
 * so listeners hear of a lowering like any other change. Raising the fold does not start the wait;
 * restart() has to be called afterwards.
 */
#include "features/quran/chrome/reader_fold.h"

#include "core/async/clock.h"


namespace sq {

ReaderFold::ReaderFold(QObject* parent)
    : QObject(parent)
{
    m_stopwatch.start();
}

ReaderFold& ReaderFold::instance()
{
    // Kept for the life of the process.
    static ReaderFold* fold = new ReaderFold;
    return *fold;
}

void ReaderFold::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    // Stored before the signal, so a handler that reads the flag sees the new value.
    m_enabled = enabled;
    emit enabledChanged();
}

void ReaderFold::setRaised(bool raised)
{
    if (m_raised == raised)
        return;
    m_raised = raised;
    emit raisedChanged();
}

void ReaderFold::setTabAccessory(std::optional<GlassTabAccessory> accessory)
{
    if (m_tabAccessory == accessory)
        return;
    m_tabAccessory = std::move(accessory);
    emit tabAccessoryChanged();
}

struct ReaderFoldIdle::Timer
{
    // The context of the clock's timers: dropped with the idle timer, so a late one never runs.
    QObject context;
    TimerHandle handle;
};

ReaderFoldIdle::ReaderFoldIdle(ReaderFold& fold, Clock& clock, std::vector<Held> held)
    : m_fold(fold)
    , m_clock(clock)
    , m_held(std::move(held))
    , m_timer(std::make_unique<Timer>())
{
}

ReaderFoldIdle::~ReaderFoldIdle()
{
    dispose();
}

bool ReaderFoldIdle::held() const
{
    for (const Held& flag : m_held) {
        if (flag && flag())
            return true;
    }
    return false;
}

bool ReaderFoldIdle::timerActive() const
{
    return m_timer->handle.isActive();
}

void ReaderFoldIdle::restart()
{
    // Cancelled before the checks, so at most one wait is pending, and none once the fold is
    // disabled or lowered.
    m_timer->handle.cancel();
    if (!m_fold.enabled() || !m_fold.raised())
        return;
    m_timer->handle = m_clock.singleShot(kIdleMs, &m_timer->context, [this] {
        // The held flags are asked when the wait ends: a hold released midway does not delay the
        // lowering, while one still in force costs another full 4000 ms.
        if (held())
            restart();
        else
            m_fold.setRaised(false);
    });
}

void ReaderFoldIdle::pageTurned()
{
    // While something holds the chrome up, the running wait is left alone and will lower it later.
    if (!m_fold.enabled() || !m_fold.raised() || held())
        return;
    m_timer->handle.cancel();
    m_fold.setRaised(false);
}

void ReaderFoldIdle::dispose()
{
    m_timer->handle.cancel();
}

} // namespace sq
