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
    // The hand-over is dropped unrun when the application goes first. The relay then fails
    // rather than ending cancelled without a result: a failure handler chained on it
    // (onFailed) would read the missing result of a cancelled future.
    auto promise = std::shared_ptr<QPromise<T>>(new QPromise<T>, [](QPromise<T>* dropped) {
        if (!dropped->future().isFinished()) {
            dropped->setException(std::make_exception_ptr(QUnhandledException()));
            dropped->finish();
        }
        delete dropped;
    });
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
