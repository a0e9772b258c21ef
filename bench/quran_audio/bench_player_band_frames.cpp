// Frame times of the reader's player band, open, while the engine reports its position 20
// times a second (a report every 50 ms, position only: the band's progress row and collapsed
// line follow it, the band itself is not rebuilt), beside the anchor measured in the same run:
// an idle frame of the same open band with no reports (the window's content nudged so that
// the whole scene is drawn again). Each frame is timed by Qt Quick's own frame signals, from
// the animation step that starts it to its swapped image; an iteration is one second of
// reports and reports the mean of its frames. The player's rebuilds during the reports are
// counted (they should stay 0). Then the same reports with the listening set-up sheet open
// beside the band (its session over the same engine, wired as the sheet's host wires it, the
// reader and the downloads scripted): the sheet is drawn again only when what it shows of the
// engine changes, so its frames should match the idle one; its redraws are counted (0).
//   build/bench/quran_audio/bench_player_band_frames
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (run under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/registry/service_registry.h"
#include "features/quran/listening/listening_setup_services.h"
#include "features/quran/listening/listening_sheet_session.h"
#include "features/quran/listening/scripted_listening_ports.h"
#include "features/quran_audio/player/bottom_bar_player_state.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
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

// The band with the set-up sheet open above it, as the reader's menu opens it while playing.
const char* const kSheetWindow = R"(import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Quran.Listening
Window {
    width: 420; height: 900; visible: true
    color: AppColors.background
    QuranAudioDownloadsSheet {
        x: 0; y: 0; width: 420; height: 760
        setup: setupState
        panel: setupPanel
    }
    BottomBarQuranPlayer {
        x: 10; y: 780; width: 400
        band: true; expanded: true
        readerSurah: 2; readerSurahName: "البقرة"
    }
})";

// The panel's buttons: nothing runs during the benchmark.
class IdleCommands final : public ListeningPanelCommands
{
public:
    QFuture<void> pause() override { return listening_testing::done(); }
    QFuture<void> resume() override { return listening_testing::done(); }
    QFuture<void> downloadSurah(int) override { return listening_testing::done(); }
    QFuture<void> deleteSurah(int) override { return listening_testing::done(); }
    QFuture<void> repairSurah(int) override { return listening_testing::done(); }
};

// The sheet's session over the rig's engine; the reader and the downloads scripted.
struct SheetSession
{
    listening_testing::FakeQuran quran;
    listening_testing::FakeDownloads downloads;
    std::unique_ptr<ServiceListeningEngine> engine;
    IdleCommands commands;
    std::unique_ptr<ListeningSheetSession> session;
    int redraws = 0;

    explicit SheetSession(QuranAudioService& service)
        : engine(std::make_unique<ServiceListeningEngine>(service))
    {
        session = std::make_unique<ListeningSheetSession>(ListeningSetupServices{&quran, engine.get(), &downloads, nullptr},
                                                          commands);
        QObject::connect(&service, &QuranAudioService::stateChanged, session.get(), &ListeningSheetSession::engineChanged);
        QObject::connect(session->state(), &ListeningSetupState::changed, [this] { ++redraws; });
    }
};

struct BandWindow
{
    testing::AudioServiceRig rig;
    QQmlEngine engine;
    std::unique_ptr<SheetSession> sheet;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    BottomBarPlayerState* player = nullptr;

    explicit BandWindow(bool withSheet = false)
    {
        ServiceRegistry::global().putUnowned(*rig.service);
        rig.service->setStateForTesting(playingState(rig.voice()));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (withSheet) {
            sheet = std::make_unique<SheetSession>(*rig.service);
            engine.rootContext()->setContextProperty(QStringLiteral("setupState"), sheet->session->state());
            engine.rootContext()->setContextProperty(QStringLiteral("setupPanel"), sheet->session->panel());
            QObject::connect(sheet->session.get(), &ListeningSheetSession::panelChanged, &engine, [this] {
                engine.rootContext()->setContextProperty(QStringLiteral("setupPanel"), sheet->session->panel());
            });
        }
        QQmlComponent component(&engine);
        component.setData(QByteArray(withSheet ? kSheetWindow : kBandWindow), QUrl(QStringLiteral("bench.qml")));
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
std::unique_ptr<BandWindow> g_sheet;

BandWindow& band()
{
    if (!g_band)
        g_band = std::make_unique<BandWindow>();
    return *g_band;
}

// Made after the band's own benchmarks, whose window then goes.
BandWindow& bandWithSheet()
{
    if (!g_sheet) {
        ServiceRegistry::global().clear();
        g_band.reset();
        g_sheet = std::make_unique<BandWindow>(true);
    }
    return *g_sheet;
}

// Mean frame of one second of reports on the window; its frames counted.
void runReports(benchmark::State& state, BandWindow& b, double& frames)
{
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
}

// One frame of the window drawn again whole, no reports.
void runIdleFrames(benchmark::State& state, BandWindow& b)
{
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

void BM_IdleFrame(benchmark::State& state)
{
    BandWindow& b = band();
    if (!b.ready()) {
        state.SkipWithError("the band did not open");
        return;
    }
    runIdleFrames(state, b);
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
    runReports(state, b, frames);
    state.counters["frames_per_second"] = frames / double(state.iterations());
    state.counters["player_rebuilds"] = double(b.player->rebuilds() - rebuildsBefore);
}

void BM_SheetIdleFrame(benchmark::State& state)
{
    BandWindow& b = bandWithSheet();
    if (!b.ready()) {
        state.SkipWithError("the band did not open under the sheet");
        return;
    }
    runIdleFrames(state, b);
}

void BM_SetupSheetAt20Reports(benchmark::State& state)
{
    BandWindow& b = bandWithSheet();
    if (!b.ready()) {
        state.SkipWithError("the band did not open under the sheet");
        return;
    }
    const int redrawsBefore = b.sheet->redraws;
    double frames = 0;
    runReports(state, b, frames);
    state.counters["frames_per_second"] = frames / double(state.iterations());
    state.counters["sheet_redraws"] = double(b.sheet->redraws - redrawsBefore);
}

BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBandAt20Reports)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetIdleFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetupSheetAt20Reports)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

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
    reporter.printRatio("BM_SetupSheetAt20Reports/iterations:10/manual_time", "BM_SheetIdleFrame/iterations:120/manual_time");
    reporter.printRatio("BM_SetupSheetAt20Reports/iterations:10/manual_time", "BM_IdleFrame/iterations:120/manual_time");
    benchmark::Shutdown();
    ServiceRegistry::global().clear();
    g_sheet.reset();
    g_band.reset();
    return 0;
}
