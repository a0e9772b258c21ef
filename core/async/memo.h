#pragma once

#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QPromise>

#include <functional>
#include <mutex>
#include <optional>

namespace sq {

// What a memo does with a load that failed (or was cancelled).
enum class MemoFailure {
    Retry, // forget it: the next get() starts a new load
    Keep,  // keep it: every later get() gets the same failure
};

namespace detail {

template <class T>
bool loadFailed(const QFuture<T>& future)
{
    // A future that holds an exception is also cancelled.
    return future.isFinished() && future.isCanceled();
}

// A loader that throws instead of returning a future gives a failed future.
template <class T, class Load>
QFuture<T> startLoad(const Load& load)
{
    try {
        return load();
    } catch (...) {
        QPromise<T> promise;
        QFuture<T> future = promise.future();
        promise.start();
        promise.setException(std::current_exception());
        promise.finish();
        return future;
    }
}

} // namespace detail

// A memoised load: the first get() starts the load, later callers share the same future.
// Thread-safe; the loader runs under the memo's lock, so it must not call back into the same
// memo.
template <class T>
class Memo
{
public:
    explicit Memo(std::function<QFuture<T>()> load, MemoFailure onFailure = MemoFailure::Retry)
        : m_load(std::move(load))
        , m_onFailure(onFailure)
    {
    }

    QFuture<T> get()
    {
        std::lock_guard lock(m_mutex);
        if (m_future && (m_onFailure == MemoFailure::Keep || !detail::loadFailed(*m_future)))
            return *m_future;
        m_future = detail::startLoad<T>(m_load);
        return *m_future;
    }

    // Forgets the load (for example when the data on disk was replaced).
    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_future.reset();
    }

    bool isStarted() const
    {
        std::lock_guard lock(m_mutex);
        return m_future.has_value();
    }

private:
    std::function<QFuture<T>()> m_load;
    MemoFailure m_onFailure;
    mutable std::mutex m_mutex;
    std::optional<QFuture<T>> m_future;
};

// Memoised loads by key (a surah, a page, a reciter): one load per key, shared as above.
template <class Key, class T>
class KeyedMemo
{
public:
    explicit KeyedMemo(std::function<QFuture<T>(const Key&)> load,
                       MemoFailure onFailure = MemoFailure::Retry)
        : m_load(std::move(load))
        , m_onFailure(onFailure)
    {
    }

    QFuture<T> get(const Key& key)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_futures.find(key);
        if (it != m_futures.end()
            && (m_onFailure == MemoFailure::Keep || !detail::loadFailed(it.value())))
            return it.value();
        QFuture<T> future = detail::startLoad<T>([&] { return m_load(key); });
        m_futures.insert(key, future);
        return future;
    }

    void reset(const Key& key)
    {
        std::lock_guard lock(m_mutex);
        m_futures.remove(key);
    }

    void resetAll()
    {
        std::lock_guard lock(m_mutex);
        m_futures.clear();
    }

    bool isStarted(const Key& key) const
    {
        std::lock_guard lock(m_mutex);
        return m_futures.contains(key);
    }

private:
    std::function<QFuture<T>(const Key&)> m_load;
    MemoFailure m_onFailure;
    mutable std::mutex m_mutex;
    QHash<Key, QFuture<T>> m_futures;
};

} // namespace sq
