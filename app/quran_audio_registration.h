#pragma once

#include <memory>

namespace sq {

class DoreWordTimingRepository;
class FallbackQuranAudioMetadataRepository;
class HttpClient;
class LocalQuranAudioCacheStore;
class QuranAudioDownloadController;
class QuranAudioMetadataRepository;
class QuranAudioService;
class QuranAudioSourceProvider;
class ServiceRegistry;

// Builds the recitation-audio services and registers them for good, each before anything is
// built over it and each built over the instances the registry holds, in this order: the
// timing sources' HTTP client (QuranAudioHttp), the cache store, the source provider, the
// word timings (as DoreWordTimingRepository), the timing chain (as
// QuranAudioMetadataRepository: file, asset, published, word timings, public interface), the
// playback service (with its resume point kept on the device), the tafsir-audio controller
// and the download controller. Returns the service.
QuranAudioService& registerQuranAudioServices(ServiceRegistry& registry);

// The parts of that wiring the root view's binding reuses for its fallback factories.
std::unique_ptr<DoreWordTimingRepository> makeWordTimings(QuranAudioSourceProvider& provider, HttpClient& http);
// Asks, in order: the downloaded files, the packaged timings, the published timings, the word
// timings (registered on their own, not owned) and the public recitation interface.
std::unique_ptr<FallbackQuranAudioMetadataRepository> makeTimingChain(QuranAudioSourceProvider& provider,
                                                                      DoreWordTimingRepository& wordTimings,
                                                                      HttpClient& http);
// The download controller over those services, with the catalogue and timing-update hosts.
std::unique_ptr<QuranAudioDownloadController> makeDownloadController(LocalQuranAudioCacheStore& cache,
                                                                    QuranAudioMetadataRepository& timings,
                                                                    QuranAudioSourceProvider& provider,
                                                                    DoreWordTimingRepository& wordTimings,
                                                                    HttpClient& http);

} // namespace sq
