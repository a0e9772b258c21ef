// The tafsir voice catalogue, as the audio service answers and "catalog.json" keeps it: every
// voice read is a safe id with addresses we fetch from, and what is written back reads the
// same.

#include "fuzz/targets/fuzz_support.h"

#include "core/net/http_client.h"
#include "features/tafsir_audio/tafsir_voice.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const std::optional<JsonValue> json = JsonValue::parse(sq::fuzz::bytesOf(data, size));
    if (!json)
        return 0;
    const std::optional<TafsirAudioCatalog> catalog = TafsirAudioCatalog::fromJson(*json);
    if (!catalog)
        return 0;
    SQ_FUZZ_CHECK(catalog->loaded == !catalog->voices.isEmpty());
    for (const TafsirVoice& voice : catalog->voices) {
        SQ_FUZZ_CHECK(isSafeTafsirVoiceId(voice.id));
        SQ_FUZZ_CHECK(isPermittedHttpUrl(QUrl(voice.server)) && isPermittedHttpUrl(QUrl(voice.timings)));
        for (int surah : {1, 57, 114}) {
            SQ_FUZZ_CHECK(isPermittedHttpUrl(voice.audioUrl(surah)));
            SQ_FUZZ_CHECK(isPermittedHttpUrl(voice.timingsUrl(surah)));
        }
        (void)voice.toRecitation();
    }
    const std::optional<TafsirAudioCatalog> again = TafsirAudioCatalog::fromJson(catalog->toJson());
    SQ_FUZZ_CHECK(again && again->voices == catalog->voices);
    return 0;
}
