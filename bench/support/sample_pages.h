#pragma once

// The sample pages a benchmark reads: where they are, and the skip when they are missing.

#include <QtCore/QString>

#include <benchmark/benchmark.h>

namespace sq::bench {

// SQ_ASSET_DIR, else the build's own sample asset folder.
inline QString sampleAssetRoot(const char* buildDefault)
{
    const QString root = qEnvironmentVariable("SQ_ASSET_DIR");
    return root.isEmpty() ? QString::fromUtf8(buildDefault) : root;
}

// Marks the benchmark skipped, saying how to get the pages, unless they are there.
inline bool requireSamplePages(benchmark::State& state, bool present)
{
    if (!present)
        state.SkipWithError("no sample pages: build the sample assets or set SQ_ASSET_DIR");
    return present;
}

} // namespace sq::bench
