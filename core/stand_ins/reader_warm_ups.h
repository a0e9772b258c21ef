#pragma once

// Stand-ins for the warm-ups that start-up runs after the first frame: the printed-ayah
// source, the index openings and the note images. The reader overlay, index and notes work
// replaces this file.

#include <QtCore/QFuture>

namespace sq {

class PrintedAyahSource
{
public:
    PrintedAyahSource() = delete;
    // Loads page 1's ayahs, the word asset, the baselines and the ink workers; ignores failures.
    static QFuture<void> warmUp();
};

// Resolves and caches each thumun's opening for the index screen.
QFuture<void> warmFahrasOpenings();

class NoteImages
{
public:
    static NoteImages& shared();
    // Once per process: downloads the images the study notes refer to; ignores failures.
    QFuture<void> prefetchAll();
};

} // namespace sq
