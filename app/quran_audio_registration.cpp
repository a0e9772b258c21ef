/*
 * Wires up recitation audio: each service is made, put in the registry, and the reference that put
 * returns is handed to the next constructor. Three factories assemble the parts that need several
 * arguments, and registerQuranAudioServices calls them between its own registrations. The client
 * of QuranAudioHttp serves the word timings, the timing chain and the downloads alike. The
 * word-timing repository is shared too: the chain asks it as a member, and the download controller
 * receives it directly.
 */
#include "app/quran_audio_registration.h"

#include "app/service_endpoints.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "packages/quran_audio/quran_audio_sources.h"
#include "packages/quran_audio/reciter_portraits.h"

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
    // Adds a member the chain owns. The raw pointer is read first, because moving the unique_ptr
    // into the member leaves the parameter null.
    auto own = [&members](std::unique_ptr<QuranAudioMetadataRepository> repository) {
        QuranAudioMetadataRepository* raw = repository.get();
        members.push_back({raw, std::move(repository)});
    };
    own(std::make_unique<FileQuranAudioMetadataRepository>(provider));
    own(std::make_unique<AssetQuranAudioMetadataRepository>(provider, QuranAudioTimingUpdates::instance()));
    own(std::make_unique<PublishedAyahTimingsRepository>(
        http, endpoints::at(endpoints::audioServer(), QStringLiteral("/timings")), kPublishedTimingsTimeoutMs));
    // The null owner marks a borrowed member, so wordTimings must outlive the chain. The place of
    // this line among the others sets its turn in the fallback order.
    members.push_back({&wordTimings, nullptr});
    own(std::make_unique<Mp3QuranTimingRepository>(
        provider, http, endpoints::at(endpoints::publicRecitationApi(), QStringLiteral("/api/v3/ayat_timing")),
        kPublicTimingsTimeoutMs));
    return std::make_unique<FallbackQuranAudioMetadataRepository>(std::move(members));
}

std::unique_ptr<QuranAudioDownloadController> makeDownloadController(LocalQuranAudioCacheStore& cache,
                                                                    QuranAudioMetadataRepository& timings,
                                                                    QuranAudioSourceProvider& provider,
                                                                    DoreWordTimingRepository& wordTimings,
                                                                    HttpClient& http)
{
    QuranAudioDownloadController::Options options;
    // The client is passed as a bare address, so its ownership stays with the caller.
    options.http = &http;
    options.publicRecitationApi = endpoints::publicRecitationApi();
    options.audioServer = endpoints::audioServer();
    return std::make_unique<QuranAudioDownloadController>(cache, timings, provider, wordTimings, std::move(options));
}

QuranAudioService& registerQuranAudioServices(ServiceRegistry& registry)
{
    // Each service is registered before anything is built over it, and every dependant is
    // built over the instance the registry holds: a type registered already keeps its first
    // instance (the new one is destroyed), so nothing may point at the new one.
    QuranAudioHttp& http = registry.put(std::make_unique<QuranAudioHttp>());
    LocalQuranAudioCacheStore& cache = registry.put(std::make_unique<LocalQuranAudioCacheStore>());
    QuranAudioSourceProvider& provider =
        registry.put(QuranAudioSourceProvider::qaloonDefaults(cache, endpoints::quranAudio()));
    DoreWordTimingRepository& wordTimings = registry.put(makeWordTimings(provider, http.client()));
    // The explicit type argument registers the chain under its interface; deduction would have
    // used the concrete fallback type instead.
    QuranAudioMetadataRepository& timings =
        registry.put<QuranAudioMetadataRepository>(makeTimingChain(provider, wordTimings, http.client()));

    // Portraits and resume point are set while this function still owns the new service. If put
    // finds one registered already, the new object is destroyed with its set-up and service refers
    // to the earlier instance. After the move made is null, so later lines use service.
    auto made = std::make_unique<QuranAudioService>(timings, provider);
    made->art().setPortraits(quranAudioPortraitsOf(ReciterPortraits::instance()));
    keepResumePointOnDevice(*made);
    QuranAudioService& service = registry.put(std::move(made));
    TafsirAudioController::Options tafsir;
    tafsir.audio.audioHost = endpoints::audioServer();
    // Nothing later is built over the two controllers, so the references put returns for them are
    // dropped.
    registry.put(std::make_unique<TafsirAudioController>(service, provider, std::move(tafsir)));
    registry.put(makeDownloadController(cache, timings, provider, wordTimings, http.client()));
    return service;
}

} // namespace sq
