#pragma once

class QQmlApplicationEngine;

namespace sq {

// A measurement of the program as a user runs it (bench/app_memory/run drives it). When
// SQ_MEMORY_PROBE names a file, the probe waits for the reader's first page, then turns
// through the whole book by leaf-turn key presses (as a reader would), and writes there, as
// JSON, the resident size at the start, every 50 pages, its peak, after a 2 s rest, after the
// memory-pressure notice and after a garbage collection of the QML engine, with a breakdown
// at each point (the page caches, the images the window shows, the items and objects alive,
// the allocator's figures and the mapped memory by kind) and the scene graph's atlas size; then
// the program exits.
// SQ_MEMORY_PROBE_SIZE ("1280x860") resizes the window first; SQ_MEMORY_PROBE_PAGES stops the
// turns at that page; SQ_MEMORY_PROBE_PAUSE_MS waits that long after each turn, as a reader
// does (the idle work in between, such as the next pages' warming, then has its time). Each
// turn is timed from the key to the first frame with the new page drawn, and the key's own
// handling on the UI thread apart. It works outside test mode,
// since what it measures is the program as shipped; a user never sets the variable.
class MemoryProbe
{
public:
    static void installFromEnvironment(QQmlApplicationEngine* engine);
};

} // namespace sq
