// The leaf's selection on a dense sample page (page 50): one held drag's move over the words
// of its longest ayah, and the desktop hover's work for one pointer move across the page's
// ayahs, each beside the ayah hit test of the same page that every such move makes at least
// once; and the ink of ten selected words painted at 1200 × 1700, beside the page's
// own picture painted at the same size in the same run.
//   build/bench/quran_reader/bench_leaf_selection
// Assets come from SQ_ASSET_DIR, else the build's sample assets.

#include "bench/support/page_paint.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/reader/leaf_hover.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/selected_word_ink_painter.h"
#include "features/quran/reader/tests/sample_pages.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <random>

using namespace sq;

namespace {

constexpr int kPage = 50;
const QRectF kPageRect(0, 0, 1200, 1700);

testing::SamplePages& sample()
{
    static testing::SamplePages pages;
    static const bool loaded = pages.load(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR));
    Q_UNUSED(loaded);
    return pages;
}

bool havePage(benchmark::State& state)
{
    return bench::requireSamplePages(state, !sample().regions(kPage).isEmpty() && sample().index(kPage));
}

// The words of the ayah with the most words on the page.
QList<int> longestAyahWords(const MushafWordIndex& index)
{
    QList<int> longest;
    for (const LibyanAyahRegion& r : sample().regions(kPage)) {
        const QList<int> words = index.wordsOfAyah(r.surah, r.ayah);
        if (words.size() > longest.size())
            longest = words;
    }
    return longest;
}

QPointF centreOf(const MushafWordIndex& index, int word)
{
    const MushafInkRect b = index.boundsOf(word);
    return {kPageRect.x() + (b.left + b.right) / 2 * kPageRect.width(),
            kPageRect.y() + (b.top + b.bottom) / 2 * kPageRect.height()};
}

void BM_HitTestLibyanAyahs(benchmark::State& state)
{
    if (!havePage(state))
        return;
    const QList<LibyanAyahRegion> regions = sample().regions(kPage);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 1.0);
    std::vector<QPointF> points(4096);
    for (QPointF& p : points)
        p = {coordinate(random), coordinate(random)};
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hitTestLibyanAyahs(regions, points[i++ & 4095], kPage));
}

void BM_HoldDragMove(benchmark::State& state)
{
    if (!havePage(state))
        return;
    const QList<LibyanAyahRegion> regions = sample().regions(kPage);
    const MushafWordIndexPtr index = sample().index(kPage);
    AyahRangeSelection range;
    LeafSelection::Ports ports;
    ports.page = [] { return kPage; };
    ports.regions = [&]() -> const QList<LibyanAyahRegion>& { return regions; };
    ports.imageRect = [] { return kPageRect; };
    ports.size = [] { return kPageRect.size(); };
    ports.hitTest = [&](int page, QPointF point) {
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(regions, point, page);
        return QtFuture::makeReadyFuture(hit ? std::optional(*hit) : std::nullopt);
    };
    ports.verse = [](int surah, int ayah) {
        return QtFuture::makeReadyFuture(std::optional(VerseModel{surah, ayah, QString(), std::nullopt}));
    };
    ports.range = [&] { return &range; };
    ports.wordIndex = [&] { return QtFuture::makeReadyFuture(index); };
    LeafSelection selection(ports);
    const QList<int> words = longestAyahWords(*index);
    const QPointF start = centreOf(*index, words.first());
    selection.startHold(start);
    bench::awaitValue(selection.openAt(start, start).then([] { return true; }));
    QCoreApplication::processEvents();
    if (!selection.active()) {
        state.SkipWithError("the hold selected nothing");
        return;
    }
    // Back and forth between the ayah's last word and its middle one: every move a new span.
    const QPointF far = centreOf(*index, words.last());
    const QPointF middle = centreOf(*index, words.at(words.size() / 2));
    bool toFar = true;
    for (auto _ : state) {
        selection.moveHold(toFar ? far : middle);
        toFar = !toFar;
    }
    state.counters["span"] = double(selection.selectedWords().size());
    state.counters["ayah_words"] = double(words.size());
}

// One pointer move of the hover handler, the mouse sweeping across the page's lines so that
// about every other move lands on another ayah (the cross-fade restarts) or off the ink.
void BM_HoverMove(benchmark::State& state)
{
    if (!havePage(state))
        return;
    const QList<LibyanAyahRegion> regions = sample().regions(kPage);
    LeafHover::Ports ports;
    ports.desktop = [] { return true; };
    ports.mouseConnected = [] { return true; };
    ports.page = [] { return kPage; };
    ports.regions = [&]() -> const QList<LibyanAyahRegion>& { return regions; };
    ports.imageRect = [] { return kPageRect; };
    ports.leafHeight = [] { return kPageRect.height(); };
    ports.selectionOrTray = [] { return false; };
    ports.rangeArming = [] { return false; };
    ports.chromeBands = [] { return std::optional(std::pair(72.0, 88.0)); };
    ports.mounted = [] { return true; };
    LeafHover hover(ports);
    std::vector<QPointF> points;
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            points.emplace_back(kPageRect.width() * (column + 0.5) / 64, kPageRect.height() * (row + 0.5) / 64);
    std::size_t i = 0;
    int glowing = 0;
    for (auto _ : state) {
        hover.move(points[i++ % points.size()]);
        glowing += hover.ayah() != 0;
    }
    state.counters["glow_share"] = double(glowing) / double(state.iterations());
    state.counters["hit_tests_per_move"] = double(hover.hitTests()) / double(state.iterations());
}

void BM_PagePaint(benchmark::State& state)
{
    bench::timePagePaint(state, kPage, kPageRect);
}

void BM_SelectedWordInkTen(benchmark::State& state)
{
    if (!havePage(state))
        return;
    SelectedWordInkPainter::Inputs inputs;
    inputs.index = sample().index(kPage);
    inputs.words = longestAyahWords(*inputs.index).mid(0, 10);
    inputs.imageRect = kPageRect;
    inputs.colour = SelectedWordInkPainter::colourFor(false);
    bench::timePaints(state, kPageRect.size(), [&](QPainter& p) { SelectedWordInkPainter::paint(&p, inputs); });
    state.counters["words"] = double(inputs.words.size());
}

} // namespace

BENCHMARK(BM_HitTestLibyanAyahs)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HoldDragMove)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HoverMove)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PagePaint)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SelectedWordInkTen)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_HoldDragMove", "BM_HitTestLibyanAyahs");
    reporter.printRatio("BM_HoverMove", "BM_HitTestLibyanAyahs");
    reporter.printRatio("BM_SelectedWordInkTen/min_time:1.000/manual_time", "BM_PagePaint/min_time:1.000/manual_time");
    benchmark::Shutdown();
    return 0;
}
