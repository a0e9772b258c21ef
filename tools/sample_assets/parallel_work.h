#pragma once

// Work over many pages at once, on the global thread pool.

#include <QtConcurrent/QtConcurrentMap>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

namespace sq::sample_assets {

// Runs `work(item)` for every item of the sequence in parallel. Errors never leave a worker:
// the first one is kept and raised (as std::runtime_error) after every item has run.
template <typename Sequence, typename Work>
void forEachInParallel(const Sequence& items, Work work)
{
    std::mutex failureMutex;
    std::string failure;
    QtConcurrent::blockingMap(items.cbegin(), items.cend(), [&](const auto& item) {
        try {
            work(item);
        } catch (const std::exception& e) {
            std::lock_guard lock(failureMutex);
            if (failure.empty())
                failure = e.what();
        }
    });
    if (!failure.empty())
        throw std::runtime_error(failure);
}

} // namespace sq::sample_assets
