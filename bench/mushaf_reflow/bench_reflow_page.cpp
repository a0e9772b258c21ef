// The reflow page build over every sample page (with its median and slowest page), beside the
// ink payload build of the same pages in the same run, the ink map every printed page needs.
//   build/bench/mushaf_reflow/bench_reflow_page [--benchmark_filter=...]
// The pages come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/per_page.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_reflow/tests/reflow_sample_pages.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(BM_BuildInkPayload)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_BuildReflowPage)->Unit(benchmark::kMillisecond)->Iterations(602);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_BuildReflowPage/iterations:602", "BM_BuildInkPayload/iterations:602");
    benchmark::Shutdown();
    return 0;
}
