#include "app/quran_audio_registration.h"

#include "app/service_endpoints.h"
#include "core/registry/service_registry.h"
#include "core/stand_ins/audio_controllers.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_sources.h"

namespace sq {

namespace {
constexpr int kWordTimingTimeoutMs = 20000;
constexpr int kPublishedTimingsTimeoutMs = 15000;
constexpr int kPublicTimingsTimeoutMs = 20000;
} // namespace

std::unique_ptr<DoreWordTimingRepository> makeWordTimings(QuranAudioSourceProvider& provider, HttpClient& http)
{
    return std::make_unique<DoreWordTimingRepository>(
        provider, http, endpoints::at(endpoints::wordTimingServer(), QStringLiteral("/timing-data-dore")),
        kWordTimingTimeoutMs);
}

std::unique_ptr<FallbackQuranAudioMetadataRepository> makeTimingChain(QuranAudioSourceProvider& provider,
                                                                      DoreWordTimingRepository& wordTimings,
                                                                      HttpClient& http)
{
    std::vector<FallbackQuranAudioMetadataRepository::Member> members;
    auto own = [&members](std::unique_ptr<QuranAudioMetadataRepository> repository) {
        QuranAudioMetadataRepository* raw = repository.get();
        members.push_back({raw, std::move(repository)});
    };
    own(std::make_unique<FileQuranAudioMetadataRepository>(provider));
    own(std::make_unique<AssetQuranAudioMetadataRepository>(provider, QuranAudioTimingUpdates::instance()));
    own(std::make_unique<PublishedAyahTimingsRepository>(
        http, endpoints::at(endpoints::audioServer(), QStringLiteral("/timings")), kPublishedTimingsTimeoutMs));
    members.push_back({&wordTimings, nullptr});
    own(std::make_unique<Mp3QuranTimingRepository>(
        provider, http, endpoints::at(endpoints::publicRecitationApi(), QStringLiteral("/api/v3/ayat_timing")),
        kPublicTimingsTimeoutMs));
    return std::make_unique<FallbackQuranAudioMetadataRepository>(std::move(members));
}

QuranAudioService& registerQuranAudioServices(ServiceRegistry& registry)
{
    QuranAudioHttp& http = registry.put(std::make_unique<QuranAudioHttp>());
    auto cache = std::make_unique<LocalQuranAudioCacheStore>();
    auto provider = QuranAudioSourceProvider::qaloonDefaults(*cache, endpoints::quranAudio());
    auto wordTimings = makeWordTimings(*provider, http.client());
    auto timings = makeTimingChain(*provider, *wordTimings, http.client());

    auto service = std::make_unique<QuranAudioService>(*timings, *provider);
    keepResumePointOnDevice(*service);

    LocalQuranAudioCacheStore& cacheRef = registry.put(std::move(cache));
    QuranAudioSourceProvider& providerRef = registry.put(std::move(provider));
    QuranAudioMetadataRepository& timingsRef = registry.put<QuranAudioMetadataRepository>(std::move(timings));
    DoreWordTimingRepository& wordTimingsRef = registry.put(std::move(wordTimings));
    QuranAudioService& serviceRef = registry.put(std::move(service));
    registry.put(std::make_unique<TafsirAudioController>(serviceRef));
    registry.put(std::make_unique<QuranAudioDownloadController>(cacheRef, timingsRef, providerRef, wordTimingsRef));
    return serviceRef;
}

} // namespace sq
