// The washes over the printed page, in ms per paint of a 1200 × 1700 page: the range wash of
// every ayah on sample page 50, the highlight of its longest ayah and one hover-glow frame,
// each recomputing its geometry as the painters do on every paint. The anchor is the page's
// own picture painted at the same size in the same run (the page paint of the page view).
// The colour marks: 15 marked ayahs of one page, anchored on the highlight of one ayah of the
// same page. The recitation word frame: one frame of its glide (a tick and the glow's paint) on
// a word of the longest ayah's first line, with the cached glow image (the nine-patch) and
// without it (the direct blur of the first frames), beside the page paint.
//   build/bench/quran_overlays/bench_quran_overlays
// Assets come from SQ_ASSET_DIR, else SQ_SAMPLE_ASSET_DIR, else the build's sample assets.

#include "bench/support/page_paint.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/assets/asset_bundle.h"
#include "core/theme/mushaf_palettes.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "features/quran/overlays/ayah_highlight_item.h"
#include "features/quran/overlays/ayah_hover_glow_item.h"
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/ayah_mark_painter.h"
#include "features/quran/overlays/ayah_range_highlight_item.h"
#include "features/quran/overlays/recitation_word_glow.h"
#include "features/quran/overlays/word_frame_glide.h"
#include "features/quran/overlays/word_glow_cache.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "packages/mushaf_share/inks.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <optional>

using namespace sq;

