#pragma once

// What tafsir audio plays now, as the players show it: present whenever a tafsir controller
// is registered, the engine's voice is a tafsir voice and a surah is set, whatever the status.
// The ayah group heard comes from the tafsir controller (none while it keeps no groups).

#include "features/quran_audio/player/player_presentation.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <functional>
#include <optional>

namespace sq {

struct TafsirNowPlayingFacts
{
    bool controllerPresent = false;
    // The voice's Arabic name (none: the id stands for it).
    std::function<std::optional<QString>(const QString& voiceId)> voiceName;
    // The first and last ayah of the group heard, when known.
    std::optional<std::pair<int, int>> heardGroup;
};

std::optional<PlayerTafsirNowPlaying> tafsirNowPlaying(const QuranAudioPlaybackState& state,
                                                       const TafsirNowPlayingFacts& facts);
// Over the registry: the tafsir controller and the source provider's voices.
std::optional<PlayerTafsirNowPlaying> tafsirNowPlaying(const QuranAudioPlaybackState& state);

} // namespace sq
