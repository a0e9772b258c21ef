/*
 * Connects the listening views to the services in the global registry and reduces what they return
 * to the small structs the player reads. Services are looked up on each call, so a view may ask
 * before a service exists and gets null or nothing. The downloads side also remembers which
 * controller it is connected to: its queries go through controller(), which moves the signal
 * connections when the registry returns a different one. Changes are therefore announced only
 * after a first query has found a controller.
 */
#include "features/quran_audio/player/listening_services.h"

#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

QuranAudioService* RegistryListeningEngine::engine() const
{
    return ServiceRegistry::global().tryFind<QuranAudioService>();
}

const SettingsController* RegistryListeningEngine::settings() const
{
    return ServiceRegistry::global().tryFind<SettingsController>();
}

PlayerSurahDownload playerSurahDownloadOf(const SurahDownloadState& state)
{
    PlayerSurahDownload d;
    // Verifying the file and fetching the timings count as downloading too. A surah can thus be
    // downloading and have audioDownloaded set at once, and presentPlayer disables play for as
    // long as this flag holds.
    d.downloading = state.status == SurahDownloadStatus::downloading || state.status == SurahDownloadStatus::verifying
        || state.timingStatus == TimingDownloadStatus::downloading;
    d.progress = state.progress;
    d.cacheValid = state.cacheHealth == QuranAudioCacheHealth::valid;
    d.brokenLocalAudio = state.hasBrokenLocalAudio();
    d.updateAvailable = state.updateAvailable;
    d.audioDownloaded = state.status == SurahDownloadStatus::downloaded;
    d.canPlayAyah = state.canPlayAyah();
    return d;
}

// Returns the registered controller and, as a side effect, keeps the change signals attached to
// it. It is const because the const queries call it, hence the mutable members.
QuranAudioDownloadController* RegistryListeningDownloads::controller() const
{
    auto* found = ServiceRegistry::global().tryFind<QuranAudioDownloadController>();
    // m_followed is a QPointer and reads as null once its controller is destroyed, so a new
    // controller at the same address is still seen as a different one.
    if (found != m_followed) {
        // The former controller may still be alive; left connected, it would go on triggering
        // changed().
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            disconnect(c);
        m_connections.clear();
        m_followed = found;
        if (found) {
            // The signal is not const, so emitting it from this const method needs the cast.
            auto* self = const_cast<RegistryListeningDownloads*>(this);
            const auto tell = [self] { emit self->changed(); };
            m_connections << connect(found, &QuranAudioDownloadController::surahStatesChanged, self, tell)
                          << connect(found, &QuranAudioDownloadController::selectedReciterIdChanged, self, tell)
                          << connect(found, &QuranAudioDownloadController::recitationsChanged, self, tell);
        }
    }
    return found;
}

bool RegistryListeningDownloads::present() const
{
    return controller() != nullptr;
}

std::optional<PlayerSurahDownload> RegistryListeningDownloads::stateFor(int surah) const
{
    QuranAudioDownloadController* c = controller();
    // The Quran has 114 surahs; a number outside 1 to 114 gets no state and does not reach the
    // controller.
    if (!c || surah < 1 || surah > 114)
        return std::nullopt;
    return playerSurahDownloadOf(c->stateFor(surah));
}

std::optional<PlayerRecitation> RegistryListeningDownloads::recitationOf(const QString& id) const
{
    QuranAudioDownloadController* c = controller();
    if (!c)
        return std::nullopt;
    // The provider knows tafsir voices too; the controller's offered voices otherwise.
    std::optional<Recitation> r;
    if (auto* provider = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>())
        r = provider->recitationOrNull(id);
    // The condition on r skips the loop when the provider has answered and ends it at the first
    // match, so the provider's entry wins over the controller's.
    for (qsizetype i = 0; !r && i < c->recitations().size(); ++i) {
        if (c->recitations().at(i).id == id)
            r = c->recitations().at(i);
    }
    if (!r)
        return std::nullopt;
    // A missing name or image becomes an empty string. presentPlayer tests for an empty name and
    // then uses a general word or the id.
    return PlayerRecitation{r->id, r->arabicName.value_or(QString()), r->riwayah, r->imageUrl.value_or(QString())};
}

std::optional<PlayerRecitation> RegistryListeningDownloads::selectedRecitation() const
{
    QuranAudioDownloadController* c = controller();
    return c ? recitationOf(c->selectedReciterId()) : std::nullopt;
}

} // namespace sq
