#pragma once

// Finding the items of a loaded Qt Quick scene from a benchmark.

#include "bench/support/wait_for.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq::bench {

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
// seconds since `since` (then, or when the wait gave up).
template <class Shown>
double secondsUntilFrameShows(QQuickWindow* window, const QElapsedTimer& since, Shown shown)
{
    double shownAt = -1;
    const auto check = [&] {
        if (shownAt < 0 && shown())
            shownAt = double(since.nsecsElapsed()) / 1e9;
    };
    const QMetaObject::Connection c = QObject::connect(window, &QQuickWindow::frameSwapped, window, check);
    window->requestUpdate();
    waitFor([&] { return shownAt >= 0; });
    QObject::disconnect(c);
    return shownAt >= 0 ? shownAt : double(since.nsecsElapsed()) / 1e9;
}

} // namespace sq::bench
