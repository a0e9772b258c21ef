#include "core/async/allocator_arenas.h"

#if defined(__GLIBC__)
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace sq {

void limitAllocatorArenas(int count)
{
#if defined(__GLIBC__)
    // A limit the environment sets (MALLOC_ARENA_MAX, or glibc's tunables) is the user's.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (std::getenv("MALLOC_ARENA_MAX") || (tunables && std::strstr(tunables, "arena_max")))
        return;
    if (count > 0)
        mallopt(M_ARENA_MAX, count);
#else
    (void)count;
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
