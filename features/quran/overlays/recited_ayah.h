#pragma once

// The recited ayah as every view of the text washes it: the ayah under the play head while
// something is loaded, paused or playing (not while idle or failed), and the alphas of its
// wash (fainter while a word frame shows the recited word, brighter while playing).

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <optional>

namespace sq {

struct RecitedAyah
{
    int surah = 0;
    int ayah = 0;
    bool playing = false;
    bool operator==(const RecitedAyah&) const = default;
};

std::optional<RecitedAyah> recitedAyahOf(const QuranAudioPlaybackState& state);

// The wash is base + fade × peak.
struct RecitedWashAlphas
{
    double base = 0;
    double peak = 0;
    static RecitedWashAlphas of(bool wordFrameActive, bool playing);
};

} // namespace sq
