#pragma once

// Waiting inside a benchmark of Qt Quick views: the event loop runs while the benchmark waits.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

namespace sq::bench {

// Runs the event loop for ms milliseconds.
inline void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the event loop until pred() holds or ms milliseconds have passed; answers pred().
template <class Pred>
bool waitFor(Pred pred, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return pred();
}

} // namespace sq::bench
