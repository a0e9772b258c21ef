// The full-page frame's art: composing a leaf's frame picture (page 50, the odd single-page
// layout) cold (a fresh art: the frame's precompiled streams read and decoded, the margin
// compiled from its SVG and decoded) and warm (the decoded frames cached: the margin decoded
// and the picture composed), the warm one beside the cold as its anchor; and one frame part
// compiled from its SVG beside the same part taken from its precompiled stream as the anchor
// (both decoded into a picture). Last, the frame view's slide (t from 0 to 1 over 60 ticks)
// over a page whose composition answers none and over one whose composition fails: one
// composition each, whatever the ticks, beside the warm composition.
//   build/bench/quran_page_view/bench_full_page_art [--benchmark_filter=...]
// Art comes from SQ_ASSET_DIR, else SQ_SAMPLE_ASSET_DIR, else the build's sample assets.

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/assets/asset_bundle.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/page_view/sdq_full_page_frame.h"
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "packages/mushaf_share/frame_art.h"
#include "packages/mushaf_share/inflate.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtGui/QGuiApplication>

#include <stdexcept>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

constexpr int kPage = 50;

bool haveArt(benchmark::State& state)
{
    return bench::requireSamplePages(state, AssetBundle::exists(sdqFrameAsset(true))
                                                && AssetBundle::exists(sdqMarginAsset(kPage)));
}

QByteArray readAsset(const QString& key)
{
    QFile file(AssetBundle::filePath(key));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop until the composition is there; its seconds.
double composeOnce(SdqFullPageArt& art, const SdqFrameInks& inks)
{
    QElapsedTimer since;
    since.start();
    QFuture<SdqFramePicture> picture = art.composite(kPage, inks, SdqFrameLayout::of(true, false));
    while (!picture.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    benchmark::DoNotOptimize(picture.result());
    return double(since.nsecsElapsed()) / 1e9;
}

void BM_CompositeCold(benchmark::State& state)
{
    if (!haveArt(state))
        return;
    const SdqFrameInks inks = sdqFrameInks(MushafPalettes::defaultLight());
    for (auto _ : state) {
        SdqFullPageArt art;
        // The table is loaded once per process in the app: not part of a composition.
        QFuture<SdqFullPageDataPtr> table = art.data();
        while (!table.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(composeOnce(art, inks));
    }
}

void BM_CompositeWarm(benchmark::State& state)
{
    if (!haveArt(state))
        return;
    const SdqFrameInks inks = sdqFrameInks(MushafPalettes::defaultLight());
    SdqFullPageArt art;
    composeOnce(art, inks);
    for (auto _ : state)
        state.SetIterationTime(composeOnce(art, inks));
    state.counters["frame_decodes"] = art.counters().frameDecodes;
}

void BM_FrameCompiledFromSvg(benchmark::State& state)
{
    if (!haveArt(state))
        return;
    const QByteArray svg = readAsset(sdqFrameAsset(true));
    const MushafRecolourMap colours = sdqFrameInks(MushafPalettes::defaultLight()).colours();
    for (auto _ : state) {
        const std::optional<QByteArray> stream = compileSdqFrameLayer(svg, SdqFramePart::outer);
        benchmark::DoNotOptimize(decodeRecolouredMushafPage(*stream, colours));
    }
}

void BM_FrameFromPrecompiledStream(benchmark::State& state)
{
    if (!haveArt(state))
        return;
    const QByteArray gz = readAsset(*sdqPrecompiledFrameAsset(true, SdqFramePart::outer));
    const MushafRecolourMap colours = sdqFrameInks(MushafPalettes::defaultLight()).colours();
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeRecolouredMushafPage(inflatePageBytes(gz), colours));
}

// The frame view slid in over a page whose art answers at once (none, or a failure).
void slide(benchmark::State& state, bool failing)
{
    int compositions = 0;
    SdqFullPageFrame::setComposer([&compositions, failing](int, const SdqFrameInks&, const SdqFrameLayout&) {
        ++compositions;
        QPromise<SdqFramePicture> promise;
        promise.start();
        if (failing)
            promise.setException(std::make_exception_ptr(std::runtime_error("no art")));
        else
            promise.addResult(SdqFramePicture());
        promise.finish();
        return promise.future();
    });
    SdqFullPageFrame::setFailureReporter([](const QString&, const QString&) {});
    SdqPagePlacement placement;
    placement.matrix = SdqMat3::scaleTranslate(1, 658, 1, 893.5);
    placement.corners = {QPointF(828, 998), QPointF(4392, 998), QPointF(4392, 6293), QPointF(828, 6293)};
    const QRectF body(20, 40, 390.4, 550.4);
    const SdqFrameLayout layout = SdqFrameLayout::of(true, false);
    const auto geometry = std::make_shared<const SdqFullPageGeometry>(
        body, layout, sdqFullPageBox(body, layout.size(), true, std::nullopt), placement);
    int slides = 0;
    for (auto _ : state) {
        QElapsedTimer since;
        since.start();
        SdqFullPageFrame frame;
        frame.setSize(QSizeF(430, 630));
        frame.setPage(kPage);
        frame.setGeometry(geometry);
        for (int tick = 1; tick <= 60; ++tick) {
            frame.setT(tick / 60.0);
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(double(since.nsecsElapsed()) / 1e9);
        ++slides;
    }
    SdqFullPageFrame::setComposer({});
    SdqFullPageFrame::setFailureReporter({});
    state.counters["compositions_per_slide"] = slides ? double(compositions) / slides : 0;
}

void BM_SlideOverUnplacedPage(benchmark::State& state)
{
    slide(state, false);
}

void BM_SlideOverFailingPage(benchmark::State& state)
{
    slide(state, true);
}

} // namespace

BENCHMARK(BM_CompositeCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_CompositeWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_FrameCompiledFromSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFromPrecompiledStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlideOverUnplacedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_SlideOverFailingPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv)
{
    sq::bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_CompositeWarm/iterations:100/manual_time", "BM_CompositeCold/iterations:30/manual_time");
    reporter.printRatio("BM_FrameCompiledFromSvg", "BM_FrameFromPrecompiledStream");
    reporter.printRatio("BM_SlideOverUnplacedPage/iterations:100/manual_time", "BM_CompositeWarm/iterations:100/manual_time");
    reporter.printRatio("BM_SlideOverFailingPage/iterations:100/manual_time", "BM_CompositeWarm/iterations:100/manual_time");
    benchmark::Shutdown();
    return 0;
}
