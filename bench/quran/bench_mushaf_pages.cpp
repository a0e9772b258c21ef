// Page art over every sample page: the compile (inflate, sentinels, SVG to stream), the read
// of a precompiled page (inflated and checked, as the compile worker does), the recoloured
// decode, and the paint of a decoded page at 1200 × 1700 on one thread and as a snapshot
// renders it (in bands on several threads, and the same bands on one thread, whose ratio shows
// what the threads gave on this machine), set beside QSvgRenderer's load and render of the
// same page at the same size; a cold page (its stored art compiled, decoded and drawn as a
// snapshot) beside QSvgRenderer's load and render, and the same from the page's precompiled
// asset (the road the reader takes); and the whole page as a 1200-pixel page image (the shared
// image renderer, median and slowest page) beside the paint of the decoded page at the same
// width.
// With --benchmark_repetitions=N the ratios are of the medians.
//   build/bench/quran/bench_mushaf_pages [--benchmark_filter=...]
// The pages come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "data/mushaf/mushaf_page_source.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/mushaf_share/page_image.h"
#include "packages/vector_stream/vector_stream_pack.h"
#include "core/compression/compression.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace sq;

namespace {

constexpr QSize kTarget(1200, 1700);

struct Page
{
    QByteArray svgz;
    QByteArray svg;
    QByteArray stream;
    QByteArray precompiled; // the page's precompiled asset
    std::shared_ptr<const VectorPicture> picture;
};

std::vector<Page>& pages()
{
    static std::vector<Page> all = [] {
        const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
        std::vector<Page> loaded;
        for (int p = 1; p <= 602; ++p) {
            QFile file(root + u'/' + mushafPageSvgAsset(p));
            if (!file.open(QIODevice::ReadOnly))
                break;
            Page page;
            page.svgz = file.readAll();
            page.svg = inflatePageBytes(page.svgz);
            page.stream = compileMushafPage(page.svgz, file.fileName());
            // The precompiled stream the assets hold, else one made here as the asset writer does.
            QFile stored(root + u'/' + mushafPageVecAsset(p));
            page.precompiled = stored.open(QIODevice::ReadOnly) ? stored.readAll() : gzipCompress(packVectorStream(page.stream), 9);
            page.picture = decodeVectorPicture(page.stream);
            loaded.push_back(std::move(page));
        }
        return loaded;
    }();
    return all;
}

bool havePages(benchmark::State& state)
{
    return bench::requireSamplePages(state, !pages().empty());
}

const MushafRecolourMap& darkMap()
{
    static const MushafRecolourMap map = [] {
        for (const MushafPalette& p : MushafPalettes::all())
            if (p.isDark())
                return mushafRecolourMap(libyanMushafInks(p));
        return mushafRecolourMap(libyanMushafInks(MushafPalettes::defaultLight()));
    }();
    return map;
}

void BM_CompilePage(benchmark::State& state)
{
    if (!havePages(state))
        return;
    size_t i = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const Page& page = pages()[i++ % pages().size()];
        QByteArray stream = compileMushafPage(page.svgz, QString());
        bytes += stream.size();
        benchmark::DoNotOptimize(stream);
    }
    state.counters["stream_KiB"] = benchmark::Counter(double(bytes) / 1024 / double(state.iterations()));
}

// What the compile worker does with a page's precompiled asset: inflate it and check it.
void BM_ReadPrecompiledPage(benchmark::State& state)
{
    if (!havePages(state))
        return;
    size_t i = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const Page& page = pages()[i++ % pages().size()];
        bytes += page.precompiled.size();
        QByteArray stream = runMushafCompileRequest({page.precompiled, QString(), true, {}});
        benchmark::DoNotOptimize(stream);
    }
    // What a page's precompiled asset weighs, beside its art's (svgz_KiB).
    state.counters["asset_KiB"] = benchmark::Counter(double(bytes) / 1024 / double(state.iterations()));
    qint64 art = 0;
    for (const Page& page : pages())
        art += page.svgz.size();
    state.counters["svgz_KiB"] = double(art) / 1024 / double(pages().size());
}

