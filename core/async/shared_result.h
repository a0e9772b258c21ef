#pragma once

#include <QtCore/QException>
#include <QtCore/QFuture>
#include <QtCore/QPromise>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sq {

// One piece of work that many callers wait for. A QFuture (Qt 6.4) holds a single
// continuation: a second then() on a pending future replaces the first, whose chain is then
// cancelled. So the work's future gets exactly one continuation, here, and every caller gets
// a future of its own from future(), to chain as it likes. Thread-safe.
template <class T>
class SharedResult : public std::enable_shared_from_this<SharedResult<T>>
{
public:
    // Follows the source: its value or its failure goes to every caller.
    static std::shared_ptr<SharedResult> follow(QFuture<T> source)
    {
        auto shared = std::shared_ptr<SharedResult>(new SharedResult());
        source
            .then([shared](QFuture<T> done) {
                try {
                    done.waitForFinished(); // rethrows the work's failure
                    if (done.resultCount() == 0)
                        throw QUnhandledException(); // finished without a value
                    shared->complete(done.result(), nullptr);
                } catch (...) {
                    shared->complete(std::nullopt, std::current_exception());
                }
            })
            // A source cancelled without a failure skips then(); its waiters must not hang.
            .onCanceled([shared] {
                if (!shared->isFinished())
                    shared->complete(std::nullopt, std::make_exception_ptr(QUnhandledException()));
            });
        return shared;
    }

    // Already finished with a value.
    static std::shared_ptr<SharedResult> ready(T value)
    {
        auto shared = std::shared_ptr<SharedResult>(new SharedResult());
        shared->complete(std::move(value), nullptr);
        return shared;
    }

    // A new future for one caller; finished at once when the work is done.
    QFuture<T> future()
    {
        std::unique_lock lock(m_mutex);
        if (m_done) {
            lock.unlock();
            return finishedFuture();
        }
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        m_waiters.push_back(promise);
        return promise->future();
    }

    bool isFinished() const
    {
        std::lock_guard lock(m_mutex);
        return m_done;
    }
    bool hasFailed() const
    {
        std::lock_guard lock(m_mutex);
        return m_done && m_error;
    }
    // The value once finished without failure.
    std::optional<T> value() const
    {
        std::lock_guard lock(m_mutex);
        return m_value;
    }

private:
    SharedResult() = default;

    QFuture<T> finishedFuture() const
    {
        QPromise<T> promise;
        QFuture<T> future = promise.future();
        promise.start();
        fulfil(promise);
        promise.finish();
        return future;
    }

    void fulfil(QPromise<T>& promise) const
    {
        if (m_error)
            promise.setException(m_error);
        else
            promise.addResult(*m_value);
    }

    void complete(std::optional<T> value, std::exception_ptr error)
    {
        std::vector<std::shared_ptr<QPromise<T>>> waiters;
        {
            std::lock_guard lock(m_mutex);
            m_value = std::move(value);
            m_error = error;
            m_done = true;
            waiters.swap(m_waiters);
        }
        // Outside the lock: a waiter's continuation may ask for another future.
        for (const auto& promise : waiters) {
            fulfil(*promise);
            promise->finish();
        }
    }

    mutable std::mutex m_mutex;
    bool m_done = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::vector<std::shared_ptr<QPromise<T>>> m_waiters;
};

} // namespace sq
