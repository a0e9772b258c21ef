// Ink maps over every sample page: the payload build per page (with its median and slowest
// page), the payload's conversion to a map, and the whole book through the worker pool with
// 1, 2 and 4 workers; each set beside the page-art compile of the same pages, run in the same
// process, as the anchor.
//   build/bench/mushaf_ink/bench_ink_maps [--benchmark_filter=...]
// The pages come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/per_page.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_ink/mushaf_ink_workers.h"
#include "packages/mushaf_share/ink_builder.h"
#include "packages/mushaf_share/page_compile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace sq;

namespace {

struct Page
{
    MushafInkRequest request;
    MushafInkPayload payload;
};

std::vector<Page>& pages()
{
    static std::vector<Page> all = [] {
        std::vector<Page> loaded;
        QFile regionsFile(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR) + QStringLiteral("/assets/data/mushaf_libya_ayah_regions.json.gz"));
        if (!regionsFile.open(QIODevice::ReadOnly))
            return loaded;
        const LibyanMushafMap geometry = parseLibyanMushafMap(regionsFile.readAll());
        for (int p = 1; p <= 602; ++p) {
            QFile file(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR) + u'/' + MushafInkRepository::assetFor(p));
            if (!file.open(QIODevice::ReadOnly))
                break;
            const MushafInkRuns runs = MushafInkRepository::inkRunsFor(p, geometry.ayahsOnPage(p));
            Page page;
            page.request = {p, file.readAll(), runs.regions, runs.ayahKeys};
            page.payload = buildInkPayload(page.request).value_or(MushafInkPayload{});
            loaded.push_back(std::move(page));
        }
        return loaded;
    }();
    return all;
}

bool havePages(benchmark::State& state)
{
    return bench::requireSamplePages(state, !pages().empty());
}

// Runs work(page) once per iteration over the pages in turn, and reports the median and the
// slowest page beside the mean.
template <class Work>
void perPage(benchmark::State& state, Work work)
{
    if (!havePages(state))
        return;
    bench::timePerPage(state, pages(), work);
}

// The anchor: the page-art compile of the same page.
void BM_CompileMushafPage(benchmark::State& state)
{
    perPage(state, [](const Page& page) { return compileMushafPage(page.request.bytes, QString()); });
}

void BM_BuildInkPayload(benchmark::State& state)
{
    perPage(state, [](const Page& page) { return buildInkPayload(page.request); });
}

void BM_ToMap(benchmark::State& state)
{
    if (!havePages(state))
        return;
    size_t i = 0;
    for (auto _ : state) {
        MushafInkMapPtr map = pages()[i++ % pages().size()].payload.toMap();
        benchmark::DoNotOptimize(map);
    }
}

// The anchor of the whole book: every page compiled in turn on one thread.
void BM_CompileWholeBook(benchmark::State& state)
{
    if (!havePages(state))
        return;
    for (auto _ : state)
        for (const Page& page : pages()) {
            QByteArray stream = compileMushafPage(page.request.bytes, QString());
            benchmark::DoNotOptimize(stream);
        }
}

// Every page queued at once on a fresh pool; the time runs until the last payload is back on
// this (the interface) thread.
void BM_WholeBookThroughPool(benchmark::State& state)
{
    if (!havePages(state))
        return;
    const int workers = int(state.range(0));
    for (auto _ : state) {
        MushafInkWorkers pool(workers);
        int done = 0;
        std::vector<QFuture<MushafInkWorkers::Payload>> futures;
        for (const Page& page : pages())
            futures.push_back(pool.build(page.request, page.request.page, true));
        while (done < int(futures.size())) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            done = int(std::count_if(futures.begin(), futures.end(), [](const auto& f) { return f.isFinished(); }));
        }
        // Replies reach the pool through its own watchers: let the last ones land.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(futures.back());
    }
}

} // namespace

BENCHMARK(BM_CompileMushafPage)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_BuildInkPayload)->Unit(benchmark::kMillisecond)->Iterations(602);
// One unit for all: the ratios compare the reported times as they stand.
BENCHMARK(BM_ToMap)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_CompileWholeBook)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WholeBookThroughPool)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_BuildInkPayload/iterations:602", "BM_CompileMushafPage/iterations:602");
    reporter.printRatio("BM_ToMap/iterations:602", "BM_CompileMushafPage/iterations:602");
    for (const char* run : {"BM_WholeBookThroughPool/1/iterations:1/real_time",
                            "BM_WholeBookThroughPool/2/iterations:1/real_time",
                            "BM_WholeBookThroughPool/4/iterations:1/real_time"})
        reporter.printRatio(run, "BM_CompileWholeBook/iterations:1/real_time");
    benchmark::Shutdown();
    return 0;
}
