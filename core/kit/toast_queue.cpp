/*
 * Takes one toast at a time through entrance, display, exit and removal. The queue's show() drops
 * the current entry, then creates and starts the next; the entry chains its waits on the shared
 * clock and calls back into the queue when the exit ends, where it is removed, reported and
 * deleted. Both classes hold the clock by reference, so it must outlive them.
 */
#include "core/kit/toast_queue.h"

#include "core/theme/app_breakpoints.h"

namespace sq {

ToastEntry::ToastEntry(ToastRequest request, Clock& clock, std::function<void(ToastEntry*)> done,
                       QObject* parent)
    : QObject(parent)
    , m_request(std::move(request))
    , m_clock(clock)
    , m_done(std::move(done))
{
}

void ToastEntry::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void ToastEntry::start()
{
    // The phase is Entering from construction, so this first call emits nothing.
    setPhase(Phase::Entering);
    m_timer = m_clock.singleShot(kEnterMs, this, [this] {
        if (isRemoved())
            return;
        setPhase(Phase::Showing);
        m_timer = m_clock.singleShot(m_request.durationMs, this, [this] {
            if (isRemoved() || m_acted || m_closing)
                return;
            m_closing = true;
            leaveThenFinish();
        });
    });
}

void ToastEntry::leaveThenFinish()
{
    // Without this, a toast closed at 100 ms would be set back to Showing when its entrance wait
    // ends at 260 ms.
    m_timer.cancel();
    setPhase(Phase::Leaving);
    m_timer = m_clock.singleShot(kExitMs, this, [this] {
        if (!isRemoved() && m_done)
            m_done(this);
    });
}

void ToastEntry::takeAction()
{
    if (m_acted || isRemoved())
        return;
    // Set before the action runs, so that a call from inside the action returns at once.
    m_acted = true;
    if (m_request.onAction) {
        try {
            m_request.onAction();
        } catch (...) {
            // The caller's action fails on its own; the toast still leaves.
        }
    }
    // The action may itself show a toast, which removes this one; the exit must not start then.
    if (!isRemoved())
        leaveThenFinish();
}

void ToastEntry::closeEarly()
{
    if (m_closing || m_acted || isRemoved())
        return;
    m_closing = true;
    leaveThenFinish();
}

void ToastEntry::remove()
{
    if (isRemoved())
        return;
    m_timer.cancel();
    setPhase(Phase::Removed);
    emit removed();
}

ToastQueue::ToastQueue(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

ToastEntry* ToastQueue::show(ToastRequest request)
{
    if (m_current) {
        ToastEntry* old = m_current;
        // Cleared first, so that slots of the removal signals do not find the old toast as the
        // current one.
        m_current = nullptr;
        old->remove();
        emit entryRemoved(old);
        old->deleteLater();
    }
    auto* entry = new ToastEntry(std::move(request), m_clock,
                                 [this](ToastEntry* e) { done(e); }, this);
    m_current = entry;
    emit inserted(entry);
    // Comes after the signal, so directly connected views know the entry before its waits begin.
    entry->start();
    return entry;
}

void ToastQueue::done(ToastEntry* entry)
{
    if (m_current == entry)
        m_current = nullptr;
    if (entry->isRemoved())
        return;
    entry->remove();
    emit entryRemoved(entry);
    entry->deleteLater();
}

ToastPlacement toastPlacement(QSizeF window, double safeBottom, double bottomLift,
                              const std::optional<QRectF>& tabBar)
{
    ToastPlacement placement;
    if (!AppBreakpoints::isTablet(window) && !AppBreakpoints::isLandscape(window) && tabBar
        && tabBar->width() < window.width() - 1) {
        placement.left = tabBar->left();
        placement.right = window.width() - tabBar->right();
    }
    placement.bottom = safeBottom + 22 + bottomLift;
    return placement;
}

} // namespace sq
