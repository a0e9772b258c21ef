#pragma once

namespace sq {

// glibc's allocator gives a thread that finds the arenas in use one of its own, up to eight
// a core (120 here), each a 64 MB reserve that keeps what its threads free. The page
// workers, the rasteriser bands, Qt's pools and Mesa's render threads each took one, and
// after a run through the book they held some 40 MB the program never used again. Two
// arenas keep the UI thread's apart from the workers' at the cost of the workers sharing
// one (their small blocks come from per-thread caches first). Called first in main(), before
// any thread starts: glibc fixes its limit when the ninth arena is asked for. Does nothing
// with another allocator (Windows, or a sanitizer's), or when the environment sets a limit.
void limitAllocatorArenas(int count);

// The arenas the allocator has made so far (malloc_info's heaps), or -1 when it does not say.
int allocatorArenaCount();

} // namespace sq
