/*
 * Turns a voice id into a provider address at the screen's pixel width and starts the decode
 * without waiting for it. The width is part of the cache key, so only a view asking for the same
 * width finds the picture.
 */
#include "features/quran_audio/portraits/reciter_artwork_precache.h"

#include "features/quran_audio/reciter_artwork.h"
#include "packages/quran_audio/reciter_portraits.h"

namespace sq {

void ReciterArtwork::precache(QQuickItem* /*context*/, const QString& reciterId, double logicalSize)
{
    try {
        const ReciterPortraitSource source = ReciterPortraits::instance().resolve(reciterId);
        if (const std::optional<QUrl> url = reciterArtworkProvider(source, reciterArtworkPixelWidth(logicalSize)))
            warmReciterArtwork(*url).onFailed([] { return false; });
    } catch (...) {
        // A precache is a hint: whatever fails is ignored.
    }
}

} // namespace sq
