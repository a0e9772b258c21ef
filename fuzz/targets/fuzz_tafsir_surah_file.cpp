// One surah file of a per-surah book or a downloaded pack: the input as the compressed file
// (inflated within its caps) and as the JSON text itself, decoded or refused with its own
// error.

#include "fuzz/targets/fuzz_support.h"

#include "data/library_packs/library_surah_file.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArray input = sq::fuzz::bytesOf(data, size).toByteArray();
    for (const bool compressed : {true, false}) {
        try {
            const QList<LibrarySurahEntry> entries = compressed ? LibrarySurahFile::decode(input) : LibrarySurahFile::parse(input);
            SQ_FUZZ_CHECK(compressed || entries.size() <= input.size());
        } catch (const LibrarySurahFileError&) {
        }
    }
    return 0;
}
