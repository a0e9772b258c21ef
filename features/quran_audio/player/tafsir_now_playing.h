#pragma once

// What tafsir audio plays now, as the players show it: present whenever a tafsir controller
// is registered, the engine's voice is a tafsir voice and a surah is set, whatever the status.
// The voice's name and the passage heard come from the tafsir audio service (no passage while
// the surah's timings are not in memory).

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

std::optional<PlayerTafsirNowPlaying> playerTafsirNowPlaying(const QuranAudioPlaybackState& state,
                                                             const TafsirNowPlayingFacts& facts);
// Over the registered tafsir controller: its catalogue's names and what it says is heard.
std::optional<PlayerTafsirNowPlaying> playerTafsirNowPlaying(const QuranAudioPlaybackState& state);

} // namespace sq
