// What a press on the reflowed text costs, over the sample pages: the word under a point (the
// row under it found among the screen's rows, then reflowHitIndex in that row) and an ayah's
// lines (reflowAyahBox along every row of the screen), over a 900-pixel screen of
// Al-Baqarah's rows from page 10 on, at zoom 1.6 on a 400-pixel column, as ReflowReaderView's
// wordAt and ayahLines run them; beside, as the anchor measured in the same run,
// hitTestLibyanAyahs on page 10's own ayah regions, the printed page's press.
//   build/bench/quran_reflow/bench_reflow_hits
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "features/quran/reflow/view/reflow_hits.h"
#include "packages/mushaf_reflow/tests/reflow_sample_pages.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace sq;

namespace {

constexpr int kPage = 10;
constexpr double kZoom = 1.6;
constexpr double kColumn = 400; // pixels
constexpr double kScreen = 900; // pixels

struct Screen
{
    QList<ReflowRow> rows;
    std::vector<double> tops; // each row's top, in layout units
    double scale = 0;         // pixels a layout unit
    QList<int> ayahs;         // the ayahs with words on the screen
    QList<LibyanAyahRegion> printed;
};

const Screen& screen()
{
    static const Screen made = [] {
        Screen out;
        const std::optional<testing::ReflowSamplePages> samples
            = testing::ReflowSamplePages::open(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR));
        if (!samples)
            return out;
        const ReflowPageGeomPtr first = buildReflowPage(samples->request(kPage));
        const ReflowPageGeomPtr second = buildReflowPage(samples->request(kPage + 1));
        if (!first || !second)
            return out;
        const ReflowLayoutParams params = ReflowLayoutParams::forZoom(kZoom);
        out.scale = kColumn / params.width;
        double top = 0;
        for (const ReflowRow& row : layoutReflow(reflowSequence(2, {first, second}, {}), params)) {
            if (top * out.scale >= kScreen)
                break;
            out.rows.append(row);
            out.tops.push_back(top);
            top += row.height;
            for (const ReflowPlaced& placed : row.placed) {
                const ReflowUnitGeom& u = placed.item.geom();
                if (u.kind == ReflowUnitKind::word && !out.ayahs.contains(u.ayah))
                    out.ayahs.append(u.ayah);
            }
        }
        out.printed = samples->regions().ayahsOnPage(kPage);
        return out;
    }();
    return made;
}

bool haveScreen(benchmark::State& state)
{
    return bench::requireSamplePages(state, !screen().rows.isEmpty() && !screen().printed.isEmpty());
}

// Points over the screen (pixels), the same for every benchmark.
const std::vector<QPointF>& points()
{
    static const std::vector<QPointF> made = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> x(0, kColumn), y(0, kScreen);
        std::vector<QPointF> out(4096);
        for (QPointF& p : out)
            p = {x(random), y(random)};
        return out;
    }();
    return made;
}

void BM_ReflowWordAt(benchmark::State& state)
{
    if (!haveScreen(state))
        return;
    const Screen& s = screen();
    std::size_t i = 0;
    long long found = 0;
    for (auto _ : state) {
        const QPointF p = points()[i++ & 4095];
        const double y = p.y() / s.scale;
        const auto at = std::upper_bound(s.tops.cbegin(), s.tops.cend(), y);
        const std::size_t row = std::size_t(std::max<std::ptrdiff_t>(0, at - s.tops.cbegin() - 1));
        const int hit = reflowHitIndex(s.rows[qsizetype(row)], p.x() / s.scale, y - s.tops[row]);
        found += hit >= 0;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(found) / double(state.iterations());
    state.counters["rows"] = double(s.rows.size());
}
BENCHMARK(BM_ReflowWordAt);

void BM_ReflowAyahLines(benchmark::State& state)
{
    if (!haveScreen(state))
        return;
    const Screen& s = screen();
    std::size_t i = 0;
    for (auto _ : state) {
        const int ayah = s.ayahs[qsizetype(i++ % std::size_t(s.ayahs.size()))];
        QList<QRectF> lines;
        for (qsizetype r = 0; r < s.rows.size(); ++r) {
            const QRectF box = reflowAyahBox(s.rows[r], ayah);
            if (!box.isEmpty())
                lines.append(box.translated(0, s.tops[std::size_t(r)]));
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ayahs"] = double(s.ayahs.size());
}
BENCHMARK(BM_ReflowAyahLines);

void BM_PrintedHitTest(benchmark::State& state)
{
    if (!haveScreen(state))
        return;
    const Screen& s = screen();
    std::size_t i = 0;
    long long found = 0;
    for (auto _ : state) {
        const QPointF p = points()[i++ & 4095];
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(s.printed, {p.x() / kColumn, p.y() / kScreen}, kPage);
        found += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_PrintedHitTest);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ReflowWordAt", "BM_PrintedHitTest");
    reporter.printRatio("BM_ReflowAyahLines", "BM_PrintedHitTest");
    benchmark::Shutdown();
    return 0;
}
