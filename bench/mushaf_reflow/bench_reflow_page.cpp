// The reflow page build over every sample page (with its median and slowest page), beside the
// ink payload build of the same pages in the same run, the ink map every printed page needs;
// and the layout of one page's units and of the whole of Al-Baqarah at reflow zoom 1.6 and 3.0,
// beside a frame of 16.7 ms (the reader lays out every loaded surah again on a zoom change).
//   build/bench/mushaf_reflow/bench_reflow_page [--benchmark_filter=...]
// The pages come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/per_page.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "packages/mushaf_reflow/reflow_layout.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_reflow/tests/reflow_sample_pages.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace sq;

namespace {

struct Page
{
    ReflowPageRequest reflow;
    MushafInkRequest ink;
};

std::vector<Page>& pages()
{
    static std::vector<Page> all = [] {
        std::vector<Page> loaded;
        const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
        const std::optional<testing::ReflowSamplePages> samples = testing::ReflowSamplePages::open(root);
        QFile regionsFile(root + QStringLiteral("/assets/data/mushaf_libya_ayah_regions.json.gz"));
        if (!samples || !regionsFile.open(QIODevice::ReadOnly))
            return loaded;
        const LibyanMushafMap geometry = parseLibyanMushafMap(regionsFile.readAll());
        for (int p = 1; p <= testing::ReflowSamplePages::kPages; ++p) {
            Page page;
            page.reflow = samples->request(p);
            const MushafInkRuns runs = MushafInkRepository::inkRunsFor(p, geometry.ayahsOnPage(p));
            page.ink = {p, page.reflow.svg, runs.regions, runs.ayahKeys};
            loaded.push_back(std::move(page));
        }
        return loaded;
    }();
    return all;
}

template <class Work>
void perPage(benchmark::State& state, Work work)
{
    if (!bench::requireSamplePages(state, !pages().empty()))
        return;
    bench::timePerPage(state, pages(), work);
}

// The anchor: the ink payload of the same page.
void BM_BuildInkPayload(benchmark::State& state)
{
    perPage(state, [](const Page& page) { return buildInkPayload(page.ink); });
}

void BM_BuildReflowPage(benchmark::State& state)
{
    perPage(state, [](const Page& page) { return buildReflowPage(page.reflow); });
}

// Al-Baqarah's sequence (pages 1 to 49, a part every fourth page from page 6) and that of
// one of its pages alone.
struct Sequences
{
    QList<ReflowItem> surah;
    QList<ReflowItem> page;
};

const Sequences& baqarah()
{
    static const Sequences sequences = [] {
        Sequences out;
        const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
        const std::optional<testing::ReflowSamplePages> samples = testing::ReflowSamplePages::open(root);
        if (!samples)
            return out;
        const auto [numbers, parts] = samples->pagesOfSurah(2);
        QList<ReflowPageGeomPtr> built;
        for (int p : numbers)
            built.append(buildReflowPage(samples->request(p)));
        out.surah = reflowSequence(2, built, parts);
        out.page = reflowSequence(2, {buildReflowPage(samples->request(10))}, {});
        return out;
    }();
    return sequences;
}

void layOut(benchmark::State& state, const QList<ReflowItem>& items)
{
    if (!bench::requireSamplePages(state, !items.isEmpty()))
        return;
    const ReflowLayoutParams params = ReflowLayoutParams::forZoom(double(state.range(0)) / 10);
    size_t rows = 0;
    for (auto _ : state) {
        const QList<ReflowRow> laid = layoutReflow(items, params);
        rows = size_t(laid.size());
        benchmark::DoNotOptimize(laid);
    }
    state.counters["rows"] = double(rows);
    state.counters["items"] = double(items.size());
}

void BM_LayoutOnePage(benchmark::State& state)
{
    layOut(state, baqarah().page);
}

void BM_LayoutAlBaqarah(benchmark::State& state)
{
    layOut(state, baqarah().surah);
}

} // namespace

BENCHMARK(BM_BuildInkPayload)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_BuildReflowPage)->Unit(benchmark::kMillisecond)->Iterations(602);
// The argument is ten times the zoom.
BENCHMARK(BM_LayoutOnePage)->Unit(benchmark::kMillisecond)->Arg(16)->Arg(30);
BENCHMARK(BM_LayoutAlBaqarah)->Unit(benchmark::kMillisecond)->Arg(16)->Arg(30);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_BuildReflowPage/iterations:602", "BM_BuildInkPayload/iterations:602");
    // The layouts report in milliseconds.
    for (const char* run : {"BM_LayoutOnePage/16", "BM_LayoutOnePage/30", "BM_LayoutAlBaqarah/16", "BM_LayoutAlBaqarah/30"})
        if (const auto found = reporter.realTimes.find(run); found != reporter.realTimes.end())
            std::printf("%s: %.3f ms, %.3f of a 16.7 ms frame\n", run, found->second, found->second / 16.7);
    benchmark::Shutdown();
    return 0;
}
