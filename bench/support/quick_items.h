#pragma once

// Finding the items of a loaded Qt Quick scene from a benchmark, and timing its frames.

#include "bench/support/wait_for.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace sq::bench {

// A key pressed and released on the window, each event handled before the call returns.
inline void pressKey(QWindow* window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

// Appends every item of type T at or under item, depth first.
template <class T>
void collectItems(QQuickItem* item, QList<T*>& out)
{
    if (auto* t = qobject_cast<T*>(item))
        out.append(t);
    for (QQuickItem* child : item->childItems())
        collectItems(child, out);
}

// Asks for a frame and runs until the first swapped frame after which shown() holds; the
// seconds since `since` (then, or when the wait gave up). An item may tell what a frame drew by a
// call it queues while the frame is made (the page views' draw state does), which lands just
// after the swap: so each swap's time is kept, and shown() is asked once the calls queued before
// the swap have run. The frame is the one that showed it, not the one after.
template <class Shown>
double secondsUntilFrameShows(QQuickWindow* window, const QElapsedTimer& since, Shown shown)
{
    struct Wait
    {
        double shownAt = -1;
        bool over = false;
    };
    const auto wait = std::make_shared<Wait>();
    const QMetaObject::Connection c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&, wait] {
        const double swappedAt = double(since.nsecsElapsed()) / 1e9;
        QMetaObject::invokeMethod(window, [wait, swappedAt, &shown] {
            if (!wait->over && wait->shownAt < 0 && shown())
                wait->shownAt = swappedAt;
        }, Qt::QueuedConnection);
    });
    window->requestUpdate();
    waitFor([&] { return wait->shownAt >= 0; });
    QObject::disconnect(c);
    // A check still queued must not run once the caller's state is gone.
    wait->over = true;
    return wait->shownAt >= 0 ? wait->shownAt : double(since.nsecsElapsed()) / 1e9;
}

// One frame in seconds, from `change` (which must alter what the window shows) to the swap.
inline double timedFrame(QQuickWindow* window, const std::function<void()>& change)
{
    bool swapped = false;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
    QElapsedTimer clock;
    clock.start();
    change();
    window->requestUpdate();
    waitFor([&] { return swapped; }, 5000);
    QObject::disconnect(c);
    return double(clock.nsecsElapsed()) / 1e9;
}

// Times frames of a still scene for a benchmark's loop: each is forced by nudging `content`'s
// opacity (a still window draws no new frame on request) and timed from the request to the
// swapped frame. The whole of `content` is repainted each time. Answers false (the state
// skipped with an error) when no frame came.
inline bool timeForcedFrames(benchmark::State& state, QQuickWindow* window, QQuickItem* content)
{
    bool nudged = false;
    for (auto _ : state) {
        QElapsedTimer t;
        bool swapped = false;
        const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
        t.start();
        nudged = !nudged;
        content->setOpacity(nudged ? 0.999 : 1.0);
        window->requestUpdate();
        const bool drawn = waitFor([&] { return swapped; }, 5000);
        QObject::disconnect(c);
        if (!drawn) {
            state.SkipWithError("no frame was drawn");
            content->setOpacity(1.0);
            return false;
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    content->setOpacity(1.0);
    return true;
}

} // namespace sq::bench
