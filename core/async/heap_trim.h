#pragma once

#include "core/async/debouncer.h"

#include <functional>

namespace sq {

// Gives the allocator's free memory back to the system once the program has been quiet for a
// while after a burst of work (a run of page turns), and at once when asked (after the caches
// drop on a memory-pressure notice). glibc's allocator keeps what its threads free in their
// arenas; after a run through the book that is about as much again as is in use. The trim runs
// on the UI thread, never during the burst itself unless the burst outlasts maxDelayMs.
class HeapTrim
{
public:
    static constexpr qint64 kQuietMs = 2000;
    static constexpr qint64 kMaxDelayMs = 30000;

    // trim is what gives the memory back; by default systemTrim().
    explicit HeapTrim(Clock& clock = Clock::system(), std::function<void()> trim = systemTrim,
                      qint64 quietMs = kQuietMs, qint64 maxDelayMs = kMaxDelayMs);

    // A piece of the burst: the trim waits for quietMs after the last one.
    void noteWork() { m_later.trigger(); }
    // Trims now (a pending trim after quiet is then not needed).
    void trimNow();
    bool isPending() const { return m_later.isPending(); }
    int trims() const { return m_trims; }

    // malloc_trim(0) with glibc; nothing elsewhere.
    static void systemTrim();

private:
    void run();

    std::function<void()> m_trim;
    Debouncer m_later;
    int m_trims = 0;
};

} // namespace sq
