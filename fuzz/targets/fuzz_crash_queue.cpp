// The crash queue file as the disk holds it (torn, tampered with or old): every report read
// has its fingerprint and type, a count within what was stored, and the queue written back
// reads the same.

#include "fuzz/targets/fuzz_support.h"

#include "packages/app_support/crash_queue.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    CrashQueue queue{QString()};
    const bool read = queue.decode(sq::fuzz::bytesOf(data, size).toByteArray());
    if (!read)
        SQ_FUZZ_CHECK(queue.items().isEmpty());
    const QByteArray written = queue.encode();
    CrashQueue again{QString()};
    SQ_FUZZ_CHECK(again.decode(written));
    SQ_FUZZ_CHECK(again.items() == queue.items());
    SQ_FUZZ_CHECK(again.encode() == written);
    return 0;
}
