/*
 * Picks the playback service for the playlist code: a test's override while one is installed, else
 * whatever the registry holds at the time of the call.
 */
#include "features/quran_audio/playlists/playlist_services.h"

#include "core/registry/service_registry.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPointer>

namespace sq {

namespace {
QPointer<QuranAudioService>& playlistServiceOverride()
{
    static QPointer<QuranAudioService> service;
    return service;
}
// Kept apart from the pointer because a QPointer turns null when its service is destroyed. The
// override then still answers null instead of slipping back to the registry.
bool& playlistServiceOverridden()
{
    static bool overridden = false;
    return overridden;
}
} // namespace

QuranAudioService* playlistAudioService()
{
    if (playlistServiceOverridden())
        return playlistServiceOverride().data();
    return ServiceRegistry::global().tryFind<QuranAudioService>();
}

void setPlaylistAudioServiceForTesting(QuranAudioService* service)
{
    playlistServiceOverride() = service;
    playlistServiceOverridden() = service != nullptr;
}

} // namespace sq
