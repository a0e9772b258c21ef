// Frame times of the reader at 1600 x 1000 with the guided tour on its page-turning step (the
// spotlight over the two-page spread, its halo pulsing, the card), beside the reader alone
// (the anchor, measured in the same run): each frame timed from the window's update request
// to the swapped frame.
//   build/bench/guide/bench_guide_reader_frames
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/quick_items.h"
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
    QQuickItem* content = window->contentItem()->childItems().value(0);
    if (!content) {
        state.SkipWithError("the reader window has no content");
        return;
    }
    bench::timeForcedFrames(state, window, content);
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
    return bench::runReaderFrameBenchmarks(argc, argv, SQ_DEFAULT_ASSET_DIR,
                                           "BM_ReaderFrameWithTour/iterations:120/manual_time",
                                           "BM_ReaderFrame/iterations:120/manual_time");
}
