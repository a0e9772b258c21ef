// Frame times of the tablet layout's floating glass rail at 1024 x 1366, beside an idle frame
// (the anchor, measured in the same run): the rail sliding out and back (250 ms each way, the
// reader tab under it) and its pill moving to another destination (320 ms, with the glyphs'
// 220 ms rescale) between the saved and settings tabs. Each frame is timed by Qt Quick's own
// frame signals, from the animation step that starts it to its swapped image; a slide or a
// move counts the frames it drew and reports their mean, the switch's first frame aside.
//   build/bench/quran_shell/bench_rail_frames
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (run under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/quran_shell/shell_bench.h"
#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran_shell/phone/floating_rail_slide.h"
#include "features/quran_shell/quran_shell_state.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace sq;

namespace {

using bench::FrameTrace;
using bench::rendererName;
using bench::spin;
using bench::waitFor;

const char* const kShell = R"(import QtQuick
import Qirfa.QuranShell
Window { width: 1024; height: 1366; visible: true
    QuranShellScreen { anchors.fill: parent; desktop: false } })";

struct TabletShell
{
    bench::ShellBenchWindow made{kShell};
    QQuickWindow* window = made.window;
    QuranShellState* shell = nullptr;
    FloatingRailSlide* slide = nullptr;

    TabletShell()
    {
        if (!window)
            return;
        waitFor([this] {
            shell = window->findChild<QuranShellState*>();
            slide = window->findChild<FloatingRailSlide*>();
            return shell && slide;
        });
        spin(1500);
    }
    bool ready() const { return shell && slide; }
};

// One shell for every benchmark of the run, gone before the application is.
std::unique_ptr<TabletShell> g_shell;

TabletShell& tablet()
{
    if (!g_shell)
        g_shell = std::make_unique<TabletShell>();
    return *g_shell;
}

void BM_IdleFrame(benchmark::State& state)
{
    TabletShell& t = tablet();
    if (!t.ready()) {
        state.SkipWithError("the shell did not start");
        return;
    }
    t.shell->applyPageIndex(0);
    spin(400);
    // A still shell draws no new frame on request: the content's opacity is nudged, so every
    // frame redraws the whole shell while nothing moves.
    QQuickItem* content = t.window->contentItem()->childItems().value(0);
    bool nudged = false;
    for (auto _ : state) {
        FrameTrace trace(t.window);
        nudged = !nudged;
        content->setOpacity(nudged ? 0.999 : 1.0);
        t.window->requestUpdate();
        if (!waitFor([&] { return !trace.frames().empty(); }, 5000)) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(trace.frames().front());
    }
    content->setOpacity(1.0);
}

void BM_RailSlideFrame(benchmark::State& state)
{
    TabletShell& t = tablet();
    if (!t.ready()) {
        state.SkipWithError("the shell did not start");
        return;
    }
    t.shell->applyPageIndex(0);
    spin(400);
    bool hide = true;
    double frames = 0;
    for (auto _ : state) {
        FrameTrace trace(t.window);
        t.shell->reportControlsVisibility(!hide);
        waitFor([&] { return !t.slide->sliding(); }, 5000);
        spin(50);
        frames += double(trace.frames().size());
        state.SetIterationTime(bench::meanFrameSeconds(trace.frames(), 0));
        hide = !hide;
    }
    t.shell->reportControlsVisibility(true);
    state.counters["frames_per_slide"] = frames / double(state.iterations());
}

void BM_PillMoveFrame(benchmark::State& state)
{
    TabletShell& t = tablet();
    if (!t.ready()) {
        state.SkipWithError("the shell did not start");
        return;
    }
    t.shell->applyPageIndex(3);
    spin(600);
    int tab = 4;
    double frames = 0;
    for (auto _ : state) {
        FrameTrace trace(t.window);
        t.shell->applyPageIndex(tab);
        spin(420); // the pill's 320 ms and a few frames more
        frames += double(trace.frames().size());
        state.SetIterationTime(bench::meanFrameSeconds(trace.frames(), 1));
        tab = tab == 4 ? 3 : 4;
    }
    state.counters["frames_per_move"] = frames / double(state.iterations());
}

BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RailSlideFrame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PillMoveFrame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    // Every frame signal on this thread, whatever the platform's render loop would be.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("SQ_TEST_MODE", "1");
    qputenv("SWEEP_PHONE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    ReaderGallery::ensureServices();
    benchmark::Initialize(&argc, argv);
    if (tablet().window)
        std::printf("renderer: %s\n", rendererName(tablet().window));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_RailSlideFrame/iterations:40/manual_time", "BM_IdleFrame/iterations:120/manual_time");
    reporter.printRatio("BM_PillMoveFrame/iterations:40/manual_time", "BM_IdleFrame/iterations:120/manual_time");
    benchmark::Shutdown();
    g_shell.reset();
    return 0;
}
