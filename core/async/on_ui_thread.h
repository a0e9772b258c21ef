#pragma once

// The same outcome as a future, finished on the interface thread, so that a coroutine that
// awaits it resumes there whichever thread finished the work. A finished future is answered
// as it is.

#include "core/async/when_finished.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFuture>
#include <QtCore/QPromise>

#include <exception>
#include <memory>

namespace sq {

template <class T>
QFuture<T> onUiThread(QFuture<T> future)
{
    if (future.isFinished())
        return future;
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> relayed = promise->future();
    whenFinished(QCoreApplication::instance(), future, [promise](QCoreApplication&, QFuture<T> done) {
        try {
            done.waitForFinished(); // rethrows the work's failure
            if constexpr (!std::is_void_v<T>) {
                if (done.resultCount() == 0)
                    throw QUnhandledException();
                promise->addResult(done.result());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return relayed;
}

} // namespace sq
