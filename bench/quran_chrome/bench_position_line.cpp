// The search pill's position-line fit (run on every layout of the top bar) at five widths,
// with the printed labels loaded, beside one QFontMetricsF advance of the joined line (the
// anchor): the fit measures up to four such lines.
// Run: build/bench/quran_chrome/bench_position_line
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "features/quran/chrome/reader_position_line.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>

#include <cstdio>

namespace {

const sq::PositionLineValues kPositionLineBenchValues{QStringLiteral("البقرة"), 40, 2, 4};

const sq::PositionLineStyle& benchStyle()
{
    static const sq::PositionLineStyle style = sq::PositionLineStyle::forTextScale(1.0);
    return style;
}

// Widths from a phone's pill (everything but the surah dropped) to a desktop's (all fit).
void BM_PositionLineFit(benchmark::State& state)
{
    const double width = double(state.range(0));
    for (auto _ : state) {
        const QList<sq::PositionLineItem> items = sq::positionLineItems(kPositionLineBenchValues);
        benchmark::DoNotOptimize(sq::fitPositionLine(items, benchStyle(), width));
    }
}
BENCHMARK(BM_PositionLineFit)->Arg(60)->Arg(120)->Arg(180)->Arg(240)->Arg(480)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_JoinedLineAdvance(benchmark::State& state)
{
    const QString joined = sq::positionLineText(sq::positionLineItems(kPositionLineBenchValues), 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(benchStyle().metrics.horizontalAdvance(joined));
}
BENCHMARK(BM_JoinedLineAdvance)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    sq::bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    const QFuture<void> labels = sq::MushafPrintLabels::ensureLoaded();
    if (!sq::bench::waitFor([&] { return labels.isFinished(); }) || !sq::MushafPrintLabels::surah(2)) {
        std::fprintf(stderr, "bench_position_line: the printed labels did not load\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* width : {"60", "120", "180", "240", "480"}) {
        const std::string ours = std::string("BM_PositionLineFit/") + width + "/real_time";
        reporter.printRatio(ours.c_str(), "BM_JoinedLineAdvance/real_time");
    }
    benchmark::Shutdown();
    return 0;
}
