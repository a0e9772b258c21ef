/*
 * Gathers callbacks and runs them as one batch when a frame is done. runAfterFrame queues a
 * callback and requestFrame arms a single frame for the whole queue; the window's swap signal and
 * a timer both lead to frameDone, which empties it. FrameTask sits on top and folds repeated
 * requests into one queue entry.
 */
#include "core/schedule/frame_scheduler.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtQuick/QQuickWindow>

namespace sq {

FrameScheduler::FrameScheduler(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

FrameScheduler::~FrameScheduler()
{
    m_fallback.cancel();
}

FrameScheduler& FrameScheduler::instance()
{
    static FrameScheduler scheduler;
    return scheduler;
}

void FrameScheduler::setWindow(QQuickWindow* window)
{
    if (window == m_window)
        return;
    disconnect(m_frameConnection);
    m_window = window;
    if (window) {
        // frameSwapped comes from the render thread; the batch runs on this thread.
        m_frameConnection = connect(window, &QQuickWindow::frameSwapped, this,
                                    &FrameScheduler::frameDone, Qt::QueuedConnection);
    }
    // The outstanding request was made for the previous window, so it is made again for this one.
    // The flag has to be cleared first, because requestFrame returns early while it is set.
    if (m_frameRequested) {
        m_frameRequested = false;
        m_fallback.cancel();
        requestFrame();
    }
}

void FrameScheduler::runAfterFrame(QObject* context, std::function<void()> fn)
{
    // Whether a context was given is stored apart, since a destroyed context and a null one both
    // leave the QPointer null.
    m_pending.push_back({context != nullptr, context, std::move(fn)});
    requestFrame();
}

void FrameScheduler::requestFrame()
{
    if (m_frameRequested)
        return;
    m_frameRequested = true;
    const bool onScreen = m_window && m_window->isExposed();
    if (onScreen)
        m_window->requestUpdate();
    // Off screen the timer is the frame; on screen it only covers a frame that never comes.
    m_fallback = m_clock.singleShot(onScreen ? kMissedFrameMs : kFallbackFrameMs, this, [this] { frameDone(); });
}

void FrameScheduler::frameDone()
{
    // The window signals frames that were not requested here too; those have no batch to run.
    if (!m_frameRequested)
        return;
    m_frameRequested = false;
    m_fallback.cancel();
    std::vector<Pending> batch;
    // The queue is emptied before any callback runs, so a nested runAfterFrame appends to
    // m_pending and not to the vector being looped over.
    batch.swap(m_pending);
    for (Pending& pending : batch) {
        if (pending.hasContext && !pending.context)
            continue;
        try {
            pending.fn();
        } catch (...) {
            debugLog(u"frame scheduler: ", QStringLiteral("callback failed: ")
                                                + exceptionText(std::current_exception()));
        }
    }
}

FrameTask::FrameTask(std::function<void()> fn, FrameScheduler& scheduler)
    : m_fn(std::move(fn))
    , m_scheduler(scheduler)
{
}

void FrameTask::request()
{
    if (m_requested)
        return;
    m_requested = true;
    // The guard dies with the task, so the scheduler drops the callback then.
    m_scheduler.runAfterFrame(m_guard.get(), [this] {
        // Cleared before the call, so a request made inside m_fn is queued for the next frame and
        // not swallowed.
        m_requested = false;
        m_fn();
    });
}

} // namespace sq
