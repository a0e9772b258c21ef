/*
 * Answers the word card's audio calls from the services the global registry holds at that moment,
 * or from free functions of the namespace. A missing service becomes a defined result: none or
 * false for most queries, a ready empty value for alignment, a failed future for the engine
 * commands, and an exception from wordTimingSlug. Callers get their instance from shared, which
 * prefers the one set by installForTesting.
 */
#include "features/quran/reader/leaf_word_audio.h"

#include "core/async/co_future.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/player/saved_settings_playback.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

namespace {

QuranAudioService* player()
{
    return ServiceRegistry::global().tryFind<QuranAudioService>();
}

// A failed future rather than a throw, so a missing engine reaches the caller the same way as any
// other playback failure.
QFuture<void> noPlayer()
{
    return failedFuture(QuranAudioException(QStringLiteral("no recitation player")));
}

// Not owned: installForTesting stores the bare pointer and deletes nothing.
LeafWordAudio* g_installed = nullptr;

} // namespace

bool RegistryWordAudio::hasPlayer() const
{
    return player() != nullptr;
}

std::optional<QString> RegistryWordAudio::readerReciterId() const
{
    const auto* downloads = ServiceRegistry::global().tryFind<QuranAudioDownloadController>();
    // An empty id counts as no choice, so a caller gets either none or an id with text in it.
    if (!downloads || downloads->selectedReciterId().isEmpty())
        return std::nullopt;
    return downloads->selectedReciterId();
}

bool RegistryWordAudio::hasWordTimings() const
{
    return ServiceRegistry::global().isRegistered<DoreWordTimingRepository>();
}

std::optional<QString> RegistryWordAudio::wordTimingSlug(const QString& reciterId) const
{
    const auto* sources = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>();
    if (!sources)
        throw QuranAudioException(QStringLiteral("no recitation sources"));
    return sources->getRecitation(reciterId).wordTimingSlug;
}

bool RegistryWordAudio::hasWordTimingFor(const QString& slug, int surah) const
{
    // The sq:: prefix picks the free function; without it the name would find this member, which
    // would call itself.
    return sq::hasWordTimingFor(slug, surah);
}

QFuture<std::optional<DoreSurahAlignment>> RegistryWordAudio::alignment(const QString& reciterId, int surah)
{
    auto* timings = ServiceRegistry::global().tryFind<DoreWordTimingRepository>();
    if (!timings)
        return QtFuture::makeReadyFuture(std::optional<DoreSurahAlignment>());
    return timings->getAlignment(reciterId, surah);
}

QFuture<void> RegistryWordAudio::setReciter(const QString& id)
{
    QuranAudioService* p = player();
    return p ? p->setReciter(id) : noPlayer();
}

QFuture<void> RegistryWordAudio::playWord(int surah, int ayah, AudioDuration start, AudioDuration end,
                                          QuranRepeatGap gap, int times)
{
    QuranAudioService* p = player();
    return p ? p->playWord(surah, ayah, start, end, gap, times) : noPlayer();
}

QFuture<void> RegistryWordAudio::playFromAyah(int surah, int ayah, int eachAyah, QuranRepeatGap gap,
                                              AudioDuration startAt)
{
    QuranAudioService* p = player();
    return p ? p->playFromAyah(surah, ayah, eachAyah, gap, startAt) : noPlayer();
}

int RegistryWordAudio::savedEachAyahRepeat() const
{
    return sq::savedEachAyahRepeat();
}

QuranRepeatGap RegistryWordAudio::savedAyahRepeatGap() const
{
    return sq::savedAyahRepeatGap();
}

LeafWordAudio& RegistryWordAudio::shared()
{
    // Built on the first call and kept. A reference handed out earlier does not follow a later
    // installForTesting.
    static RegistryWordAudio audio;
    return g_installed ? *g_installed : audio;
}

void RegistryWordAudio::installForTesting(LeafWordAudio* audio)
{
    g_installed = audio;
}

} // namespace sq
