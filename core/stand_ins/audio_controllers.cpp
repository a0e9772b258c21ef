#include "core/stand_ins/audio_controllers.h"

namespace sq {

QuranAudioDownloadController::QuranAudioDownloadController(LocalQuranAudioCacheStore&, QuranAudioMetadataRepository&,
                                                           QuranAudioSourceProvider&, DoreWordTimingRepository&)
{
}

TafsirAudioController::TafsirAudioController(QuranAudioService& playback)
    : m_playback(playback)
{
}

} // namespace sq
