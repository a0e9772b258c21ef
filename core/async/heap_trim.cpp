/*
 * Counts and runs trims, after the debouncer's delay or at once through trimNow(), which drops the
 * pending run first.
 */
#include "core/async/heap_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sq {

HeapTrim::HeapTrim(Clock& clock, std::function<void()> trim, qint64 quietMs, qint64 maxDelayMs)
    : m_trim(std::move(trim))
    , m_later(quietMs, maxDelayMs, [this] { run(); }, clock)
{
}

void HeapTrim::trimNow()
{
    m_later.cancel();
    run();
}

void HeapTrim::run()
{
    // Counted even when no trim function is set.
    ++m_trims;
    if (m_trim)
        m_trim();
}

void HeapTrim::systemTrim()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace sq
