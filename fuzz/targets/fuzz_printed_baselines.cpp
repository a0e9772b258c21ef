// libFuzzer target: the printed baselines table's decode and placesFor over any bytes.
#include "features/quran/printed/fuzz/printed_baselines_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sq::fuzzPrintedBaselines(data, size);
    return 0;
}
