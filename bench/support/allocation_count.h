#pragma once

// Counts the program's heap allocations, for benchmarks that report how many a call makes.
// Include it in one source file of a benchmark program only: it replaces operator new.

#include <atomic>
#include <cstdlib>
#include <new>

namespace sq::bench {

inline std::atomic<long long> g_allocations{0};

// Allocations so far.
inline long long allocationCount()
{
    return g_allocations.load();
}

} // namespace sq::bench

void* operator new(std::size_t size)
{
    ++sq::bench::g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++sq::bench::g_allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
