#include "features/quran_audio/player/tafsir_now_playing.h"

#include "core/registry/service_registry.h"
#include "core/stand_ins/audio_controllers.h"
#include "features/quran_audio/playlists/queue_item_labels.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

std::optional<PlayerTafsirNowPlaying> tafsirNowPlaying(const QuranAudioPlaybackState& state,
                                                       const TafsirNowPlayingFacts& facts)
{
    if (!facts.controllerPresent || !state.surahNumber || !isTafsirVoiceId(state.voiceId))
        return std::nullopt;
    PlayerTafsirNowPlaying now;
    now.voiceId = state.voiceId;
    now.voiceName = (facts.voiceName ? facts.voiceName(state.voiceId) : std::nullopt).value_or(state.voiceId);
    if (facts.heardGroup) {
        now.firstAyah = facts.heardGroup->first;
        now.lastAyah = facts.heardGroup->second;
    }
    return now;
}

std::optional<PlayerTafsirNowPlaying> tafsirNowPlaying(const QuranAudioPlaybackState& state)
{
    ServiceRegistry& registry = ServiceRegistry::global();
    TafsirNowPlayingFacts facts;
    facts.controllerPresent = registry.isRegistered<TafsirAudioController>();
    if (!facts.controllerPresent || !isTafsirVoiceId(state.voiceId))
        return std::nullopt;
    facts.voiceName = [](const QString& id) -> std::optional<QString> {
        auto* provider = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>();
        const std::optional<Recitation> voice = provider ? provider->recitationOrNull(id) : std::nullopt;
        return voice && voice->arabicName && !voice->arabicName->isEmpty() ? voice->arabicName : std::nullopt;
    };
    return tafsirNowPlaying(state, facts);
}

} // namespace sq