namespace {

constexpr int kPage = 50;
const QRectF kPageRect(0, 0, 1200, 1700);

template <class T>
std::optional<T> await(QFuture<T> future)
{
    return bench::awaitValue(std::move(future));
}

const QList<LibyanAyahRegion>& pageRegions()
{
    static const QList<LibyanAyahRegion> regions = [] {
        LibyanMushafGeometryRepository repository;
        return await(repository.listAyahsOnPage(kPage)).value_or(QList<LibyanAyahRegion>());
    }();
    return regions;
}

// The ayah with the most lines on the page (the first of equals).
std::optional<LibyanAyahRegion> longestAyah()
{
    std::optional<LibyanAyahRegion> longest;
    qsizetype most = 0;
    for (const LibyanAyahRegion& r : pageRegions()) {
        const qsizetype lines = mergedInkLineRectsForLibyanAyah(r, kPageRect, kPage).size();
        if (lines > most) {
            most = lines;
            longest = r;
        }
    }
    return longest;
}

// The first page from 580 on with at least 15 ayahs (the short surahs), with its regions.
struct MarkedPage
{
    int page = 0;
    QList<LibyanAyahRegion> regions;
};

const MarkedPage& markedPage()
{
    static const MarkedPage found = [] {
        LibyanMushafGeometryRepository repository;
        MarkedPage best;
        for (int page = 580; page <= 602; ++page) {
            const QList<LibyanAyahRegion> regions
                = await(repository.listAyahsOnPage(page)).value_or(QList<LibyanAyahRegion>());
            if (regions.size() > best.regions.size())
                best = MarkedPage{page, regions};
            if (best.regions.size() >= 15)
                break;
        }
        return best;
    }();
    return found;
}

bool haveRegions(benchmark::State& state)
{
    return bench::requireSamplePages(state, !pageRegions().isEmpty());
}

template <class Paint>
void timePaints(benchmark::State& state, Paint paint)
{
    bench::timePaints(state, kPageRect.size(), std::move(paint));
}

void BM_PagePaint(benchmark::State& state)
{
    bench::timePagePaint(state, kPage, kPageRect);
}

void BM_RangeWashWholePage(benchmark::State& state)
{
    if (!haveRegions(state))
        return;
    AyahRangeHighlightItem::Inputs inputs;
    inputs.regions = pageRegions();
    inputs.page = kPage;
    inputs.pageRect = kPageRect;
    inputs.colour = QColor(0x1f, 0x6f, 0x5c);
    timePaints(state, [&](QPainter& p) { AyahRangeHighlightItem::paintWash(p, inputs); });
    state.counters["ayahs"] = double(inputs.regions.size());
}

void BM_HighlightLongestAyah(benchmark::State& state)
{
    if (!haveRegions(state))
        return;
    AyahHighlightItem::Inputs inputs;
    inputs.region = longestAyah();
    inputs.page = kPage;
    inputs.pageRect = kPageRect;
    inputs.progress = 1;
    inputs.colour = QColor(0x1f, 0x6f, 0x5c);
    timePaints(state, [&](QPainter& p) { AyahHighlightItem::paintWash(p, inputs); });
    state.counters["lines"] = double(mergedInkLineRectsForLibyanAyah(*inputs.region, kPageRect, kPage).size());
}

void BM_HoverGlowFrame(benchmark::State& state)
{
    if (!haveRegions(state))
        return;
    const LibyanAyahRegion ayah = *longestAyah();
    const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(ayah, kPageRect, kPage);
    AyahHoverGlowItem::Inputs inputs;
    inputs.target = AyahHoverTarget{ayah, lines.first().center()};
    inputs.strength = 1;
    inputs.page = kPage;
    inputs.pageRect = kPageRect;
    inputs.colour = QColor(0x1f, 0x6f, 0x5c);
    timePaints(state, [&](QPainter& p) { AyahHoverGlowItem::paintGlow(p, inputs); });
}

void BM_MarkWashesFifteenAyahs(benchmark::State& state)
{
    const MarkedPage& marked = markedPage();
    if (!bench::requireSamplePages(state, marked.regions.size() >= 15))
        return;
    AyahMarkPainter::Inputs inputs;
    inputs.regions = marked.regions;
    inputs.page = marked.page;
    inputs.pageRect = kPageRect;
    for (int i = 0; i < 15; ++i) {
        AyahMark mark;
        mark.surah = marked.regions[i].surah;
        mark.ayah = marked.regions[i].ayah;
        mark.colour = i % 6;
        inputs.marks.insert(mark.id(), mark);
    }
    timePaints(state, [&](QPainter& p) { AyahMarkPainter::paintMarks(p, inputs); });
    state.counters["page"] = marked.page;
    state.counters["marks"] = double(inputs.marks.size());
}

void BM_HighlightOneAyahOfTheMarkedPage(benchmark::State& state)
{
    const MarkedPage& marked = markedPage();
    if (!bench::requireSamplePages(state, marked.regions.size() >= 15))
        return;
    AyahHighlightItem::Inputs inputs;
    inputs.region = marked.regions.first();
    inputs.page = marked.page;
    inputs.pageRect = kPageRect;
    inputs.progress = 1;
    inputs.colour = QColor(0x1f, 0x6f, 0x5c);
    timePaints(state, [&](QPainter& p) { AyahHighlightItem::paintWash(p, inputs); });
}

// Two neighbouring word-sized boxes on the first line of the page's longest ayah.
std::optional<std::pair<QRectF, QRectF>> twoWords()
{
    const std::optional<LibyanAyahRegion> ayah = longestAyah();
    if (!ayah)
        return std::nullopt;
    const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(*ayah, kPageRect, kPage);
    if (lines.isEmpty())
        return std::nullopt;
    const QRectF line = lines.first();
    const double w = std::min(line.width() / 2, 110.0);
    return std::pair{QRectF(line.right() - w, line.top(), w, line.height()),
                     QRectF(line.right() - 2 * w, line.top(), w, line.height())};
}

// Frames of a glide that goes back and forth between the two words at 60 frames a second, each
// frame a tick and the glow's paint.
void timeGlideFrames(benchmark::State& state, bool cached)
{
    const auto words = twoWords();
    if (!bench::requireSamplePages(state, words.has_value()))
        return;
    WordGlowCache& cache = WordGlowCache::instance();
    cache.resetForTesting();
    cache.holdForTesting(!cached);
    if (cached) {
        cache.prepare();
        QElapsedTimer since;
        since.start();
        while (cache.glow().isNull() && since.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (cache.glow().isNull()) {
            state.SkipWithError("the glow image was not made");
            return;
        }
    }
    const MushafPalette& palette = MushafPalettes::defaultLight();
    WordFrameGlide glide;
    glide.scale = kPageRect.width();
    glide.retarget(words->first, 1, true);
    bool onSecond = false;
    double t = 0;
    timePaints(state, [&](QPainter& p) {
        t += 1.0 / 60;
        if (!glide.tick(t)) {
            onSecond = !onSecond;
            glide.retarget(onSecond ? words->second : words->first, 1);
            glide.restartClock();
        }
        paintRecitationWordGlow(p, *glide.rect(), palette, glide.opacity());
    });
    cache.holdForTesting(false);
    state.counters["cached"] = cached ? 1 : 0;
}

void BM_GlideFrameCachedGlow(benchmark::State& state)
{
    timeGlideFrames(state, true);
}

void BM_GlideFrameDirectBlur(benchmark::State& state)
{
    timeGlideFrames(state, false);
}

} // namespace

BENCHMARK(BM_PagePaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RangeWashWholePage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HighlightLongestAyah)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HoverGlowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HighlightOneAyahOfTheMarkedPage)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MarkWashesFifteenAyahs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GlideFrameCachedGlow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GlideFrameDirectBlur)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_RangeWashWholePage/min_time:1.000/manual_time", "BM_PagePaint/min_time:1.000/manual_time");
    reporter.printRatio("BM_HighlightLongestAyah/min_time:1.000/manual_time", "BM_PagePaint/min_time:1.000/manual_time");
    reporter.printRatio("BM_HoverGlowFrame/min_time:1.000/manual_time", "BM_PagePaint/min_time:1.000/manual_time");
    reporter.printRatio("BM_MarkWashesFifteenAyahs/min_time:1.000/manual_time",
                        "BM_HighlightOneAyahOfTheMarkedPage/min_time:1.000/manual_time");
    reporter.printRatio("BM_GlideFrameCachedGlow/min_time:1.000/manual_time", "BM_PagePaint/min_time:1.000/manual_time");
    reporter.printRatio("BM_GlideFrameDirectBlur/min_time:1.000/manual_time", "BM_PagePaint/min_time:1.000/manual_time");
    benchmark::Shutdown();
    return 0;
}
