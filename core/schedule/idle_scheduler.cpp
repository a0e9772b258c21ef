/*
 * Runs queued callbacks one at a time as the event loop goes idle. While pieces are queued, watch
 * keeps a connection to the dispatcher's aboutToBlock signal; that slot posts runNext, which hands
 * the oldest live piece to run. A deadline timer can call run directly for its own piece, so both
 * paths take entries from the same list.
 */
#include "core/schedule/idle_scheduler.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QThread>

namespace sq {

IdleScheduler::IdleScheduler(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

IdleScheduler::~IdleScheduler()
{
    for (Pending& pending : m_pending)
        pending.deadline.cancel();
}

IdleScheduler& IdleScheduler::instance()
{
    static IdleScheduler scheduler;
    return scheduler;
}

void IdleScheduler::runWhenIdle(QObject* context, std::function<void()> fn, qint64 timeoutMs)
{
    // The deadline finds its piece by id, so one that has already left the list is simply not
    // found.
    const quint64 id = m_nextId++;
    m_pending.push_back({id, context != nullptr, context, std::move(fn), {}});
    // Zero still sets a timer; only a negative value leaves the piece waiting for idle time alone.
    if (timeoutMs >= 0) {
        m_pending.back().deadline = m_clock.singleShot(timeoutMs, this, [this, id] {
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
                if (it->id == id) {
                    run(it);
                    return;
                }
            }
        });
    }
    watch(true);
}

void IdleScheduler::watch(bool on)
{
    if (on == bool(m_idleConnection))
        return;
    if (!on) {
        disconnect(m_idleConnection);
        m_idleConnection = {};
        return;
    }
    // The direct connection gets the slot called before the loop blocks, and the event posted
    // there then keeps it from sleeping.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        m_idleConnection = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                   &IdleScheduler::aboutToBlock, Qt::DirectConnection);
}

void IdleScheduler::aboutToBlock()
{
    // Not run from inside the dispatcher: queued, so it runs as the next event, and the loop
    // comes back here when it is idle again.
    if (m_runQueued || m_pending.empty())
        return;
    m_runQueued = true;
    QMetaObject::invokeMethod(this, &IdleScheduler::runNext, Qt::QueuedConnection);
}

void IdleScheduler::runNext()
{
    // Cleared before the piece runs, so that a nested event loop inside the callback can queue the
    // next one.
    m_runQueued = false;
    // Pieces whose context has gone are dropped without counting as the piece of this turn.
    while (!m_pending.empty()) {
        auto it = m_pending.begin();
        if (it->hasContext && !it->context) {
            it->deadline.cancel();
            m_pending.erase(it);
            continue;
        }
        run(it);
        break;
    }
    // Covers the case where the loop above only dropped dead pieces and run was not reached.
    if (m_pending.empty())
        watch(false);
}

void IdleScheduler::run(std::list<Pending>::iterator it)
{
    // The entry leaves the list before its callback runs, so the callback may queue more work or
    // enter an event loop without meeting its own piece again.
    Pending pending = std::move(*it);
    m_pending.erase(it);
    pending.deadline.cancel();
    if (m_pending.empty())
        watch(false);
    // Needed for the deadline path, which arrives here without having checked the context.
    if (pending.hasContext && !pending.context)
        return;
    try {
        pending.fn();
    } catch (...) {
        debugLog(u"idle scheduler: ", QStringLiteral("callback failed: ") + exceptionText(std::current_exception()));
    }
}

} // namespace sq
