/*
 * Decides whether the current playback is a tafsir voice and, if so, describes it for the players.
 * The one-argument overload gathers the facts from the registered controller and hands them to the
 * other, which holds the rules and needs no registry.
 */
#include "features/quran_audio/player/tafsir_now_playing.h"

#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/quran_audio/playlists/queue_item_labels.h"

namespace sq {

std::optional<PlayerTafsirNowPlaying> playerTafsirNowPlaying(const QuranAudioPlaybackState& state,
                                                             const TafsirNowPlayingFacts& facts)
{
    if (!facts.controllerPresent || !state.surahNumber || !isTafsirVoiceId(state.voiceId))
        return std::nullopt;
    PlayerTafsirNowPlaying now;
    now.voiceId = state.voiceId;
    // The name lookup is optional, and calling an empty std::function would throw, so it is tested
    // first. With no lookup or no name found, the voice id is shown.
    now.voiceName = (facts.voiceName ? facts.voiceName(state.voiceId) : std::nullopt).value_or(state.voiceId);
    if (facts.heardGroup) {
        now.firstAyah = facts.heardGroup->first;
        now.lastAyah = facts.heardGroup->second;
    }
    return now;
}

std::optional<PlayerTafsirNowPlaying> playerTafsirNowPlaying(const QuranAudioPlaybackState& state)
{
    TafsirAudioController* controller = tafsirAudioController();
    TafsirNowPlayingFacts facts;
    facts.controllerPresent = controller != nullptr;
    if (!controller || !isTafsirVoiceId(state.voiceId))
        return std::nullopt;
    facts.voiceName = [controller](const QString& id) -> std::optional<QString> {
        const std::optional<TafsirVoice> voice = controller->audio().voice(id);
        // An empty catalogue name counts as none, so the fallback to the id applies instead of a
        // blank caption.
        return voice && !voice->name.isEmpty() ? std::optional<QString>(voice->name) : std::nullopt;
    };
    const std::optional<TafsirNowPlaying> now = controller->audio().nowPlaying(state);
    // The passage is passed on only when both ends are known; with just one of them, both ayah
    // fields stay unset.
    if (now && now->fromAyah && now->toAyah)
        facts.heardGroup = std::pair<int, int>(*now->fromAyah, *now->toAyah);
    return playerTafsirNowPlaying(state, facts);
}

} // namespace sq
