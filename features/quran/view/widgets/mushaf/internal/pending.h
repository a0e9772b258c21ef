/*
 * Passes one later outcome, a value or an error, to the callbacks registered with then. The first
 * resolve or reject settles it and runs the waiters in the order they came; later calls to either
 * are ignored. There is no locking, so its users must share one thread.
 */
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq::mushaf {

// A result that several waiters share, completed once on the interface thread. Waiters that
// come after completion are answered at once.
template <class T>
class Pending
{
public:
    using Ok = std::function<void(const T&)>;
    using Fail = std::function<void(std::exception_ptr)>;

    void then(Ok ok, Fail fail)
    {
        if (m_done) {
            if (m_error)
                fail(m_error);
            else
                ok(*m_value);
            return;
        }
        m_waiters.push_back({std::move(ok), std::move(fail)});
    }
    void resolve(T value)
    {
        if (m_done)
            return;
        m_done = true;
        m_value = std::move(value);
        // Moved out first: a callback may call then again, which is answered at once and leaves
        // this walk undisturbed.
        auto waiters = std::move(m_waiters);
        for (auto& w : waiters)
            w.ok(*m_value);
    }
    void reject(std::exception_ptr error)
    {
        if (m_done)
            return;
        m_done = true;
        m_error = error;
        auto waiters = std::move(m_waiters);
        for (auto& w : waiters)
            w.fail(error);
    }
    bool done() const { return m_done; }

private:
    struct Waiter
    {
        Ok ok;
        Fail fail;
    };
    bool m_done = false;
    std::optional<T> m_value;
    std::exception_ptr m_error;
    std::vector<Waiter> m_waiters;
};

template <class T>
using PendingPtr = std::shared_ptr<Pending<T>>;

template <class T>
PendingPtr<T> makePending()
{
    return std::make_shared<Pending<T>>();
}

// Stands as the value where only completion matters, since Pending cannot hold void.
struct Done
{
};

} // namespace sq::mushaf
