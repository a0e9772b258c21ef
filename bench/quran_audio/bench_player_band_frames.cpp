// Frame times of the reader's player band, open, while the engine reports its position 20
// times a second (a report every 50 ms, position only: the band's progress row and collapsed
// line follow it, the band itself is not rebuilt), beside the anchor measured in the same run:
// an idle frame of the same open band with no reports (the window's content nudged so that
// the whole scene is drawn again). Each frame is timed by Qt Quick's own frame signals, from
// the animation step that starts it to its swapped image; an iteration is one second of
// reports and reports the mean of its frames. The player's rebuilds during the reports are
// counted (they should stay 0).
//   build/bench/quran_audio/bench_player_band_frames
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (run under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/player/bottom_bar_player_state.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QTimer>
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
using bench::spin;
using bench::waitFor;

const char* const kBandWindow = R"(import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio
Window {
    width: 420; height: 300; visible: true
    color: AppColors.background
    BottomBarQuranPlayer {
        x: 10; y: 60; width: 400
        band: true; expanded: true
        readerSurah: 2; readerSurahName: "البقرة"
    }
})";

QuranAudioPlaybackState playingState(const QString& voice)
{
    QuranAudioPlaybackState s;
    s.status = QuranPlaybackStatus::playing;
    s.voiceId = voice;
    s.surahNumber = 2;
    s.ayahNumber = 5;
    s.position = std::chrono::milliseconds(60'000);
    s.duration = std::chrono::milliseconds(3'600'000);
    s.sourceKind = QuranAudioSourceKind::streamUrl;
    s.canStepBack = true;
    s.canStepForward = true;
    return s;
}

struct BandWindow
{
    testing::AudioServiceRig rig;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    BottomBarPlayerState* player = nullptr;

    BandWindow()
    {
        ServiceRegistry::global().putUnowned(*rig.service);
        rig.service->setStateForTesting(playingState(rig.voice()));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(kBandWindow), QUrl(QStringLiteral("bench.qml")));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return;
        }
        waitFor([this] {
            player = window->findChild<BottomBarPlayerState*>();
            return player && player->shown();
        });
        // The band grows in (300 ms) and opens (320 ms).
        spin(900);
    }
    bool ready() const { return player && player->shown() && player->expanded(); }

    // One position-only report, 50 ms on.
    void report()
    {
        QuranAudioPlaybackState s = rig.service->currentState();
        s.position += std::chrono::milliseconds(50);
        rig.service->setStateForTesting(s);
    }
};

std::unique_ptr<BandWindow> g_band;

BandWindow& band()
{
    if (!g_band)
        g_band = std::make_unique<BandWindow>();
    return *g_band;
}

void BM_IdleFrame(benchmark::State& state)
{
    BandWindow& b = band();
    if (!b.ready()) {
        state.SkipWithError("the band did not open");
        return;
    }
    QQuickItem* content = b.window->contentItem()->childItems().value(0);
    bool nudged = false;
    for (auto _ : state) {
        FrameTrace trace(b.window);
        nudged = !nudged;
        content->setOpacity(nudged ? 0.999 : 1.0);
        b.window->requestUpdate();
        if (!waitFor([&] { return !trace.frames().empty(); }, 5000)) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(trace.frames().front());
    }
    content->setOpacity(1.0);
}

void BM_OpenBandAt20Reports(benchmark::State& state)
{
    BandWindow& b = band();
    if (!b.ready()) {
        state.SkipWithError("the band did not open");
        return;
    }
    const int rebuildsBefore = b.player->rebuilds();
    double frames = 0;
    for (auto _ : state) {
        FrameTrace trace(b.window);
        QTimer reports;
        reports.setInterval(50);
        QObject::connect(&reports, &QTimer::timeout, [&b] { b.report(); });
        reports.start();
        spin(1000);
        reports.stop();
        frames += double(trace.frames().size());
        state.SetIterationTime(bench::meanFrameSeconds(trace.frames(), 0));
    }
    state.counters["frames_per_second"] = frames / double(state.iterations());
    state.counters["player_rebuilds"] = double(b.player->rebuilds() - rebuildsBefore);
}

BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBandAt20Reports)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    // Every frame signal on this thread, whatever the platform's render loop would be.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    if (band().window)
        std::printf("renderer: %s\n", bench::rendererName(band().window));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_OpenBandAt20Reports/iterations:10/manual_time", "BM_IdleFrame/iterations:120/manual_time");
    benchmark::Shutdown();
    ServiceRegistry::global().clear();
    g_band.reset();
    return 0;
}