void BM_DecodeRecolouredPage(benchmark::State& state)
{
    if (!havePages(state))
        return;
    size_t i = 0;
    for (auto _ : state) {
        auto picture = decodeRecolouredMushafPage(pages()[i++ % pages().size()].stream, darkMap());
        benchmark::DoNotOptimize(picture);
    }
}

// Paints each page once ("first": the page's first paint, as for a new raster snapshot), or
// with each page painted once before ("repaint": a page already shown). The image is
// cleared outside the timing, as for QSvgRenderer below.
void BM_PaintDecodedPage(benchmark::State& state, bool repaint)
{
    if (!havePages(state))
        return;
    QImage image(kTarget, QImage::Format_ARGB32_Premultiplied);
    const QRectF target{QPointF(), QSizeF(kTarget)};
    size_t i = 0;
    for (auto _ : state) {
        const VectorPicture& picture = *pages()[i++ % pages().size()].picture;
        state.PauseTiming();
        if (repaint) {
            QPainter warm(&image);
            picture.paint(warm, target);
        }
        image.fill(Qt::white);
        state.ResumeTiming();
        QPainter painter(&image);
        picture.paint(painter, target);
        painter.end();
        benchmark::ClobberMemory();
    }
}

// Each page drawn as a page snapshot draws it: into a cleared image, in bands on several
// threads at once.
void BM_RenderDecodedPage(benchmark::State& state, int fixedThreads = 0)
{
    if (!havePages(state))
        return;
    QImage image(kTarget, QImage::Format_ARGB32_Premultiplied);
    size_t i = 0;
    for (auto _ : state) {
        const VectorPicture& picture = *pages()[i++ % pages().size()].picture;
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        QTransform transform;
        transform.scale(kTarget.width() / picture.size().width(), kTarget.height() / picture.size().height());
        picture.render(image, transform, fixedThreads ? fixedThreads : vectorRenderThreads());
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = fixedThreads ? fixedThreads : vectorRenderThreads();
}

// A page the reader has not seen: what is stored read into a stream (its art compiled, or a
// precompiled stream inflated and checked, as the compile worker does), decoded in the
// palette's colours and drawn as a snapshot.
void BM_ColdPage(benchmark::State& state, bool precompiled)
{
    if (!havePages(state))
        return;
    QImage image(kTarget, QImage::Format_ARGB32_Premultiplied);
    size_t i = 0;
    for (auto _ : state) {
        const Page& page = pages()[i++ % pages().size()];
        state.PauseTiming();
        image.fill(Qt::white);
        state.ResumeTiming();
        const QByteArray stream = runMushafCompileRequest({precompiled ? page.precompiled : page.svgz, QString(), precompiled, {}});
        const auto picture = decodeRecolouredMushafPage(stream, darkMap());
        QTransform transform;
        transform.scale(kTarget.width() / picture->size().width(), kTarget.height() / picture->size().height());
        picture->render(image, transform, vectorRenderThreads());
        benchmark::ClobberMemory();
    }
}

// Each page's whole band as a page image 1200 pixels wide, from its parsed document, through
// the image worker (the document parse is outside the timing, as the decode is for the paint).
void BM_RenderPageImage(benchmark::State& state)
{
    if (!havePages(state))
        return;
    static const std::vector<MushafSvgDocumentPtr> documents = [] {
        std::vector<MushafSvgDocumentPtr> out;
        for (const Page& page : pages()) {
            auto markup = std::make_shared<MushafPageMarkup>();
            markup->svg = QString::fromUtf8(page.svg);
            out.push_back(readMushafPageDocument(markup));
        }
        return out;
    }();
    const MushafInks inks = MushafInks::of(MushafPalettes::defaultLight());
    std::vector<double> ms;
    size_t i = 0;
    for (auto _ : state) {
        const size_t at = i++ % documents.size();
        QElapsedTimer timer;
        timer.start();
        QFuture<QImage> image = renderMushafPageImage(documents[at], inks, MushafPageBand{int(at) + 1, 0, 1});
        image.waitForFinished();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(image.result());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["slowest_ms"] = ms.back();
    }
}

void BM_QSvgRendererLoadAndRender(benchmark::State& state)
{
    if (!havePages(state))
        return;
    QImage image(kTarget, QImage::Format_ARGB32_Premultiplied);
    size_t i = 0;
    for (auto _ : state) {
        QSvgRenderer renderer(pages()[i++ % pages().size()].svg);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(), QSizeF(kTarget)));
        painter.end();
        benchmark::ClobberMemory();
    }
}

