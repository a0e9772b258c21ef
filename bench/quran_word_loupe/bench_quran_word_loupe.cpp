// The word loupe over a dense crop: its contour paths made for a size (once per size and
// geometry) and the contour picked by one tap on them, each beside an ayah hit test on a page
// of ayah regions measured in the same run; the ratios are printed at the end.
//   build/bench/quran_word_loupe/bench_quran_word_loupe

#include "bench/support/ratio_reporter.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "features/quran/word_study/word_loupe_geometry.h"
#include "packages/mushaf_share/path_data.h"

#include <benchmark/benchmark.h>

#include <QtGui/QGuiApplication>

#include <random>

namespace {

using namespace sq;

// Together these give 15 × 9 = 135 words on the page; the page builder and the choice of the
// loupe's word both count by them, so a change moves both.
constexpr int kLoupeLines = 15;
constexpr int kLoupeWordsPerLine = 9;

// A closed outline of four cubic arcs about (cx, cy), as traced letters come out.
QString loupeBlob(double cx, double cy, double rx, double ry)
{
    // Each control point lies this share of a radius from its arc's end, along the tangent, which
    // brings four cubics close to an ellipse.
    const double k = 0.5523;
    // QString::arg fills the lowest marker left, so the 24 values must come in marker order; %1
    // and %2 stand twice and end the last arc on the starting point.
    return QStringLiteral("M%1 %2C%3 %4 %5 %6 %7 %8C%9 %10 %11 %12 %13 %14C%15 %16 %17 %18 %19 %20"
                          "C%21 %22 %23 %24 %1 %2Z")
        .arg(cx + rx).arg(cy)
        .arg(cx + rx).arg(cy + k * ry).arg(cx + k * rx).arg(cy + ry).arg(cx).arg(cy + ry)
        .arg(cx - k * rx).arg(cy + ry).arg(cx - rx).arg(cy + k * ry).arg(cx - rx).arg(cy)
        .arg(cx - rx).arg(cy - k * ry).arg(cx - k * rx).arg(cy - ry).arg(cx).arg(cy - ry)
        .arg(cx + k * rx).arg(cy - ry).arg(cx + rx).arg(cy - k * ry);
}

// Fifteen lines of nine words right to left, six pieces of ink each (a body, a loop with its
// hole, two dots and a mark); every contour owned.
MushafWordIndexPtr loupeDensePage()
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = 50;
    map->canvas = QSizeF(1000, 1500);
    map->linePitch = 0.055;
    map->ayahKeys = {QStringLiteral("2:1")};
    MushafWordPageEntry page;
    page.page = 50;
    // One entry per piece of ink, in the order the pieces join the path; the contours below take
    // their line by that position.
    QList<int> lines;
    QList<quint16> owners;
    for (int line = 0; line < kLoupeLines; ++line) {
        const double cy = 1500 * (0.08 + line * 0.058);
        map->lineCentres.append(cy / 1500);
        for (int w = 0; w < kLoupeWordsPerLine; ++w) {
            const int word = line * kLoupeWordsPerLine + w;
            // Words go in tens: word 67 gets 1 + 6 = 7 and 1 + 7 = 8.
            page.words.append({2, 1 + word / 10, 1 + word % 10, 0, 0});
            const double cx = 920 - w * 95;
            const auto owned = [&](const QString& piece, bool star) {
                // The owner is the word counted from one, so word 67 is written as 68, with the
                // star bit added for dots and marks.
                map->pathData += piece;
                lines.append(line);
                owners.append(quint16((star ? kMushafOwnerStar : 0) | (word + 1)));
            };
            owned(loupeBlob(cx, cy, 38, 16), false);
            owned(loupeBlob(cx - 20, cy - 4, 12, 10), false);
            owned(loupeBlob(cx - 20, cy - 4, 6, 5), false); // the loop's hole
            owned(loupeBlob(cx + 10, cy - 30, 4, 4), true);
            owned(loupeBlob(cx + 22, cy - 30, 4, 4), true);
            owned(loupeBlob(cx, cy + 28, 14, 3), true);
        }
    }
    // The split has to give one part per blob in the order appended, 135 × 6 = 810 in all, or
    // lines[n] would name the wrong line or run past its end.
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    for (int n = 0; n < parts.size(); ++n) {
        const MushafSubpath& s = parts[n];
        // Bounds become fractions of the 1000 × 1500 canvas; the start and end offsets still point
        // into pathData, which must not change after the split.
        map->contours.append({{s.left / 1000, s.top / 1500, s.right / 1000, s.bottom / 1500}, MushafInkKind::ayah,
                              lines[n], 0, int(s.start), int(s.end), s.startX, s.startY, s.relative});
    }
    page.owners = owners;
    // Taken after the last change to the map, since the entry is joined to this same map below.
    page.inkFingerprint = mushafInkFingerprint(*map);
    MushafWordAssetContent content;
    content.pages = {page};
    return MushafWordIndex::join(MushafWordAsset::parse(encodeMushafWordAsset(content))->page(50), map);
}

