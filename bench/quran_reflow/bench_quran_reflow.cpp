// The reflowed text over the sample pages: one text row of page 10 (Al-Baqarah) laid out at
// reflow zoom 1.6 on a 400-pixel column, recorded into its picture and that picture replayed
// (what scrolling does), and the row painted directly; beside them, as the anchor measured in
// the same run, the band of the printed page that holds the row's first word, painted from the
// page's own picture at the page's fit-to-width size. Then the source's cold build of
// Al-Baqarah's whole sequence (49 pages on the worker pool, the word and geometry data already
// read), and Al-Baqarah opened at page 30 as the reflow view opens it: the time to its first
// rows (the part around the page) and to the whole surah spliced in, from a fresh source and
// again from one that holds the pages.
//   build/bench/quran_reflow/bench_quran_reflow [--benchmark_filter=...]
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/page_paint.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/theme/mushaf_palettes.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/reflow/reflow_painting.h"
#include "features/quran/reflow/reflow_source.h"
#include "features/quran/reflow/view/reflow_surah_loads.h"
#include "bench/support/wait_for.h"
#include "packages/mushaf_reflow/tests/reflow_sample_pages.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPicture>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace sq;

namespace {

constexpr int kPage = 10;
constexpr double kZoom = 1.6;
constexpr double kColumn = 400; // pixels

struct Row
{
    ReflowRow row;
    ReflowPageGeomPtr page;
    double scale = 0;     // pixels a page unit in the reflowed column
    double pageScale = 0; // pixels a page unit on the printed page fitted to the column
    QRectF band;          // the printed line's band, in page pixels
};

const Row& row()
{
    static const Row chosen = [] {
        Row out;
        const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
        const std::optional<testing::ReflowSamplePages> samples = testing::ReflowSamplePages::open(root);
        if (!samples)
            return out;
        out.page = buildReflowPage(samples->request(kPage));
        if (!out.page)
            return out;
        const ReflowLayoutParams params = ReflowLayoutParams::forZoom(kZoom);
        const QList<ReflowRow> rows = layoutReflow(reflowSequence(2, {out.page}, {}), params);
        // The fullest text row.
        for (const ReflowRow& r : rows)
            if (r.kind == ReflowRowKind::text && r.placed.size() > out.row.placed.size())
                out.row = r;
        if (out.row.placed.isEmpty())
            return out;
        out.scale = kColumn / params.width;
        out.pageScale = kColumn / out.page->width;
        const double baseline = out.row.placed.first().item.geom().baseline;
        const double pitch = ReflowLayoutParams::forZoom(1).pitch;
        out.band = QRectF(0, (baseline - pitch * 0.75) * out.pageScale, kColumn, pitch * out.pageScale);
        return out;
    }();
    return chosen;
}

bool haveRow(benchmark::State& state)
{
    return bench::requireSamplePages(state, !row().row.placed.isEmpty());
}

QSizeF rowSize()
{
    return QSizeF(kColumn, row().row.height * row().scale + 1);
}

MushafInks inks()
{
    return MushafInks::of(MushafPalettes::defaultLight());
}

void BM_RecordRow(benchmark::State& state)
{
    if (!haveRow(state))
        return;
    const MushafInks light = inks();
    for (auto _ : state) {
        QPicture picture = recordReflowRow(row().row, light, row().scale);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["units"] = double(row().row.placed.size());
}

void BM_ReplayRow(benchmark::State& state)
{
    if (!haveRow(state))
        return;
    QPicture picture = recordReflowRow(row().row, inks(), row().scale);
    bench::timePaints(state, rowSize(), [&](QPainter& p) { picture.play(&p); });
}

void BM_PaintRow(benchmark::State& state)
{
    if (!haveRow(state))
        return;
    const MushafInks light = inks();
    bench::timePaints(state, rowSize(), [&](QPainter& p) { paintReflowRow(p, row().row, light, row().scale); });
}

// The anchor: the printed band, the page's picture clipped to it.
void BM_PrintedBand(benchmark::State& state)
{
    if (!haveRow(state))
        return;
    const QString asset = mushafPageSvgAsset(kPage);
    const auto ref = bench::awaitValue(LibyanMushafSvg::acquire(asset, libyanMushafInks(MushafPalettes::defaultLight())));
    if (!ref || ref->isNull() || !ref->picture()) {
        state.SkipWithError("the page did not compile");
        return;
    }
    const std::shared_ptr<const VectorPicture> picture = ref->picture();
    const QRectF band = row().band;
    const QRectF page(0, -band.top(), kColumn, row().page->height * row().pageScale);
    bench::timePaints(state, band.size(), [&](QPainter& p) {
        p.save();
        p.setClipRect(QRectF(QPointF(0, 0), band.size()));
        picture->paint(p, page);
        p.restore();
    });
}

// Al-Baqarah from nothing: a fresh source each time over repositories that have read their data.
void BM_ColdSurah(benchmark::State& state)
{
    MushafWordRepository words{MushafWordStore()};
    LibyanMushafGeometryRepository geometry;
    if (!bench::awaitValue(words.load()).value_or(nullptr)) {
        state.SkipWithError("no word data: build the sample assets or set SQ_ASSET_DIR");
        return;
    }
    qsizetype items = 0;
    for (auto _ : state) {
        ReflowSource source(&words, &geometry);
        const std::optional<QList<ReflowItem>> sequence = bench::awaitValue(source.surah(2));
        items = sequence ? sequence->size() : 0;
    }
    if (items == 0)
        state.SkipWithError("Al-Baqarah could not be built");
    state.counters["items"] = double(items);
}

// Opening at page 30: arg 0 from a fresh source, 1 from one already holding the pages.
void BM_OpenAtPage30(benchmark::State& state)
{
    const bool cached = state.range(0) == 1;
    MushafWordRepository words{MushafWordStore()};
    LibyanMushafGeometryRepository geometry;
    if (!bench::awaitValue(words.load()).value_or(nullptr)) {
        state.SkipWithError("no word data: build the sample assets or set SQ_ASSET_DIR");
        return;
    }
    ReflowSource kept(&words, &geometry);
    const auto open = [&](ReflowSource& source, double& firstMs, double& wholeMs) {
        ReflowSurahLoads loads(ReflowLoadPorts::of(source));
        QElapsedTimer t;
        bool first = false, whole = false;
        QObject::connect(&loads, &ReflowSurahLoads::opened, [&](const ReflowOpening& opening) {
            firstMs = double(t.nsecsElapsed()) / 1e6;
            first = true;
            // A source that holds the whole surah answers it at once: nothing to splice.
            if (!loads.isPartial(opening.surah)) {
                wholeMs = firstMs;
                whole = true;
            }
        });
        QObject::connect(&loads, &ReflowSurahLoads::spliced, [&] {
            wholeMs = double(t.nsecsElapsed()) / 1e6;
            whole = true;
        });
        t.start();
        loads.open(30);
        return bench::waitFor([&] { return first && whole; }, 60000);
    };
    double firstMs = 0, wholeMs = 0;
    if (cached && !open(kept, firstMs, wholeMs)) {
        state.SkipWithError("Al-Baqarah could not be opened");
        return;
    }
    double firstSum = 0, wholeSum = 0;
    for (auto _ : state) {
        ReflowSource fresh(&words, &geometry);
        if (!open(cached ? kept : fresh, firstMs, wholeMs)) {
            state.SkipWithError("Al-Baqarah could not be opened");
            return;
        }
        firstSum += firstMs;
        wholeSum += wholeMs;
    }
    state.counters["first_rows_ms"] = firstSum / double(state.iterations());
    state.counters["whole_ms"] = wholeSum / double(state.iterations());
}

} // namespace

BENCHMARK(BM_RecordRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplayRow)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PaintRow)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_PrintedBand)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_ColdSurah)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAtPage30)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ReplayRow/manual_time", "BM_PrintedBand/manual_time");
    reporter.printRatio("BM_PaintRow/manual_time", "BM_PrintedBand/manual_time");
    if (const auto found = reporter.realTimes.find("BM_ColdSurah/iterations:5"); found != reporter.realTimes.end())
        std::printf("BM_ColdSurah: %.1f ms\n", found->second);
    benchmark::Shutdown();
    return 0;
}
