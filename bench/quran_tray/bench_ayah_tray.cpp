// The tray's planning and drawing costs, each beside an anchor measured in the same run:
// - resolveAyahTrayRoom for a 12-line ayah on a 1280 × 860 window (the reader runs it on every
//   plan of the tray) beside one ayah hit test on a page of 15 lines (hover runs it on every
//   pointer move), with the heap allocations each makes (the plan should make none);
// - a glyph's first draw (compiling its SVG into a picture) beside a draw from the cache;
// - one frame layout of a docked tray on a 500 × 900 window (every build runs it) beside the
//   room plan above.
//   build/bench/quran_tray/bench_ayah_tray

#include "bench/support/allocation_count.h"
#include "bench/support/ratio_reporter.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "features/quran/shared/tray_glyph_icon.h"
#include "features/quran/tray/ayah_tray_frame_layout.h"
#include "features/quran/tray/ayah_tray_layout.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace sq;

void BM_ResolveTrayRoom12Lines(benchmark::State& state)
{
    std::vector<QRectF> lines;
    for (int i = 0; i < 12; ++i)
        lines.emplace_back(360, 60 + i * 52, 560, 44);
    AyahTrayRoomInputs in;
    in.size = QSizeF(1280, 860);
    in.insets = QMarginsF(0, 48, 0, 56);
    in.compact = true;
    in.lines = lines;
    in.ayahBox = QRectF(360, 60, 560, lines.back().bottom() - 60).adjusted(-4, -4, 4, 4);
    in.focus = lines[7].united(lines[8]).adjusted(-4, -4, 4, 4);
    in.anchor = QRectF(600, lines[7].top(), 48, 44);
    double shift = 0;
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        in.shift = shift;
        const AyahTrayRoom room = resolveAyahTrayRoom(in);
        shift = room.dock ? room.dock->shift * 1e-9 : 0;
        benchmark::DoNotOptimize(room);
    }
    state.counters["allocs_per_plan"] = double(bench::allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_ResolveTrayRoom12Lines)->UseRealTime();

void BM_AyahHitTestAnchor(benchmark::State& state)
{
    // Fifteen lines of three ayahs each, one rectangle of ink per ayah and line.
    QList<LibyanAyahRegion> page;
    for (int line = 0; line < 15; ++line) {
        for (int part = 0; part < 3; ++part) {
            const double left = 0.08 + part * 0.28, top = 0.07 + line * 0.057;
            LibyanPageRegion region{100, {}};
            region.segments.append(LibyanRegionSegment(
                QList<QPointF>{{left, top}, {left + 0.27, top}, {left + 0.27, top + 0.05}, {left, top + 0.05}}));
            page.append(LibyanAyahRegion{2, line * 3 + part + 1, 100, {region}});
        }
    }
    // Points spread over the page by two irrational steps.
    std::vector<QPointF> points;
    for (int k = 0; k < 4096; ++k)
        points.emplace_back(std::fmod(k * 0.6180339887, 1.0), std::fmod(k * 0.4142135624, 1.0));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(hitTestLibyanAyahs(page, points[i++ & 4095], 100));
}
BENCHMARK(BM_AyahHitTestAnchor)->UseRealTime();

void drawGlyph(QImage& image, TrayGlyph glyph, const QColor& color)
{
    QPainter painter(&image);
    TrayGlyphPictures::picture(glyph, color)->paint(painter, QRectF(0, 0, 24, 24));
}

void BM_GlyphFirstDraw(benchmark::State& state)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TrayGlyphPictures::clear();
        state.ResumeTiming();
        drawGlyph(image, TrayGlyph(n++ % kTrayGlyphCount), QColor(40, 40, 40));
    }
}
BENCHMARK(BM_GlyphFirstDraw)->UseRealTime();

void BM_GlyphCachedDraw(benchmark::State& state)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    for (int g = 0; g < kTrayGlyphCount; ++g)
        drawGlyph(image, TrayGlyph(g), QColor(40, 40, 40));
    int n = 0;
    for (auto _ : state)
        drawGlyph(image, TrayGlyph(n++ % kTrayGlyphCount), QColor(40, 40, 40));
}
BENCHMARK(BM_GlyphCachedDraw)->UseRealTime();

void BM_TrayFrameLayoutDocked(benchmark::State& state)
{
    std::vector<QRectF> lines;
    for (int i = 0; i < 3; ++i)
        lines.emplace_back(24, 560 + i * 48, 452, 40);
    AyahTrayRoomInputs plan;
    plan.size = QSizeF(500, 900);
    plan.insets = QMarginsF(0, 48, 0, 56);
    plan.lines = lines;
    plan.ayahBox = QRectF(24, 560, 452, 136).adjusted(-4, -4, 4, 4);
    plan.focus = lines[1].united(lines[2]).adjusted(-4, -4, 4, 4);
    plan.anchor = QRectF(230, lines[1].top(), 48, 40);
    AyahTrayInputs tray;
    tray.areaSize = plan.size;
    tray.topInset = 48;
    tray.bottomInset = 56;
    tray.anchorRect = plan.anchor;
    tray.anchorPoint = plan.anchor.center();
    tray.room = resolveAyahTrayRoom(plan);
    tray.surah = 2;
    tray.ayah = 255;
    tray.ayahText = QString(120, u'ب');
    AyahTrayFrameInputs in;
    in.tray = &tray;
    in.hasDetent = true;
    double offset = 0;
    const long long before = bench::allocationCount();
    for (auto _ : state) {
        in.fit.dragOffset = offset;
        const AyahTrayFrame frame = layOutAyahTrayFrame(in);
        offset = frame.grow * 1e-9;
        benchmark::DoNotOptimize(frame);
    }
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_TrayFrameLayoutDocked)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ResolveTrayRoom12Lines/real_time", "BM_AyahHitTestAnchor/real_time");
    reporter.printRatio("BM_GlyphFirstDraw/real_time", "BM_GlyphCachedDraw/real_time");
    reporter.printRatio("BM_TrayFrameLayoutDocked/real_time", "BM_ResolveTrayRoom12Lines/real_time");
    benchmark::Shutdown();
}
