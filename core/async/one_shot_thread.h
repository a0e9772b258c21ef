#pragma once

// A one-shot worker on a thread of its own that ends with the work. Work that lays out or
// draws text fills per-thread caches (fonts, glyphs) that live as long as their thread; on a
// pool thread they would outlive every use. The result is handed over on the interface
// thread once the thread has ended, so nothing of it is left behind.

#include "core/async/run_in_worker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QThread>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace sq {

// Runs fn once on a new thread named label. Its exception fails the future as runInWorker's
// would. Needs the interface thread's event loop to deliver the result.
template <class Fn>
auto runInOwnThread(const QString& label, Fn&& fn) -> QFuture<std::invoke_result_t<std::decay_t<Fn>>>
{
    using Result = std::invoke_result_t<std::decay_t<Fn>>;
    static_assert(!std::is_void_v<Result>, "a one-shot thread answers a value");
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> future = promise->future();
    QThread* thread = QThread::create([outcome, label, fn = std::forward<Fn>(fn)]() mutable {
        try {
            outcome->value.emplace(fn());
        } catch (...) {
            outcome->error = detail::workerFailure(label, std::current_exception());
        }
    });
    thread->setObjectName(label);
    QObject::connect(
        thread, &QThread::finished, QCoreApplication::instance(),
        [thread, outcome, promise] {
            // finished is emitted just before the thread lets go of its caches.
            thread->wait();
            delete thread;
            if (outcome->error)
                promise->setException(outcome->error);
            else
                promise->addResult(std::move(*outcome->value));
            promise->finish();
        },
        Qt::QueuedConnection);
    thread->start();
    return future;
}

} // namespace sq
