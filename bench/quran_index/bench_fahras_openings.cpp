// The index's start-up pass over the sample assets: warmFahrasOpenings (the repository primed
// with every thumun, then each thumun's opening verse, display title and opening location in
// turn) from fresh repositories and a fresh controller, beside its anchor measured in the same
// run: the same 480 opening verses read one after another straight from the text repository
// (getVerse), with nothing of the index around them.
//   build/bench/quran_index/bench_fahras_openings
// The thumun tab on screen (1200 × 800, the software renderer, the reader on thumun 300): from
// creating the screen to its first frame with the anchor row first under the header, and the
// frame time while scrolling 60 px a frame; beside each, as its anchor, a list of the same 480
// rows as plain text lines positioned at the same row.
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder. The queries run on
// the database's own thread, as in the program.

#include "bench/support/fresh_reader.h"
#include "bench/support/list_frames.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/index/fahras_openings.h"

#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace sq;

namespace {

bool fahrasAssetsPresent()
{
    return bench::readerAssetsPresent(SQ_DEFAULT_ASSET_DIR);
}

// Fresh repositories and a started controller in the registry: nothing resolved yet.
QuranController* registerFreshReader(PreferenceStore& prefs)
{
    FahrasOpenings::instance().resetForTesting();
    return bench::registerFreshReader(prefs);
}

// Runs pass(controller) once per iteration over fresh repositories and a fresh controller,
// timing only the pass.
template <class Pass>
void overFreshReaders(benchmark::State& state, Pass pass)
{
    if (!fahrasAssetsPresent()) {
        state.SkipWithError("the sample assets are not built (scripts/build-assets)");
        return;
    }
    MemoryPreferenceStore prefs;
    for (auto _ : state) {
        QuranController* controller = registerFreshReader(prefs);
        if (!controller) {
            state.SkipWithError("the thumun table did not load");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        pass(*controller);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void BM_WarmFahrasOpenings(benchmark::State& state)
{
    int settled = 0;
    overFreshReaders(state, [&](QuranController& controller) {
        const QFuture<void> warm = warmFahrasOpenings(&controller);
        bench::waitFor([&] { return warm.isFinished(); }, 120000);
        settled = 0;
        for (const ThumunModel& t : controller.allThumuns())
            settled += FahrasOpenings::instance().settled(t.id).has_value() ? 1 : 0;
    });
    state.counters["settled"] = settled;
}
BENCHMARK(BM_WarmFahrasOpenings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainOpeningVerses(benchmark::State& state)
{
    overFreshReaders(state, [](QuranController& controller) {
        QuranRepository& text = ServiceRegistry::global().find<QuranRepository>();
        for (const ThumunModel& t : controller.allThumuns()) {
            if (!t.openingAyah)
                continue;
            const QFuture<std::optional<VerseModel>> verse = text.getVerse(t.openingAyah->surah, t.openingAyah->ayah);
            bench::waitFor([&] { return verse.isFinished(); }, 20000);
        }
    });
}
BENCHMARK(BM_PlainOpeningVerses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const char* const kFahrasWindow = R"(import QtQuick
import Qirfa.Quran.Index
Window {
    width: 1200; height: 800; visible: true
    property alias screen: screen
    readonly property Item list: screen.view
    readonly property bool anchored: list !== null && screen.screenState.rowCount > 0
        && list.indexAt(list.width * 0.75, list.contentY + 6) === screen.screenState.anchorIndex
    SurahListScreen { id: screen; anchors.fill: parent; initialFahrasTab: 4 }
})";

const char* const kPlainWindow = bench::kPlainRowsWindow;

struct FahrasBenchWorld
{
    MemoryPreferenceStore prefs;
    QuranController* controller = nullptr;
    QQmlEngine engine;
    bool ready = false;

    FahrasBenchWorld()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        controller = registerFreshReader(prefs);
        if (!controller)
            return;
        // The reader on thumun 300: the thumun tab opens with it first.
        const ThumunModel& t = controller->allThumuns().at(299);
        controller->navigateToPage(t.page);
        bench::waitFor([&] { return controller->currentThumnId() >= 299; }, 20000);
        ready = controller->currentThumnId() > 0;
    }

    std::unique_ptr<QObject> create(const char* qml) { return bench::createQml(engine, qml); }
};

std::unique_ptr<FahrasBenchWorld> g_fahrasWorld;

FahrasBenchWorld& fahrasWorld()
{
    if (!g_fahrasWorld)
        g_fahrasWorld = std::make_unique<FahrasBenchWorld>();
    return *g_fahrasWorld;
}

// The shared world, or none with the benchmark marked skipped.
FahrasBenchWorld* readyFahrasWorld(benchmark::State& state)
{
    if (!fahrasAssetsPresent()) {
        state.SkipWithError("the sample assets are not built (scripts/build-assets)");
        return nullptr;
    }
    FahrasBenchWorld& world = fahrasWorld();
    if (!world.ready) {
        state.SkipWithError("the reader did not reach its page");
        return nullptr;
    }
    return &world;
}

// From creating the window to the first swapped frame that shows the anchor row first.
void firstAnchoredFrame(benchmark::State& state, const char* qml)
{
    FahrasBenchWorld* ready = readyFahrasWorld(state);
    if (!ready)
        return;
    FahrasBenchWorld& world = *ready;
    for (auto _ : state) {
        const double seconds = bench::firstFrameWhere(world.engine, qml, [](QQuickWindow* window) {
            return window->property("anchored").toBool();
        });
        if (seconds < 0) {
            state.SkipWithError("the window did not show its anchor row");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_ThumnTabFirstFrame(benchmark::State& state)
{
    firstAnchoredFrame(state, kFahrasWindow);
}
BENCHMARK(BM_ThumnTabFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlainRowsFirstFrame(benchmark::State& state)
{
    firstAnchoredFrame(state, kPlainWindow);
}
BENCHMARK(BM_PlainRowsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The mean frame while the list scrolls down 60 px a frame, from the move to the swap.
void scrollingFrames(benchmark::State& state, const char* qml, const char* listProperty)
{
    FahrasBenchWorld* ready = readyFahrasWorld(state);
    if (!ready)
        return;
    FahrasBenchWorld& world = *ready;
    std::unique_ptr<QObject> root = world.create(qml);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window || !bench::waitFor([&] { return window->property("anchored").toBool(); }, 20000)) {
        state.SkipWithError("the list did not open at its anchor");
        return;
    }
    bench::spin(300);
    auto* list = qvariant_cast<QQuickItem*>(window->property(listProperty));
    if (!list) {
        state.SkipWithError("no list");
        return;
    }
    bench::timeScrollSteps(state, window, list);
}

void BM_ThumnTabScrollFrame(benchmark::State& state)
{
    scrollingFrames(state, kFahrasWindow, "list");
}
BENCHMARK(BM_ThumnTabScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(160);

void BM_PlainRowsScrollFrame(benchmark::State& state)
{
    scrollingFrames(state, kPlainWindow, "list");
}
BENCHMARK(BM_PlainRowsScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(160);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The working copies of the databases go to a folder of the run's own.
    QTemporaryDir folders;
    AppFolders::setOverrideRoot(folders.path());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_WarmFahrasOpenings/iterations:3/manual_time", "BM_PlainOpeningVerses/iterations:3/manual_time");
    reporter.printRatio("BM_ThumnTabFirstFrame/iterations:5/manual_time", "BM_PlainRowsFirstFrame/iterations:5/manual_time");
    reporter.printRatio("BM_ThumnTabScrollFrame/iterations:160/manual_time",
                        "BM_PlainRowsScrollFrame/iterations:160/manual_time");
    g_fahrasWorld.reset();
    ServiceRegistry::global().clear();
    benchmark::Shutdown();
    return 0;
}
