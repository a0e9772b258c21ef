// The prayer-times calculator: one day's six times for Tripoli, and a year of days for it (what
// the sample timetable writer does per place), beside the sun's position alone (one evaluation,
// the floor each refinement pays) in the same run. The goal: at most 50 us a day.
//   build/bench/muslim_tools/bench_prayer_times

#include "bench/support/ratio_reporter.h"
#include "features/muslim_tools/methods/prayer_methods.h"
#include "packages/prayer_times/prayer_times.h"
#include "packages/prayer_times/solar_position.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

namespace {

const QTimeZone& tripoli()
{
    static const QTimeZone zone(QByteArrayLiteral("Africa/Tripoli"));
    return zone;
}

void BM_OneDay(benchmark::State& state)
{
    const sq::PrayerParameters parameters = sq::prayerParameters(QStringLiteral("auto"), QStringLiteral("LY"), 32.9);
    const QDate day(2024, 3, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(sq::calculatePrayerTimes(32.9022, 13.18, day, parameters, tripoli()));
}
BENCHMARK(BM_OneDay);

void BM_AYearOfDays(benchmark::State& state)
{
    const sq::PrayerParameters parameters = sq::prayerParameters(QStringLiteral("auto"), QStringLiteral("LY"), 32.9);
    for (auto _ : state) {
        for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1))
            benchmark::DoNotOptimize(sq::calculatePrayerTimes(32.9022, 13.18, day, parameters, tripoli()));
    }
    state.SetItemsProcessed(state.iterations() * 366);
}
BENCHMARK(BM_AYearOfDays)->Unit(benchmark::kMillisecond);

void BM_SolarPositionAlone(benchmark::State& state)
{
    double jd = 2460389.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sq::solarPosition(jd));
        jd += 1e-6;
    }
}
BENCHMARK(BM_SolarPositionAlone);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_OneDay", "BM_SolarPositionAlone");
    benchmark::Shutdown();
    return 0;
}
