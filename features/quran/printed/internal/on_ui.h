#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QFuture>

namespace sq::printed {

// The same outcome, finished on the interface thread, so that a coroutine awaiting it resumes
// there whichever thread finished the work. A finished future is answered as it is.
template <class T>
QFuture<T> onUi(QFuture<T> future)
{
    if (future.isFinished())
        return future;
    if constexpr (std::is_void_v<T>)
        return future.then(QCoreApplication::instance(), [](QFuture<void> done) { done.waitForFinished(); });
    else
        return future.then(QCoreApplication::instance(), [](QFuture<T> done) { return done.result(); });
}

} // namespace sq::printed
