// The timing documents: the strict decoder within its cap, then every reader of a decoded
// document (per-surah, compact, the public answer, word alignments) and the index of revisions.

#include "fuzz/targets/fuzz_support.h"

#include "core/json/json_value.h"
#include "packages/quran_audio/ayah_timing.h"
#include "packages/quran_audio/quran_audio_timing_updates.h"
#include "packages/quran_audio/word_timing.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView input = sq::fuzz::bytesOf(data, size);
    const QString reciter = QStringLiteral("fuzz");
    try {
        (void)QuranAudioTimingUpdates::parseIndexRevisions(input);
    } catch (const sq::Error&) {
    }
    (void)QuranAudioTimingUpdates::checksOut(input, reciter, QStringLiteral("1"));
    JsonValue document;
    try {
        document = decodeTimingJson(input, QStringLiteral("fuzz"), 1 << 20);
    } catch (const sq::Error&) {
        return 0;
    }
    try {
        (void)SurahAyahTimings::fromJson(document);
    } catch (const sq::Error&) {
    }
    try {
        (void)readCompactAyahTimings(document, reciter);
    } catch (const sq::Error&) {
    }
    try {
        (void)readPublicTimingAnswer(document, reciter, 2);
    } catch (const sq::Error&) {
    }
    try {
        (void)parseDoreAlignment(document);
    } catch (const sq::Error&) {
    }
    return 0;
}
