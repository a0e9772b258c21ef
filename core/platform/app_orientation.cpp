/*
 * Counts outstanding orientation requests in one atomic that the static methods share without a
 * lock.
 */
#include "core/platform/app_orientation.h"

#include <atomic>

namespace sq {

namespace {
std::atomic<int> g_requests{0};
} // namespace

void AppOrientation::allowAll()
{
    g_requests.fetch_add(1);
}

void AppOrientation::restoreDefault()
{
    int current = g_requests.load();
    // A failed exchange reloads current, so the zero check runs again before the retry.
    while (current > 0 && !g_requests.compare_exchange_weak(current, current - 1)) {
    }
}

int AppOrientation::requests()
{
    return g_requests.load();
}

void AppOrientation::resetForTesting()
{
    g_requests.store(0);
}

} // namespace sq
