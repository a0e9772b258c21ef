// Frame times of the reciters tab with 300 voices in two columns at 900 x 1000: a tile carried
// near the list's bottom edge, so the list scrolls itself at 900 px/s under the copy while the
// tiles make room, beside the anchor measured in the same run: the same grid scrolled by hand
// (15 px a frame) without a drag. Each frame is timed by Qt Quick's own frame signals, from the
// animation step that starts it to its swapped image; a run reports the mean of its frames.
//   build/bench/quran_shell/bench_reciters_drag_frames
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (run under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/arrangement/reorderable_reciter_sliver_state.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "features/quran_audio/testing/reciter_doubles.h"
#include "features/quran_shell/reciters/quran_reciters_screen_state.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace sq;

namespace {

using bench::FrameTrace;
using bench::rendererName;
using bench::spin;
using bench::waitFor;

constexpr int kVoices = 300;

const char* const kTab = R"(import QtQuick
import Qirfa.QuranShell
Window { width: 900; height: 1000; visible: true
    QuranRecitersScreen { anchors.fill: parent; desktop: true } })";

struct RecitersTab
{
    MemoryPreferenceStore prefs;
    ReciterArrangement arrangement{Clock::system(), [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }};
    testing::ScriptedReciterDownloads downloads;
    testing::ScriptedListeningEngine engine;
    QQmlEngine qml;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QuranRecitersScreenState* tab = nullptr;
    ReorderableReciterSliverState* grid = nullptr;
    QQuickItem* list = nullptr;

    RecitersTab()
    {
        for (int i = 0; i < kVoices; ++i) {
            Recitation r;
            r.id = QStringLiteral("voice_%1").arg(i);
            r.reciterId = r.id;
            r.arabicName = QStringLiteral("القارئ رقم %1").arg(i);
            r.riwayah = QStringLiteral("رواية قالون عن نافع");
            r.audioType = QuranAudioType::surahWithAyahTimestamps;
            r.timingReadId = 1;
            r.server = QStringLiteral("https://audio.example/") + r.id + u'/';
            downloads.voices << r;
        }
        downloads.selected = downloads.voices.first().id;
        qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&qml);
        component.setData(QByteArray(kTab), QUrl(QStringLiteral("bench.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        waitFor([this] {
            tab = window->findChild<QuranRecitersScreenState*>();
            grid = window->findChild<ReorderableReciterSliverState*>();
            return tab && grid;
        });
        if (!tab || !grid)
            return;
        tab->usePorts(downloads, engine, arrangement);
        list = window->findChild<QQuickItem*>(QStringLiteral("recitersList"));
        spin(1500);
    }
    bool ready() const { return tab && grid && list && grid->count() == kVoices; }
    void scrollTo(double y) { list->setProperty("contentY", y); }
};

std::unique_ptr<RecitersTab> g_tab;

RecitersTab& recitersTab()
{
    if (!g_tab)
        g_tab = std::make_unique<RecitersTab>();
    return *g_tab;
}

void BM_ScrollFrame(benchmark::State& state)
{
    RecitersTab& t = recitersTab();
    if (!t.ready()) {
        state.SkipWithError("the tab did not start");
        return;
    }
    t.scrollTo(0);
    spin(300);
    double y = 0;
    for (auto _ : state) {
        FrameTrace trace(t.window);
        y += 15;
        t.scrollTo(y);
        if (!waitFor([&] { return !trace.frames().empty(); }, 5000)) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(trace.frames().front());
    }
    t.scrollTo(0);
}

void BM_DragAutoScrollFrame(benchmark::State& state)
{
    RecitersTab& t = recitersTab();
    if (!t.ready()) {
        state.SkipWithError("the tab did not start");
        return;
    }
    double frames = 0;
    for (auto _ : state) {
        t.scrollTo(0);
        spin(200);
        // Lift the first tile, carry it to 40 px from the list's bottom edge (a full-speed zone).
        const QPointF tile = t.grid->gridItem()->mapToScene(t.grid->geometry().slot(0)) + QPointF(40, 40);
        if (!t.grid->start(0, tile)) {
            state.SkipWithError("the tile did not lift");
            break;
        }
        const double bottom = t.list->mapToScene(QPointF(0, t.list->height())).y();
        t.grid->move(QPointF(tile.x(), bottom - 40));
        FrameTrace trace(t.window);
        spin(1200);
        frames += double(trace.frames().size());
        state.SetIterationTime(bench::meanFrameSeconds(trace.frames(), 1));
        t.grid->cancel();
    }
    state.counters["frames_per_carry"] = frames / double(state.iterations());
    state.counters["scrolled_px"] = t.list->property("contentY").toDouble();
    t.scrollTo(0);
}

BENCHMARK(BM_ScrollFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragAutoScrollFrame)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    // Every frame signal on this thread, whatever the platform's render loop would be.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    benchmark::Initialize(&argc, argv);
    if (recitersTab().window)
        std::printf("renderer: %s\n", rendererName(recitersTab().window));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_DragAutoScrollFrame/iterations:6/manual_time", "BM_ScrollFrame/iterations:120/manual_time");
    benchmark::Shutdown();
    g_tab.reset();
    return 0;
}
