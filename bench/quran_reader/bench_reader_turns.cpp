// The reader on screen: the time from a leaf-turn key press to the first frame that shows
// the next page, warm (its neighbours precached, as in reading) and cold (the next page's
// picture never asked for before the key: neighbour warm-up off, so it is not precached and is
// compiled, decoded and drawn after the key; its leaf, built beside the view while the reader
// rested, holds no picture until then; `compiled_before` counts the turns whose
// page was compiled anyway; `key_handling_ms` is the part spent in the key's own handling, before
// any frame), and in reading order after a rest (the next page never seen, the one before it
// opened afresh and rested on: its leaf and pictures are what the rest made), beside the warm turn, and the frame time while a mouse drags the pager (frames timed from the
// window's update request to the swapped frame, a 12 px move before each, the drag already
// past its threshold), the anchor of both
// turns: one frame of the same window, its pages already drawn. Beside it, with the
// drag frame as its anchor, traces of a zoomed page gliding back to fit and of the zoom
// steps' glides, and a trace of a scripted scrub of the page ticker in the reader's
// bottom bar (open, 4 s of drag across the book, a fling, the landing): the median and 99th
// percentile frame times and the ruler's paint time per frame. And a trace of 20 leaf turns
// with the bars hidden, so each new leaf builds and shows its page chrome (chips, bookmark,
// printed foot), beside the same 20 turns with the bars shown (the chrome built but not drawn)
// as its anchor: the median and 99th percentile frame times of each. And a trace of 10 fades
// of the bars out and back in over a page, beside the drag frame as its anchor. And, in a
// 500 × 900 window, a trace of 10 selections of a page's last ayah, whose docked tray's room
// springs the page up (and back on the dismissal), beside the drag frame as its anchor.
// And in a 1000 × 560 window (the landscape scroll of a single page), a trace of 10 side fits (an ayah
// selected with its tray, the page springing beside it, then closed) and a trace of scrolling
// the page 12 px a frame, each beside the drag frame as its anchor. And in a 500 × 900 window, a
// trace of the continuous scroll auto-scrolling at level 12 over 20 pages, beside the drag frame
// as its anchor. And in a 1600 × 1000 window
// (two-page spreads), a trace of 10 openings and closings of the overview (the stage shrinking
// to its cards with the neighbours built beside it, and back), and a trace of 10 springs of the
// full-page frame from the leaves' bodies to the whole printed pages and back (t 0 → 1 → 0)
// with the bodies alone (no frame art), each beside 20 leaf turns of the same spreads as its
// anchor; and the same springs with the frame art drawn under the bodies, beside the
// bodies-alone trace; and the warm key to the next spread's first frame, beside the spread
// turns' median frame. And the memory curve: the program's resident size on page 1 (its
// anchor), every 50 pages while the keys turn through all 602 one after another, after a rest,
// and after the memory-pressure notice has trimmed the caches, beside what the process held
// before its reader was made.
//   build/bench/quran_reader/bench_reader_turns [--benchmark_filter=...]
// The reader fixture is reader_turn_fixture.h; the benchmarks by theme: the turns by key, the
// drag frame and the memory curve in bench_reader_turns_keys.cpp, the frame traces in
// bench_reader_turns_traces.cpp, the selections and trays in bench_reader_turns_selection.cpp.
// Pages come from SQ_ASSET_DIR, else SQ_SAMPLE_ASSET_DIR, else the build's sample assets.
// Offscreen with Qt Quick's software renderer unless the environment says otherwise; the
// allocator set as the program sets it (two arenas, large blocks mapped apart).

#include "bench/quran_reader/reader_turn_benchmarks.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "core/async/allocator_arenas.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

using namespace sq::bench::turns;

BENCHMARK(BM_KeyToNextPageWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyToNextPageCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyToNextPageInOrderAfterIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
// The real time is the trace's median frame time.
BENCHMARK(BM_TickerScrubTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_TurnsTraceBarsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TurnsTraceBarsHidden)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_BarsFadeTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GlideToFitTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ZoomStepGlideTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_RoomSpringTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelectToTrayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LandscapeSideFitTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LandscapeScrollTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoScrollTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_SpreadTurnsTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OverviewOpenTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeyToNextSpreadWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FullPageSpreadBodiesTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullPageSpreadFramedTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the whole turn through the book.
BENCHMARK(BM_MemoryCurve)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    sq::limitAllocatorArenas(2);
    sq::fixAllocatorMmapThreshold(sq::kAllocatorMmapThreshold);
    sq::bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_KeyToNextPageWarm/iterations:20/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_KeyToNextPageCold/iterations:20/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_KeyToNextPageInOrderAfterIdle/iterations:20/manual_time",
                        "BM_KeyToNextPageWarm/iterations:20/manual_time");
    reporter.printRatio("BM_KeyToNextSpreadWarm/iterations:20/manual_time",
                        "BM_SpreadTurnsTrace/iterations:1/manual_time");
    reporter.printRatio("BM_TickerScrubTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_TurnsTraceBarsHidden/iterations:1/manual_time",
                        "BM_TurnsTraceBarsShown/iterations:1/manual_time");
    reporter.printRatio("BM_BarsFadeTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_GlideToFitTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_ZoomStepGlideTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_RoomSpringTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_SelectToTrayFrame/iterations:20/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_LandscapeSideFitTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_LandscapeScrollTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_AutoScrollTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_OverviewOpenTrace/iterations:1/manual_time", "BM_SpreadTurnsTrace/iterations:1/manual_time");
    reporter.printRatio("BM_FullPageSpreadBodiesTrace/iterations:1/manual_time",
                        "BM_SpreadTurnsTrace/iterations:1/manual_time");
    reporter.printRatio("BM_FullPageSpreadFramedTrace/iterations:1/manual_time",
                        "BM_FullPageSpreadBodiesTrace/iterations:1/manual_time");
    benchmark::Shutdown();
    return 0;
}
