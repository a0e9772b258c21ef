// The ayah-region asset read into its map from the text, beside the same map read through a
// parsed tree of the text (the anchor, in the same run), and the tree parse alone. Each read
// starts from the gzip bytes; the assets come from SQ_ASSET_DIR, else the build's sample folder.
//   build/bench/mushaf_geometry/bench_ayah_regions_read

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/json/json_asset.h"
#include "core/json/json_value.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <benchmark/benchmark.h>

#include <QtCore/QFile>

namespace {

using namespace sq;

const QString kAsset = QStringLiteral("assets/data/mushaf_libya_ayah_regions.json.gz");

const QByteArray& assetBytes()
{
    static const QByteArray bytes = [] {
        QFile file(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR) + u'/' + kAsset);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

void BM_ReadFromText(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, !assetBytes().isEmpty()))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseLibyanMushafMap(assetBytes()));
}
BENCHMARK(BM_ReadFromText)->Unit(benchmark::kMillisecond);

void BM_ReadThroughTree(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, !assetBytes().isEmpty()))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(LibyanMushafMap::fromJson(JsonAsset::decode(kAsset, assetBytes())));
}
BENCHMARK(BM_ReadThroughTree)->Unit(benchmark::kMillisecond);

// Inflating and parsing the tree, without the map.
void BM_ParseTree(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, !assetBytes().isEmpty()))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonAsset::decode(kAsset, assetBytes()));
}
BENCHMARK(BM_ParseTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ReadFromText", "BM_ReadThroughTree");
    reporter.printRatio("BM_ParseTree", "BM_ReadThroughTree");
    benchmark::Shutdown();
    return 0;
}
