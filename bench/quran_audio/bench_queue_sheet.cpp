// The play queue sheet's first frame with 114 items in the queue (the first playing): the
// sheet's body made and shown, timed from its creation to its first swapped frame, beside the
// anchor, the same for an empty body with no engine (its one note). Offscreen with the
// software renderer unless the environment says otherwise; the ratio is printed at the end.
//   build/bench/quran_audio/bench_queue_sheet

#include "bench/support/quick_bench_main.h"
#include "bench/support/quick_items.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "features/quran_audio/playlists/playlist_services.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QElapsedTimer>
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

// Measures how long the queue sheet's body takes to reach the screen, with a playing engine and
// with none. QueueWindow::load() makes one window, prepares the body's component and queues 114
// surahs; firstFrameSeconds() then creates a body in that window, times it and destroys it again.
// Both benchmarks share the window through queueWindow() and differ only in the audio service set
// before the body is made.
const char* const kQueueWindow = R"(import QtQuick
import Qirfa.Theme
Window {
    width: 680; height: 860; visible: true
    color: AppColors.surface
})";

const char* const kQueueBody = R"(import QtQuick
import Qirfa.QuranAudio
QuranQueueSheetBody { width: 680; height: 860 })";

struct QueueWindow
{
    testing::AudioServiceRig rig;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    // Prepared once in load() and reused, so the timed part creates a body and does not load its
    // QML source again.
    std::unique_ptr<QQmlComponent> body;

    bool load()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(kQueueWindow), QUrl(QStringLiteral("bench.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        body = std::make_unique<QQmlComponent>(&engine);
        body->setData(QByteArray(kQueueBody), QUrl(QStringLiteral("body.qml")));
        if (body->isError()) {
            std::fprintf(stderr, "%s\n", qPrintable(body->errorString()));
            return false;
        }
        QList<QuranQueueItem> items;
        for (int s = 1; s <= 114; ++s)
            items << QuranQueueItem{rig.voice(), s};
        const QFuture<void> played = rig.service->playQueue(items, 0);
        bench::waitFor([&] { return played.isFinished(); }, 5000);
        bench::spin(200);
        return rig.service->queueSnapshot().items->size() == 114;
    }

    // From creation to the first frame that shows it.
    double firstFrameSeconds(bool withEngine)
    {
        // Has to precede create(), so that the service, or its absence, is already settled while
        // the body is being made.
        setPlaylistAudioServiceForTesting(withEngine ? rig.service.get() : nullptr);
        QElapsedTimer since;
        since.start();
        std::unique_ptr<QObject> made(body->create());
        auto* item = qobject_cast<QQuickItem*>(made.get());
        if (!item)
            return 0;
        // create() gives the item no place in the scene; until it is parented to the window's
        // content it cannot be drawn. made still owns it.
        item->setParentItem(window->contentItem());
        const double seconds = bench::secondsUntilFrameShows(window, since, [] { return true; });
        // Removes the body before the next iteration, so bodies don't pile up in the window. The
        // time is already taken, so this and the event run after it aren't counted.
        made.reset();
        bench::spin(5);
        return seconds;
    }
};

std::unique_ptr<QueueWindow> g_queueWindow;

QueueWindow* queueWindow()
{
    if (!g_queueWindow) {
        g_queueWindow = std::make_unique<QueueWindow>();
        if (!g_queueWindow->load())
            std::fprintf(stderr, "the queue did not load\n");
    }
    return g_queueWindow->window ? g_queueWindow.get() : nullptr;
}

void BM_QueueSheetFirstFrame(benchmark::State& state)
{
    QueueWindow* w = queueWindow();
    if (!w) {
        state.SkipWithError("the window did not load");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(w->firstFrameSeconds(true));
}
// Manual time makes the library use the value from SetIterationTime(), which leaves out the
// cleanup after each frame. The fixed count and the manual time both become part of the name, as
// main() spells it.
BENCHMARK(BM_QueueSheetFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_EmptySheetFirstFrame(benchmark::State& state)
{
    QueueWindow* w = queueWindow();
    if (!w) {
        state.SkipWithError("the window did not load");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(w->firstFrameSeconds(false));
}
BENCHMARK(BM_EmptySheetFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Runs before QGuiApplication, which reads the platform settings from the environment when it
    // is constructed.
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_QueueSheetFirstFrame/iterations:20/manual_time",
                       "BM_EmptySheetFirstFrame/iterations:20/manual_time");
    // The service belongs to the rig inside g_queueWindow, so the pointer is cleared before the
    // window goes. The window in turn must go while app still exists; as a global it would
    // otherwise outlive main().
    setPlaylistAudioServiceForTesting(nullptr);
    g_queueWindow.reset();
    benchmark::Shutdown();
    return 0;
}
