#pragma once

// Coroutines over QFuture, for UI-thread code that waits step after step: a function
// returning CoFuture<T> may `co_await` any QFuture and finishes its own future with its
// `co_return` value or its exception. It runs at once up to its first wait.
//
// A QFuture (Qt 6.4) holds one continuation, and awaiting it takes that continuation: a
// future that someone else also chains must be forked first (`forkFuture`).
//
// The continuation resumes the coroutine in the thread that finishes the awaited future (a
// database's or a worker's future finishes on its own thread: UI code awaits onUiThread(...)),
// or in the waiting thread when the work finished as the wait began. When the awaited future
// is dropped unfinished (its promise destroyed), the wait ends with a cancellation error; when
// the continuation itself is dropped without running, the waiting frame is destroyed with it,
// so nothing leaks.

#include <QtCore/QFuture>
#include <QtCore/QFutureWatcher>
#include <QtCore/QPromise>

#include "core/async/clock.h"
#include "core/platform/error.h"

#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace sq {

SQ_DECLARE_ERROR(FutureCanceled);

template <class T>
class CoFuture;

namespace co_detail {

template <class T>
struct PromiseBase
{
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
    bool done = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception()
    {
        promise->setException(std::current_exception());
        promise->finish();
        done = true;
    }
    ~PromiseBase()
    {
        // A frame destroyed while suspended leaves its caller a cancelled future.
        if (!done) {
            promise->future().cancel();
            promise->finish();
        }
    }
};

// Resumes the frame once; a resumer dropped unused, or whose owner is gone, destroys the
// frame instead.
struct Resumer
{
    std::coroutine_handle<> handle;
    std::shared_ptr<const bool> alive;
    bool used = false;
    ~Resumer()
    {
        if (!used && handle)
            handle.destroy();
    }
    void resume()
    {
        if (used)
            return;
        used = true;
        if (alive && !*alive)
            handle.destroy();
        else
            handle.resume();
    }
};

template <class T>
struct FutureAwaiter
{
    QFuture<T> future;
    std::shared_ptr<const bool> alive;

    bool await_ready() const { return future.isFinished() && (!alive || *alive); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto resumer = std::make_shared<Resumer>();
        resumer->handle = handle;
        resumer->alive = alive;
        if (future.isFinished()) {
            // Finished, but the owner is gone: never run on.
            resumer->resume();
            return;
        }
        // Work finishing on another thread meanwhile runs the continuation inside then()
        // itself. Resumed there, the frame would run on and drop this awaiter, and with it
        // the future then() is still using (its lock is taken again on return): the first
        // of the two to arrive, the continuation or the end of then(), leaves the resume to
        // the second.
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        auto resumeSecond = [resumer, arrived] {
            if (arrived->exchange(true))
                resumer->resume();
        };
        future.then([resumeSecond](QFuture<T>) { resumeSecond(); }).onCanceled(resumeSecond);
        resumeSecond();
    }
    T await_resume()
    {
        if (future.isCanceled() && !hasException())
            throw FutureCanceled(QStringLiteral("the awaited work was dropped"));
        future.waitForFinished(); // rethrows the work's failure
        if constexpr (!std::is_void_v<T>) {
            if (future.resultCount() == 0)
                throw FutureCanceled(QStringLiteral("the awaited work gave no value"));
            return future.result();
        }
    }
    bool hasException() const
    {
        try {
            QFuture<T> copy = future;
            copy.waitForFinished();
        } catch (...) {
            return true;
        }
        return false;
    }
};

} // namespace co_detail

template <class T>
class CoFuture
{
public:
    struct promise_type : co_detail::PromiseBase<T>
    {
        CoFuture get_return_object()
        {
            this->promise->start();
            return CoFuture(this->promise->future());
        }
        template <class U>
        void return_value(U&& value)
        {
            // Made a T first: given a U (a nullptr for a shared pointer, a value for an
            // optional), QPromise stores a result of type U that the future never reports.
            this->promise->addResult(T(std::forward<U>(value)));
            this->promise->finish();
            this->done = true;
        }
    };

