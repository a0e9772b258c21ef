#pragma once

// Stand-ins for the warm-ups that start-up runs after the first frame: the index openings
// and the note images. The index and notes work replaces this file.

#include <QtCore/QFuture>

namespace sq {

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
