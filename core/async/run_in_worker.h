#pragma once

#include "core/platform/error.h"
#include "core/platform/test_mode.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <QtCore/QString>
#include <QtCore/QThreadPool>

#include <exception>
#include <type_traits>
#include <utility>

namespace sq {

// The error of a worker body that threw something that is not a std::exception.
SQ_DECLARE_ERROR(WorkerError);

enum class WorkerPlacement {
    Background,       // always on a pool thread
    InlineInTestMode, // on the calling thread in test mode, on a pool thread otherwise
};

// The pool of the one-shot workers (decoding, inflating, parsing, file reads).
QThreadPool& workerPool();

namespace detail {
std::exception_ptr workerFailure(const QString& label, std::exception_ptr error);
} // namespace detail

// Runs fn once in a one-shot worker named label and returns its result as a future. The
// body catches everything: an exception fails the future with that same exception (anything
// that is not a std::exception becomes a WorkerError "<label>: unknown error"). fn and its
// result must be safe to move across threads; it shares no state with the caller.
template <class Fn>
auto runInWorker(const QString& label, Fn&& fn, WorkerPlacement placement = WorkerPlacement::Background)
    -> QFuture<std::invoke_result_t<std::decay_t<Fn>>>
{
    using Result = std::invoke_result_t<std::decay_t<Fn>>;
    auto body = [label, fn = std::forward<Fn>(fn)](QPromise<Result>& promise) mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                fn();
            else
                promise.addResult(fn());
        } catch (...) {
            promise.setException(detail::workerFailure(label, std::current_exception()));
        }
    };
    if (placement == WorkerPlacement::InlineInTestMode && isTestMode()) {
        QPromise<Result> promise;
        QFuture<Result> future = promise.future();
        promise.start();
        body(promise);
        promise.finish();
        return future;
    }
    return QtConcurrent::run(&workerPool(), std::move(body));
}

} // namespace sq
