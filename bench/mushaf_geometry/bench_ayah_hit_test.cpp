// Hit tests per second on a full page of ayah regions, as hover runs them on every pointer
// move, and the heap allocations each one makes (it should make none).
//   build/bench/mushaf_geometry/bench_ayah_hit_test

#include "bench/support/allocation_count.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace sq;

constexpr int kPage = 100;
constexpr int kLines = 15;
constexpr int kAyahsPerPage = 24;

// A line slice of ink with a ragged top and bottom, as traced outlines of words come out.
QList<QPointF> inkSlice(double left, double right, double top, double bottom)
{
    QList<QPointF> polygon;
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i)
        polygon.append({left + (right - left) * i / kSteps, top + (i % 2 ? 0.004 : 0.0)});
    for (int i = kSteps; i >= 0; --i)
        polygon.append({left + (right - left) * i / kSteps, bottom - (i % 2 ? 0.004 : 0.0)});
    return polygon;
}

QList<QPointF> roundel(double cx, double cy, double r)
{
    QList<QPointF> polygon;
    for (int i = 0; i < 12; ++i) {
        const double a = i * 3.14159265358979 / 6;
        polygon.append({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon;
}

// Fifteen lines right to left, the ayahs laid one after another, each ending in a marker; an
// ayah that reaches the end of a line goes on at the right of the next.
QList<LibyanAyahRegion> fullPage()
{
    const double lineHeight = 0.86 / kLines;
    const double perAyah = kLines * 0.84 / kAyahsPerPage;
    QList<LibyanAyahRegion> ayahs;
    int line = 0;
    double x = 0.92; // the right edge of the text block
    for (int n = 1; n <= kAyahsPerPage; ++n) {
        LibyanPageRegion region{kPage, {}};
        double remaining = perAyah;
        while (remaining > 1e-9 && line < kLines) {
            const double top = 0.07 + line * lineHeight;
            const double take = std::min(remaining, x - 0.08);
            region.segments.append(LibyanRegionSegment(inkSlice(x - take, x, top, top + lineHeight)));
            remaining -= take;
            x -= take;
            if (remaining > 1e-9 || x - 0.08 < 1e-9) {
                if (x - 0.08 < 1e-9) {
                    ++line;
                    x = 0.92;
                }
            }
        }
        const double top = 0.07 + std::min(line, kLines - 1) * lineHeight;
        region.segments.append(LibyanRegionSegment(roundel(x + 0.012, top + lineHeight / 2, 0.011),
                                                   QStringLiteral("marker")));
        ayahs.append(LibyanAyahRegion{2, n, kPage, {region}});
    }
    return ayahs;
}

void BM_HitTestFullPage(benchmark::State& state)
{
    const QList<LibyanAyahRegion> page = fullPage();
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 1.0);
    std::vector<QPointF> points(4096);
    for (QPointF& p : points)
        p = {coordinate(random), coordinate(random)};

    std::size_t i = 0;
    long long found = 0;
    const long long allocationsBefore = bench::allocationCount();
    for (auto _ : state) {
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(page, points[i++ & 4095], kPage);
        found += hit != nullptr;
        benchmark::DoNotOptimize(hit);
    }
    const long long allocations = bench::allocationCount() - allocationsBefore;
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = double(found) / double(state.iterations());
    state.counters["allocs_per_test"] = double(allocations) / double(state.iterations());
    state.counters["segments"] = [&] {
        int n = 0;
        for (const LibyanAyahRegion& a : page)
            for (const LibyanPageRegion& r : a.regions)
                n += int(r.segments.size());
        return double(n);
    }();
}
BENCHMARK(BM_HitTestFullPage);

} // namespace

BENCHMARK_MAIN();
