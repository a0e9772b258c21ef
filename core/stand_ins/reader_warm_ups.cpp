/*
 * Provides one shared object whose prefetch returns an already finished future.
 */
#include "core/stand_ins/reader_warm_ups.h"

namespace sq {

NoteImages& NoteImages::shared()
{
    static NoteImages images;
    return images;
}

QFuture<void> NoteImages::prefetchAll()
{
    return QtFuture::makeReadyFuture();
}

} // namespace sq
