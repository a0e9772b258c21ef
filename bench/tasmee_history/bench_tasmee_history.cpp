// The recitation history screen's three summary reads (stats, trouble spots, stale ayahs) over
// 2000 sittings of 20 ayahs each, beside a bare COUNT(*) of the ayah rows through the same
// database in the same run; the ratios are printed at the end. Goal: each read under 20 ms.
//   build/bench/tasmee_history/bench_tasmee_history

#include "bench/support/ratio_reporter.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "data/tasmee_history/tasmee_sitting_writer.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

constexpr int kSittings = 2000;
constexpr int kUnits = 20;
constexpr qint64 kHourMs = 3600LL * 1000;

// Built and seeded on the first call; later calls return the same repository. The folder is
// declared before the repository, so at exit the repository is destroyed first and its folder is
// removed after it.
sq::TasmeeHistoryRepository& history()
{
    static QTemporaryDir dir;
    static sq::TasmeeHistoryRepository repository(QDir(dir.path()).filePath(QStringLiteral("tasmee_history.db")),
                                                  sq::Clock::system(), sq::DatabaseExecution::Worker);
    static const bool seeded = [] {
        // Sittings every nine hours back from now over a few hundred ayahs, so ayahs repeat,
        // some troubled often, some clean and long unrecited.
        sq::TasmeeSittingWriter writer(repository);
        const qint64 now = sq::Clock::system().nowMs();
        // A fixed seed gives the same flags and hints on each run; only the start times move with
        // the clock.
        quint32 noise = 158;
        for (int s = 0; s < kSittings; ++s) {
            sq::TasmeeSittingDraft sitting;
            sitting.id = QStringLiteral("bench-%1").arg(s);
            // Sitting 0 starts now and sitting 1999 starts 17,991 hours back, about 750 days.
            sitting.startedAtMs = now - qint64(s) * 9 * kHourMs;
            sitting.seconds = 300;
            // 7 and 260 share no factor, so the first ayah takes each value from 1 to 260 once in
            // 260 sittings: sitting 37 starts at 260, sitting 38 at 7. With 20 units the highest
            // ayah is 279.
            const int firstAyah = 1 + (s * 7) % 260;
            for (int u = 0; u < kUnits; ++u) {
                // Unsigned arithmetic wraps at 32 bits, which this generator relies on; a signed
                // type would overflow.
                noise = noise * 1664525u + 1013904223u;
                sq::TasmeeUnitDraft unit{2, firstAyah + u, QString::number(firstAyah + u), 2 + (firstAyah + u) / 7};
                // About one unit in five gets a single flagged word. The shift leaves 24 bits, so
                // the cast to int stays non-negative and the index falls in 0 to 11.
                if (noise % 5 == 0)
                    unit.flags.flaggedWords = {int(noise >> 8) % 12};
                if (noise % 23 == 0)
                    unit.reason = sq::TasmeeRevealReason::Hint;
                sitting.units.append(unit);
            }
            // Waits for each write, so the rows are all stored before the first read is timed.
            writer.write(sitting).waitForFinished();
        }
        return true;
    }();
    (void)seeded;
    return repository;
}

void BM_TasmeeStats(benchmark::State& state)
{
    for (auto _ : state) {
        const sq::TasmeeStats stats = history().stats().result();
        if (stats.sittings != kSittings)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(stats);
    }
}
// Real time is measured because the query runs on the database's worker while this thread only
// waits in result(). It also adds "/real_time" to the reported name, which main looks up.
BENCHMARK(BM_TasmeeStats)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TasmeeTroubleSpots(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<sq::TasmeeTroubleSpot> spots = history().troubleSpots().result();
        if (spots.size() != sq::TasmeeHistoryRepository::kSpotLimit)
            state.SkipWithError("too few spots");
        benchmark::DoNotOptimize(spots.constData());
    }
}
BENCHMARK(BM_TasmeeTroubleSpots)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TasmeeStale(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<sq::TasmeeStaleAyah> stale = history().stale().result();
        benchmark::DoNotOptimize(stale.constData());
    }
}
BENCHMARK(BM_TasmeeStale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CountUnitRows(benchmark::State& state)
{
    // The handle is taken once, outside the timed loop, so only the query is measured.
    const sq::Database db = history().database().result();
    for (auto _ : state) {
        const sq::SqlRows rows = db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM tasmee_units")).result();
        // 2000 sittings of 20 units make 40,000 rows; a missing value reads as 0 and fails the
        // check.
        if (rows.first().integer(u"n").value_or(0) != qint64(kSittings) * kUnits)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_CountUnitRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Seeds the database up front, so that its 2000 writes do not fall inside the first
    // benchmark's timing.
    history();
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* ours : {"BM_TasmeeStats/real_time", "BM_TasmeeTroubleSpots/real_time", "BM_TasmeeStale/real_time"})
        reporter.printRatio(ours, "BM_CountUnitRows/real_time");
    benchmark::Shutdown();
    return 0;
}
