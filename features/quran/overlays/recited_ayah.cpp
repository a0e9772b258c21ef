/*
 * Reduces the playback state to the ayah to wash, and picks the wash's alphas.
 */
#include "features/quran/overlays/recited_ayah.h"

namespace sq {

std::optional<RecitedAyah> recitedAyahOf(const QuranAudioPlaybackState& state)
{
    if (!state.surahNumber || !state.ayahNumber || state.status == QuranPlaybackStatus::idle
        || state.status == QuranPlaybackStatus::error)
        return std::nullopt;
    return RecitedAyah{*state.surahNumber, *state.ayahNumber, state.status == QuranPlaybackStatus::playing};
}

RecitedWashAlphas RecitedWashAlphas::of(bool wordFrameActive, bool playing)
{
    // While playing, a fade from 0 to 1 takes the wash from 0.07 to 0.14 here, and from 0.12 to
    // 0.3 without a word frame.
    if (wordFrameActive)
        return {0.07, playing ? 0.07 : 0.03};
    return {0.12, playing ? 0.18 : 0.1};
}

} // namespace sq
