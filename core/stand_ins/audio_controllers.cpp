#include "core/stand_ins/audio_controllers.h"

namespace sq {

TafsirAudioController::TafsirAudioController(QuranAudioService& playback)
    : m_playback(playback)
{
}

} // namespace sq
