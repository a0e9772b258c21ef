/*
 * Works out the portrait and pixel width a reciter's artwork would need and appends them to one
 * process-wide list, which calls() exposes and clearCalls() empties.
 */
#include "features/quran_shell/stand_ins/reciter_artwork.h"

#include "core/registry/service_registry.h"
#include "features/quran_audio/reciter_artwork.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/reciter_portraits.h"


namespace sq {

namespace {

QList<ReciterArtworkPrecacheCall>& recorded()
{
    // Built on first use and shared by all callers; entries pile up until clearCalls().
    static QList<ReciterArtworkPrecacheCall> calls;
    return calls;
}

} // namespace

void ReciterArtwork::precache(QQuickItem* /*context*/, const QString& reciterId, double logicalSize)
{
    try {
        // Stays empty when there is no provider, the reciter is unknown or the recitation has no
        // image; resolve() then works from the id alone, and the call is still recorded.
        QString imageUrl;
        if (auto* provider = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>()) {
            if (const std::optional<Recitation> r = provider->recitationOrNull(reciterId))
                imageUrl = r->imageUrl.value_or(QString());
        }
        const ReciterPortraitSource source = ReciterPortraits::instance().resolve(reciterId, imageUrl);
        const int pixelWidth = reciterArtworkPixelWidth(logicalSize);
        recorded() << ReciterArtworkPrecacheCall{reciterId, logicalSize, pixelWidth,
                                                 reciterArtworkProvider(source, pixelWidth).value_or(QUrl())};
    } catch (...) {
        // A precache is a hint: whatever fails is ignored.
    }
}

const QList<ReciterArtworkPrecacheCall>& ReciterArtwork::calls()
{
    // A reference to the live list, not a snapshot: later calls show up in it and clearCalls()
    // empties it.
    return recorded();
}

void ReciterArtwork::clearCalls()
{
    recorded().clear();
}

} // namespace sq
