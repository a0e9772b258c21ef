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

bool RegistryListeningDownloads::present() const
{
    return ServiceRegistry::global().tryFind<QuranAudioDownloadController>() != nullptr;
}

std::optional<PlayerSurahDownload> RegistryListeningDownloads::stateFor(int) const
{
    return std::nullopt;
}

std::optional<PlayerRecitation> RegistryListeningDownloads::recitationOf(const QString& id) const
{
    if (!present())
        return std::nullopt;
    auto* provider = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>();
    if (!provider)
        return std::nullopt;
    const std::optional<Recitation> r = provider->recitationOrNull(id);
    if (!r)
        return std::nullopt;
    return PlayerRecitation{r->id, r->arabicName.value_or(QString()), r->riwayah};
}

std::optional<PlayerRecitation> RegistryListeningDownloads::selectedRecitation() const
{
    auto* service = ServiceRegistry::global().tryFind<QuranAudioService>();
    return service ? recitationOf(service->voiceId()) : std::nullopt;
}

} // namespace sq
