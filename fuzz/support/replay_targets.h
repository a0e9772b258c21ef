#pragma once

// The fuzz targets linked into the short pass's one program: in that build each target's
// LLVMFuzzerTestOneInput is renamed to sqFuzz_<target> (fuzz/CMakeLists.txt), and
// replay_targets.cpp, generated from the list of targets, names them all.

#include <cstddef>
#include <cstdint>

namespace sq::fuzz {

struct ReplayTarget
{
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

// Null for a name that is not a target.
const ReplayTarget* replayTarget(const char* name);

} // namespace sq::fuzz
