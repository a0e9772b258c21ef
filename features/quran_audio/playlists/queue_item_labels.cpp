/*
 * Builds the surah and reciter labels of a queue item, falling back step by step when a source is
 * absent or has no name. The one-argument overload looks the sources up in the registry on each
 * call, so labels follow what is registered at that moment.
 */
#include "features/quran_audio/playlists/queue_item_labels.h"

#include "core/registry/service_registry.h"
#include "features/quran_audio/playlists/playlist_services.h"
#include "features/quran/controller/quran_controller.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_units.h"

using namespace Qt::StringLiterals;

namespace sq {

QueueItemLabels queueItemLabels(const QuranQueueItem& item, const QuranController* controller,
                                const QuranAudioSourceProvider* provider)
{
    const std::optional<Recitation> recitation = provider ? provider->recitationOrNull(item.reciterId) : std::nullopt;
    QString surah = controller ? controller->vocalizedSurahName(QString(), item.surah) : QString::number(item.surah);
    // A controller whose surahs are not loaded yet answers an empty name.
    if (surah.isEmpty())
        surah = quranAudioSurahName(item.surah);
    // Comes after the empty-name check, since a prefixed name would never be empty. Either sign of
    // a tafsir voice is enough, so the id still decides when no recitation is found: surah 2
    // without a controller then reads "تفسير 2".
    const bool tafsir = (recitation && recitation->isTafsir) || isTafsirVoiceId(item.reciterId);
    if (tafsir)
        surah = u"تفسير "_s + surah;
    const QString reciter = recitation && recitation->arabicName && !recitation->arabicName->isEmpty()
                                ? *recitation->arabicName
                                : item.reciterId;
    return {reciter, surah};
}

QueueItemLabels queueItemLabels(const QuranQueueItem& item)
{
    ServiceRegistry& registry = ServiceRegistry::global();
    const QuranController* controller = registry.tryFind<QuranController>();
    // Without a playback service the provider stays null, and the reciter label is the item's id.
    const QuranAudioSourceProvider* provider =
        playlistAudioService() ? registry.tryFind<QuranAudioSourceProvider>() : nullptr;
    return queueItemLabels(item, controller, provider);
}

} // namespace sq