const WordLoupeGeometry& loupeDenseGeometry()
{
    // Word 7 × 9 + 4 = 67 is the middle word of the middle line. It is built on the first call and
    // shared by both loupe benchmarks.
    static const WordLoupeGeometry geometry(loupeDensePage(), 7 * kLoupeWordsPerLine + 4);
    return geometry;
}

const QSizeF kLoupeSize(520, 160);

void BM_LoupePaths(benchmark::State& state)
{
    // Fetched before the loop so that building the page and its geometry stays out of the time.
    const WordLoupeGeometry& g = loupeDenseGeometry();
    for (auto _ : state) {
        const LoupeContourPaths paths = g.pathsIn(kLoupeSize);
        benchmark::DoNotOptimize(paths.size());
    }
    state.counters["contours"] = double(g.contours().size());
}
BENCHMARK(BM_LoupePaths)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LoupeTap(benchmark::State& state)
{
    // Made once here, so the loop times the pick alone.
    const LoupeContourPaths paths = loupeDenseGeometry().pathsIn(kLoupeSize);
    // A fixed seed gives every run the same taps.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(0, kLoupeSize.width());
    std::uniform_real_distribution<double> y(0, kLoupeSize.height());
    std::vector<QPointF> taps(256);
    for (QPointF& p : taps)
        p = {x(random), y(random)};
    std::size_t i = 0;
    long long picked = 0;
    for (auto _ : state) {
        // The mask wraps the index at the 256 taps, which works only for a power of two.
        const std::optional<int> contour = nearestContourAt(taps[i++ & 255], paths);
        picked += contour.has_value();
        benchmark::DoNotOptimize(contour);
    }
    state.counters["pick_share"] = double(picked) / double(state.iterations());
}
BENCHMARK(BM_LoupeTap)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The anchor: the ayah hit test hover runs on a page of 24 ayahs over 15 lines.
QList<LibyanAyahRegion> loupeAnchorPage()
{
    QList<LibyanAyahRegion> ayahs;
    for (int n = 0; n < 24; ++n) {
        const double top = 0.07 + (n * 15 / 24) * 0.057;
        // Even ayahs span 0.50 to 0.92 and odd ones 0.08 to 0.50.
        const double right = 0.92 - (n % 2) * 0.42;
        const QList<QPointF> slice{{right - 0.42, top}, {right, top}, {right, top + 0.057}, {right - 0.42, top + 0.057}};
        ayahs.append(LibyanAyahRegion{2, n + 1, 50, {LibyanPageRegion{50, {LibyanRegionSegment(slice)}}}});
    }
    return ayahs;
}

void BM_AyahHitTestAnchor(benchmark::State& state)
{
    const QList<LibyanAyahRegion> page = loupeAnchorPage();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 1.0);
    std::vector<QPointF> points(4096);
    // Points cover the whole page, margins included, so misses are timed as well as hits.
    for (QPointF& p : points)
        p = {coordinate(random), coordinate(random)};
    std::size_t i = 0;
    for (auto _ : state) {
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(page, points[i++ & 4095], 50);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_AyahHitTestAnchor)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application is made, as the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime adds the "/real_time" ending, so these names must follow the registrations
    // above.
    for (const char* ours : {"BM_LoupePaths/real_time", "BM_LoupeTap/real_time"})
        reporter.printRatio(ours, "BM_AyahHitTestAnchor/real_time");
    benchmark::Shutdown();
    return 0;
}
