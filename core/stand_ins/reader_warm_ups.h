#pragma once

// Stand-in for a warm-up that start-up runs after the first frame: the note images. The notes
// work replaces this file.

#include <QtCore/QFuture>

namespace sq {

class NoteImages
{
public:
    static NoteImages& shared();
    // Once per process: downloads the images the study notes refer to; ignores failures.
    QFuture<void> prefetchAll();
};

} // namespace sq
