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

// glibc's allocator serves a block of at least its mapping threshold (128 KB to begin with) from
// a mapping of its own, given back whole when freed; but each such block freed raises the
// threshold to its size, up to 32 MB, and from then on blocks that large come from the arenas,
// which keep them once freed. Page images, their band buffers and the textures a software GL
// driver keeps in plain memory are such blocks: under OpenGL through Mesa a run through the book
// left some 70 MB free in the arenas. Fixing the threshold keeps those blocks mapped on their
// own, given back as they go. Called first in main() like the arena limit; does nothing with
// another allocator, or when the environment sets the threshold.
void fixAllocatorMmapThreshold(int bytes);
constexpr int kAllocatorMmapThreshold = 256 * 1024;

// The arenas the allocator has made so far (malloc_info's heaps), or -1 when it does not say.
int allocatorArenaCount();

} // namespace sq
