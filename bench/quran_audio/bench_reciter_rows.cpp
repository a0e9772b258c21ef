// The reciter page's surah rows. A download watcher's sync over 114 published states (one
// surah's progress moved, every cell compared, the counts taken) beside building the 114-state
// map alone (the anchor, measured in the same run). And a Qt Quick trace of the page's 114 rows
// scrolled 6 px a frame while one surah's progress ticks every frame, beside an idle frame of
// the same page: each frame timed from the animation step that starts it to its swapped image;
// the counters say how many rows were told of a change (1: only the ticking one) and how often
// the list was rebuilt (0).
//   build/bench/quran_audio/bench_reciter_rows
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (run under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "features/quran_audio/player/listening_services.h"
#include "features/quran_audio/reciters/reciter_detail_state.h"
#include "features/quran_audio/reciters/surah_download_watcher.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "features/quran_audio/testing/reciter_doubles.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace sq;
using sq::testing::surahState;

namespace {

using bench::FrameTrace;
using bench::spin;
using bench::waitFor;
using S = SurahDownloadStatus;
using H = QuranAudioCacheHealth;
using T = TimingDownloadStatus;

// Surah 2 is the one being downloaded, with tick as its progress. The 38 multiples of 3 are
// downloaded, and the other 75 keep the default state. Two maps made with different ticks
// therefore differ in surah 2 alone.
QHash<int, SurahDownloadState> statesOf114(double tick)
{
    QHash<int, SurahDownloadState> map;
    map.reserve(114);
    for (int s = 1; s <= 114; ++s) {
        map.insert(s, s == 2 ? surahState(2, S::downloading, H::downloading, T::missing, tick, 900000)
                   : s % 3 == 0 ? surahState(s, S::downloaded, H::valid, T::ready, 1, 40000)
                                : SurahDownloadState::defaultFor(s));
    }
    return map;
}

void BM_BuildStatesMap(benchmark::State& state)
{
    double tick = 0;
    for (auto _ : state) {
        // Progress rises by a thousandth and returns to 0 once it has reached 1, so each map
        // differs from the one before it.
        tick = tick >= 1 ? 0 : tick + 0.001;
        QHash<int, SurahDownloadState> map = statesOf114(tick);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_BuildStatesMap);

void BM_WatcherSync114(benchmark::State& state)
{
    testing::ScriptedReciterDownloads downloads;
    downloads.states = statesOf114(0);
    SurahDownloadWatcher watcher(downloads);
    // Asks for all 114 cells before timing, so that no cell's first request falls into the loop
    // and sync has each of them to compare.
    for (int s = 1; s <= 114; ++s)
        watcher.cell(s);
    double tick = 0;
    for (auto _ : state) {
        tick = tick >= 1 ? 0 : tick + 0.001;
        // Rebuilding the map is the same work as the anchor's, so the ratio to BM_BuildStatesMap
        // shows what sync adds on top.
        downloads.states = statesOf114(tick);
        watcher.sync();
    }
    // Adds the notes of surah 2, which changes on every sync, to those of surah 1, which does not
    // change. One note per sync for surah 2 alone gives about 1; if surah 1 were told each time as
    // well, it would be about 2.
    state.counters["cell_notes_per_sync"] =
        double(watcher.cell(2)->publications() + watcher.cell(1)->publications()) / double(state.iterations());
}
BENCHMARK(BM_WatcherSync114);

const char* const kPageWindow = R"(import QtQuick
import Qirfa.Theme
Window { width: 420; height: 900; visible: true; color: AppColors.background })";
const char* const kPage = R"(import QtQuick
import Qirfa.QuranAudio
ReciterDetailScreen { width: 420; height: 900; desktop: true })";

// Members are destroyed in reverse order, and the declarations rely on that: the page goes before
// the window it is shown in, both go before the QML engine, and the two doubles that the page's
// state uses go last.
struct PageWindow
{
    testing::ScriptedReciterDownloads downloads;
    testing::ScriptedListeningEngine engine;
    QQmlEngine qml;
    std::unique_ptr<QObject> root;
    std::unique_ptr<QObject> page;
    QQuickWindow* window = nullptr;
    ReciterDetailState* state = nullptr;
    QQuickItem* list = nullptr;
    double tick = 0;

    PageWindow()
    {
        Recitation voice;
        voice.id = QStringLiteral("bench_voice");
        voice.reciterId = voice.id;
        voice.arabicName = QStringLiteral("صوت");
        voice.server = QStringLiteral("https://audio.example/bench/");
        downloads.voices = {voice};
        downloads.selected = voice.id;
        downloads.states = statesOf114(0);
        qml.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent windowComponent(&qml);
        windowComponent.setData(QByteArray(kPageWindow), QUrl(QStringLiteral("window.qml")));
        root.reset(windowComponent.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        QQmlComponent pageComponent(&qml);
        pageComponent.setData(QByteArray(kPage), QUrl(QStringLiteral("page.qml")));
        page.reset(pageComponent.create());
        auto* item = qobject_cast<QQuickItem*>(page.get());
        // On a failure the constructor returns with state and list still null, so ready() is false
        // and the benchmarks skip themselves. The window may exist even then, if only the page
        // failed.
        if (!window || !item) {
            std::fprintf(stderr, "%s%s\n", qPrintable(windowComponent.errorString()), qPrintable(pageComponent.errorString()));
            return;
        }
        // Sets the visual parent only, without which the page would not be drawn in the window.
        // The page unique_ptr still owns the item.
        item->setParentItem(window->contentItem());
        state = item->findChild<ReciterDetailState*>();
        // The doubles already hold the voice and its states, and they are put in place before the
        // reciter is chosen.
        state->usePorts(downloads, engine);
        state->setReciterId(voice.id);
        list = item->findChild<QQuickItem*>(QStringLiteral("reciterDetailList"));
        // Gives the page time to build its rows before ready() counts them.
        spin(800);
    }
    bool ready() const { return state && list && state->visible().size() == 114; }

    // Moves the progress of surah 2 alone, by 0.002 a call, and starts again at 0 once it has
    // reached 1.
    void tickOne()
    {
        tick = tick >= 1 ? 0 : tick + 0.002;
        downloads.setState(surahState(2, S::downloading, H::downloading, T::missing, tick, 900000));
    }
};

std::unique_ptr<PageWindow> g_page;

// Both frame benchmarks share one page, so each has to leave it as the other expects. A page that
// failed to load is kept too and is not tried again.
PageWindow& page()
{
    if (!g_page)
        g_page = std::make_unique<PageWindow>();
    return *g_page;
}

void BM_IdlePageFrame(benchmark::State& state)
{
    PageWindow& p = page();
    if (!p.ready()) {
        state.SkipWithError("the page did not load");
        return;
    }
    // The window's QML declares no items of its own, so the first child is the page given to it in
    // the constructor.
    QQuickItem* content = p.window->contentItem()->childItems().value(0);
    bool nudged = false;
    for (auto _ : state) {
        FrameTrace trace(p.window);
        nudged = !nudged;
        // Flipping between 0.999 and 1.0 gives every frame a change to render while the rows
        // themselves stay idle.
        content->setOpacity(nudged ? 0.999 : 1.0);
        p.window->requestUpdate();
        if (!waitFor([&] { return !trace.frames().empty(); }, 5000)) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        // The trace is new in each iteration, so its front is the frame just asked for.
        // UseManualTime reports this value in place of the loop's own time.
        state.SetIterationTime(trace.frames().front());
    }
    // Restores full opacity, because the scroll benchmark uses the same page.
    content->setOpacity(1.0);
}
BENCHMARK(BM_IdlePageFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_ScrollWhileOneTicks(benchmark::State& state)
{
    PageWindow& p = page();
    if (!p.ready()) {
        state.SkipWithError("the page did not load");
        return;
    }
    // Surah 5 holds the default state and is never ticked, so its cell stands for the rows that
    // should hear nothing. The counts are taken first because the page is shared, and only the
    // growth during this benchmark is reported.
    SurahStateCell* other = p.state->cell(5);
    const int otherBefore = other->publications();
    const int buildsBefore = p.state->listBuilds();
    double frames = 0;
    double direction = 6;
    for (auto _ : state) {
        FrameTrace trace(p.window);
        // One second: each frame scrolls 6 px and ticks surah 2.
        for (int i = 0; i < 60; ++i) {
            const double y = p.list->property("contentY").toDouble();
            const double max = p.list->property("contentHeight").toDouble() - p.list->height();
            // Turns round at either end so that the list keeps moving. With a maximum of 1000 and
            // y at 996, a step to 1002 would overshoot, so the direction becomes -6 and y goes to
            // 990.
            if (y + direction > max || y + direction < 0)
                direction = -direction;
            p.list->setProperty("contentY", y + direction);
            p.tickOne();
            p.window->requestUpdate();
            // Waits for frame i + 1 before the next step, so that steps do not merge into one
            // frame. A wait that runs out after a second is passed over, and the frames counter
            // then falls below 60.
            waitFor([&] { return trace.frames().size() > size_t(i); }, 1000);
        }
        frames += double(trace.frames().size());
        // Reports the mean frame rather than the whole second, which makes it comparable with the
        // single frame timed by BM_IdlePageFrame.
        state.SetIterationTime(bench::meanFrameSeconds(trace.frames(), 0));
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["other_row_notes"] = double(other->publications() - otherBefore);
    state.counters["list_rebuilds"] = double(p.state->listBuilds() - buildsBefore);
}
BENCHMARK(BM_ScrollWhileOneTicks)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The environment has to be prepared before QGuiApplication is constructed, since Qt reads its
    // platform settings then.
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    // The basic loop renders on the GUI thread. A value already set in the environment is kept,
    // and the choice must be made before the first window is shown.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    // Builds the shared page here, so its loading and settling time falls outside the benchmarks.
    if (page().window)
        std::printf("renderer: %s\n", bench::rendererName(page().window));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_WatcherSync114", "BM_BuildStatesMap");
    reporter.printRatio("BM_ScrollWhileOneTicks/iterations:5/manual_time", "BM_IdlePageFrame/iterations:60/manual_time");
    benchmark::Shutdown();
    // g_page is a global and would otherwise outlive app; the window and the QML engine must be
    // destroyed while the application object still exists.
    g_page.reset();
    return 0;
}
