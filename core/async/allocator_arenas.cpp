#include "core/async/allocator_arenas.h"

// First, and whatever the C library: they say whether it is glibc (__GLIBC__).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sq {

#if defined(__GLIBC__)
namespace {

// Sets one of the allocator's options unless the environment sets it (its variable, or
// glibc's tunables name it): a setting there is the user's.
void setAllocatorOption(int option, int value, const char* variable, const char* tunable)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (value <= 0 || std::getenv(variable) || (tunables && std::strstr(tunables, tunable)))
        return;
    mallopt(option, value);
}

} // namespace
#endif

void limitAllocatorArenas(int count)
{
#if defined(__GLIBC__)
    setAllocatorOption(M_ARENA_MAX, count, "MALLOC_ARENA_MAX", "arena_max");
#else
    (void)count;
#endif
}

void fixAllocatorMmapThreshold(int bytes)
{
#if defined(__GLIBC__)
    setAllocatorOption(M_MMAP_THRESHOLD, bytes, "MALLOC_MMAP_THRESHOLD_", "mmap_threshold");
#else
    (void)bytes;
#endif
}

int allocatorArenaCount()
{
#if defined(__GLIBC__)
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return -1;
    const bool written = malloc_info(0, out) == 0;
    std::fclose(out);
    int heaps = written ? 0 : -1;
    // One "<heap nr=" element an arena, the main one included.
    for (const char* at = text; written && at && (at = std::strstr(at, "<heap nr=")); at += 9)
        ++heaps;
    std::free(text);
    return heaps;
#else
    return -1;
#endif
}

} // namespace sq
