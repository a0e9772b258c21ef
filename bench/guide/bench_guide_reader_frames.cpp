// Frame times of the reader at 1600 x 1000 with the guided tour on its page-turning step (the
// spotlight over the two-page spread, its halo pulsing, the card), beside the reader alone
// (the anchor, measured in the same run): each frame timed from the window's update request
// to the swapped frame.
//   build/bench/guide/bench_guide_reader_frames
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "core/guide/guide_service.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QQuickItem>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

using bench::spin;
using bench::waitFor;

void readerFrames(benchmark::State& state, bool tour)
{
    if (!bench::requireSamplePages(state, AssetBundle::exists(mushafPageSvgAsset(3))))
        return;
    ReaderGallery::ensureServices();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Reader/qml/ReaderGalleryWindow.qml")));
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) {
        state.SkipWithError("the reader window did not load");
        return;
    }
    window->resize(1600, 1000);
    MushafReaderScreenState* reader = nullptr;
    waitFor([&] {
        reader = window->findChild<MushafReaderScreenState*>();
        return reader && reader->controller();
    });
    if (!reader) {
        state.SkipWithError("the reader screen did not start");
        return;
    }
    reader->controller()->navigateToPage(100);
    spin(1500);
    if (tour) {
        reader->showGuideFrom(1);
        spin(2500); // settled, the card in
        if (!GuideService::instance().isRunning()) {
            state.SkipWithError("the tour did not start");
            return;
        }
    }
    // A still reader draws no new frame on request, so every frame is forced by nudging the
    // opacity of the window's content; both runs then repaint the whole reader.
    QQuickItem* content = window->contentItem()->childItems().value(0);
    if (!content) {
        state.SkipWithError("the reader window has no content");
        return;
    }
    bool nudged = false;
    for (auto _ : state) {
        QElapsedTimer t;
        bool swapped = false;
        const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
        t.start();
        nudged = !nudged;
        content->setOpacity(nudged ? 0.999 : 1.0);
        window->requestUpdate();
        const bool drawn = waitFor([&] { return swapped; }, 5000);
        QObject::disconnect(c);
        if (!drawn) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    content->setOpacity(1.0);
}

void BM_ReaderFrame(benchmark::State& state)
{
    readerFrames(state, false);
}
void BM_ReaderFrameWithTour(benchmark::State& state)
{
    readerFrames(state, true);
}
BENCHMARK(BM_ReaderFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderFrameWithTour)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Frames are drawn by the software renderer on every platform, so the figures compare.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ReaderFrameWithTour/iterations:120/manual_time", "BM_ReaderFrame/iterations:120/manual_time");
    benchmark::Shutdown();
    return 0;
}
