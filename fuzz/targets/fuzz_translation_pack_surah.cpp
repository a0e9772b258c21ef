// A downloaded translation pack's surah file: Brotli within its cap, then the strict pairs.

#include "fuzz/targets/fuzz_support.h"

#include "core/platform/error.h"
#include "data/study/translation_pack_surah.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    try {
        (void)sq::parseTranslationPackSurah(sq::fuzz::bytesOf(data, size));
    } catch (const sq::Error&) {
    }
    return 0;
}