void BM_QSvgRendererRenderOnly(benchmark::State& state)
{
    if (!havePages(state))
        return;
    QImage image(kTarget, QImage::Format_ARGB32_Premultiplied);
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = std::make_unique<QSvgRenderer>(pages()[i++ % pages().size()].svg);
        image.fill(Qt::white);
        state.ResumeTiming();
        QPainter painter(&image);
        renderer->render(&painter, QRectF(QPointF(), QSizeF(kTarget)));
        painter.end();
        benchmark::ClobberMemory();
    }
}

} // namespace

// Each benchmark runs once over every page.
BENCHMARK(BM_CompilePage)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_ReadPrecompiledPage)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_DecodeRecolouredPage)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK_CAPTURE(BM_PaintDecodedPage, first, false)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK_CAPTURE(BM_PaintDecodedPage, repaint, true)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK_CAPTURE(BM_RenderDecodedPage, one, 1)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK_CAPTURE(BM_RenderDecodedPage, bands, 0)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK_CAPTURE(BM_ColdPage, compiled, false)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK_CAPTURE(BM_ColdPage, precompiled, true)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_RenderPageImage)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_QSvgRendererLoadAndRender)->Unit(benchmark::kMillisecond)->Iterations(602);
BENCHMARK(BM_QSvgRendererRenderOnly)->Unit(benchmark::kMillisecond)->Iterations(602);

// Writes pages decoded in a light and a dark palette as PNG files, to look at.
void renderPngs(const QString& folder)
{
    const MushafPalette* dark = nullptr;
    for (const MushafPalette& p : MushafPalettes::all())
        if (p.isDark() && !dark)
            dark = &p;
    for (size_t index : {size_t(0), size_t(1), size_t(2), size_t(49), size_t(300), size_t(601)}) {
        if (index >= pages().size())
            continue;
        for (const MushafPalette* palette : {&MushafPalettes::defaultLight(), dark}) {
            if (!palette)
                continue;
            const auto picture = decodeRecolouredMushafPage(pages()[index].stream, mushafRecolourMap(libyanMushafInks(*palette)));
            QImage image(kTarget, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            picture->paint(painter, QRectF(QPointF(), QSizeF(kTarget)));
            painter.end();
            image.save(QStringLiteral("%1/page%2_%3.png").arg(folder).arg(index + 1, 3, 10, QLatin1Char('0')).arg(palette->id()));
        }
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // --render-png=<folder>: only write the look-at pages.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--render-png=")) {
            renderPngs(QString::fromLocal8Bit(arg.mid(13)));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_RenderPageImage/iterations:602", "BM_PaintDecodedPage/first/iterations:602");
    reporter.printRatio("BM_QSvgRendererLoadAndRender/iterations:602", "BM_PaintDecodedPage/first/iterations:602");
    // The goals: a decoded page's repaint at most 0.35 of QSvgRenderer's render, a cold page at
    // most 0.5 of its load and render.
    reporter.printRatio("BM_PaintDecodedPage/repaint/iterations:602", "BM_QSvgRendererRenderOnly/iterations:602");
    reporter.printRatio("BM_RenderDecodedPage/bands/iterations:602", "BM_QSvgRendererRenderOnly/iterations:602");
    reporter.printRatio("BM_RenderDecodedPage/bands/iterations:602", "BM_RenderDecodedPage/one/iterations:602");
    reporter.printRatio("BM_ColdPage/compiled/iterations:602", "BM_QSvgRendererLoadAndRender/iterations:602");
    reporter.printRatio("BM_ColdPage/precompiled/iterations:602", "BM_QSvgRendererLoadAndRender/iterations:602");
    benchmark::Shutdown();
    return 0;
}