    explicit CoFuture(QFuture<T> future)
        : m_future(std::move(future))
    {
    }
    QFuture<T> future() const { return m_future; }
    operator QFuture<T>() const { return m_future; }

private:
    QFuture<T> m_future;
};

template <>
class CoFuture<void>
{
public:
    struct promise_type : co_detail::PromiseBase<void>
    {
        CoFuture get_return_object()
        {
            this->promise->start();
            return CoFuture(this->promise->future());
        }
        void return_void()
        {
            this->promise->finish();
            this->done = true;
        }
    };

    explicit CoFuture(QFuture<void> future)
        : m_future(std::move(future))
    {
    }
    QFuture<void> future() const { return m_future; }
    operator QFuture<void>() const { return m_future; }

private:
    QFuture<void> m_future;
};

template <class T>
co_detail::FutureAwaiter<T> operator co_await(QFuture<T> future)
{
    return {std::move(future), nullptr};
}

template <class T>
co_detail::FutureAwaiter<T> operator co_await(CoFuture<T> task)
{
    return {task.future(), nullptr};
}

// An object's life as coroutines see it: a wait through `awaitWhile` never resumes a frame
// after `end()`; the frame is destroyed instead. The object calls end() first thing in its
// destructor.
class CoLifetime
{
public:
    void end() { *m_alive = false; }
    bool alive() const { return *m_alive; }
    std::shared_ptr<const bool> token() const { return m_alive; }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template <class T>
co_detail::FutureAwaiter<T> awaitWhile(const CoLifetime& life, QFuture<T> future)
{
    return {std::move(future), life.token()};
}

// Two futures that follow one: its value or its failure goes to both (a cancelled source
// cancels both). The source gets its one continuation here.
template <class T>
std::pair<QFuture<T>, QFuture<T>> forkFuture(QFuture<T> source)
{
    auto a = std::make_shared<QPromise<T>>();
    auto b = std::make_shared<QPromise<T>>();
    a->start();
    b->start();
    std::pair<QFuture<T>, QFuture<T>> out{a->future(), b->future()};
    auto settle = [a, b](QFuture<T> done) {
        for (const auto& p : {a, b}) {
            try {
                done.waitForFinished();
                if constexpr (!std::is_void_v<T>) {
                    if (done.resultCount() > 0)
                        p->addResult(done.result());
                }
            } catch (...) {
                p->setException(std::current_exception());
            }
            p->finish();
        }
    };
    source.then(settle).onCanceled([a, b] {
        for (const auto& p : {a, b}) {
            p->future().cancel();
            p->finish();
        }
    });
    return out;
}

// A finished future of nothing, and one failed with the given error.
inline QFuture<void> doneFuture()
{
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

template <class E>
QFuture<void> failedFuture(const E& error)
{
    QPromise<void> p;
    p.start();
    p.setException(error);
    p.finish();
    return p.future();
}

// Follows `work` for at most `limitMs` on the clock: true when it finished in time (its
// failure passes through), false when the limit came first. `work` gets its continuation here.
inline QFuture<bool> withTimeLimit(QFuture<void> work, Clock& clock, qint64 limitMs, QObject* context)
{
    auto promise = std::make_shared<QPromise<bool>>();
    auto settled = std::make_shared<bool>(false);
    promise->start();
    TimerHandle timer = clock.singleShot(limitMs, context, [promise, settled] {
        if (std::exchange(*settled, true))
            return;
        promise->addResult(false);
        promise->finish();
    });
    auto settle = [promise, settled, timer](std::exception_ptr error) mutable {
        if (std::exchange(*settled, true))
            return;
        timer.cancel();
        if (error)
            promise->setException(error);
        else
            promise->addResult(true);
        promise->finish();
    };
    work.then([settle](QFuture<void> done) mutable {
            try {
                done.waitForFinished();
                settle(nullptr);
            } catch (...) {
                settle(std::current_exception());
            }
        })
        .onCanceled([settle]() mutable { settle(std::make_exception_ptr(FutureCanceled(QStringLiteral("dropped")))); });
    return promise->future();
}

} // namespace sq
