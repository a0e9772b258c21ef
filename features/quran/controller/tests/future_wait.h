#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QFuture>
#include <QtTest/QTest>

namespace sq::testing {

// Runs the event loop for the steps already set off (each continues on a posted event).
inline void drain()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Runs the event loop until the future is finished, then drains; false on a time-out. The
// time-out only guards against a hang: sanitized builds on a busy machine can take many
// seconds over a whole-text scan.
template <class T>
bool finish(const QFuture<T>& future, int timeoutMs = 60000)
{
    const bool done = QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
    drain();
    return done;
}

} // namespace sq::testing
