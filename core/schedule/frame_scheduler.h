#pragma once

#include "core/async/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickWindow>

#include <functional>
#include <memory>
#include <vector>

namespace sq {

// Runs work after the current frame. Everything asked for before a frame runs once that
// frame has been drawn, all together, in the order asked; work asked for while that batch
// runs waits for the next frame. With no window (or one not on screen) a 16 ms timer stands
// in for the frame; a frame that has not come 100 ms after the request is not waited for. UI thread only. A callback that throws is logged ("frame scheduler: ")
// and the others still run.
class FrameScheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFallbackFrameMs = 16;
    static constexpr int kMissedFrameMs = 100;

    explicit FrameScheduler(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~FrameScheduler() override;

    // The scheduler of the application's window (start-up sets the window).
    static FrameScheduler& instance();

    void setWindow(QQuickWindow* window);
    QQuickWindow* window() const { return m_window; }

    // Runs fn after the next frame unless context (may be null) is destroyed first.
    void runAfterFrame(QObject* context, std::function<void()> fn);
    int pendingCount() const { return int(m_pending.size()); }

    // Runs the batch now, as a frame would (the window's frame signal ends here).
    void frameDone();

private:
    struct Pending
    {
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    void requestFrame();

    Clock& m_clock;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameConnection;
    std::vector<Pending> m_pending;
    TimerHandle m_fallback;
    bool m_frameRequested = false;
};

// One piece of work that runs at most once per frame however often it is requested (a
// repaint, a rebuild of a derived value). Requests after it was destroyed are impossible;
// a request still pending when it goes is dropped.
class FrameTask
{
public:
    explicit FrameTask(std::function<void()> fn, FrameScheduler& scheduler = FrameScheduler::instance());
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;

    void request();
    bool isRequested() const { return m_requested; }

private:
    std::function<void()> m_fn;
    FrameScheduler& m_scheduler;
    std::unique_ptr<QObject> m_guard = std::make_unique<QObject>();
    bool m_requested = false;
};

} // namespace sq
