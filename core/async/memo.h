#pragma once

#include "core/async/shared_result.h"
#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QPromise>

#include <functional>
#include <mutex>
#include <memory>
#include <type_traits>

namespace sq {

// What a memo does with a load that failed (or was cancelled).
enum class MemoFailure {
    Retry, // forget it: the next get() starts a new load
    Keep,  // keep it: every later get() gets the same failure
};

namespace detail {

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

template <class T>
bool keepLoad(const std::shared_ptr<SharedResult<T>>& load, MemoFailure onFailure)
{
    return load && (onFailure == MemoFailure::Keep || !load->hasFailed());
}

} // namespace detail

// A memoised load: the first get() starts the load, later callers wait for the same load.
// Each get() hands out a future of its own (a pending QFuture takes one continuation only).
// Thread-safe; the loader runs under the memo's lock, so it must not call back into the same
// memo.
template <class T>
class Memo
{
    static_assert(!std::is_void_v<T>, "a memo holds a value");

public:
    explicit Memo(std::function<QFuture<T>()> load, MemoFailure onFailure = MemoFailure::Retry)
        : m_load(std::move(load))
        , m_onFailure(onFailure)
    {
    }

    QFuture<T> get()
    {
        std::shared_ptr<SharedResult<T>> load;
        {
            std::lock_guard lock(m_mutex);
            if (!detail::keepLoad(m_result, m_onFailure))
                m_result = SharedResult<T>::follow(detail::startLoad<T>(m_load));
            load = m_result;
        }
        return load->future();
    }

    // Forgets the load (for example when the data on disk was replaced).
    void reset()
    {
        std::lock_guard lock(m_mutex);
        m_result.reset();
    }

    bool isStarted() const
    {
        std::lock_guard lock(m_mutex);
        return m_result != nullptr;
    }

private:
    std::function<QFuture<T>()> m_load;
    MemoFailure m_onFailure;
    mutable std::mutex m_mutex;
    std::shared_ptr<SharedResult<T>> m_result;
};

// Memoised loads by key (a surah, a page, a reciter): one load per key, shared as above.
template <class Key, class T>
class KeyedMemo
{
    static_assert(!std::is_void_v<T>, "a memo holds a value");

public:
    explicit KeyedMemo(std::function<QFuture<T>(const Key&)> load,
                       MemoFailure onFailure = MemoFailure::Retry)
        : m_load(std::move(load))
        , m_onFailure(onFailure)
    {
    }

    QFuture<T> get(const Key& key)
    {
        std::shared_ptr<SharedResult<T>> load;
        {
            std::lock_guard lock(m_mutex);
            load = m_results.value(key);
            if (!detail::keepLoad(load, m_onFailure)) {
                load = SharedResult<T>::follow(detail::startLoad<T>([&] { return m_load(key); }));
                m_results.insert(key, load);
            }
        }
        return load->future();
    }

    void reset(const Key& key)
    {
        std::lock_guard lock(m_mutex);
        m_results.remove(key);
    }

    void resetAll()
    {
        std::lock_guard lock(m_mutex);
        m_results.clear();
    }

    bool isStarted(const Key& key) const
    {
        std::lock_guard lock(m_mutex);
        return m_results.contains(key);
    }

private:
    std::function<QFuture<T>(const Key&)> m_load;
    MemoFailure m_onFailure;
    mutable std::mutex m_mutex;
    QHash<Key, std::shared_ptr<SharedResult<T>>> m_results;
};

} // namespace sq
