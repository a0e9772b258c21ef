// A 10,000-row query through the asynchronous database layer (worker thread, rows as
// SqlRow values), beside the same query stepped directly with the sqlite3 C API, and the
// round trip of a one-row lookup.
//   build/bench/database/bench_database_query

#include "bench/support/verses_table.h"
#include "core/database/database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using sq::bench::kVerseRows;
using sq::bench::openVersesOnWorker;
using sq::bench::versesDatabasePath;

void BM_AsyncQuery10kRows(benchmark::State& state)
{
    sq::bench::runAsyncQuery10kRows(state);
}
BENCHMARK(BM_AsyncQuery10kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AsyncQuery10kRowsThreeColumns(benchmark::State& state)
{
    const sq::Database db = openVersesOnWorker();
    for (auto _ : state) {
        const sq::SqlRows rows =
            db.query(QStringLiteral("verses"), {.columns = {"surah_num", "ayah_num", "text_ar"},
                                                .orderBy = "surah_num ASC, ayah_num ASC"})
                .result();
        benchmark::DoNotOptimize(rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * kVerseRows);
}
BENCHMARK(BM_AsyncQuery10kRowsThreeColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same rows stepped on this thread, values read but not kept.
void BM_DirectSqlite10kRows(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(versesDatabasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM verses", -1, &statement, nullptr);
        qint64 sum = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            sum += sqlite3_column_int64(statement, 0) + sqlite3_column_bytes(statement, 2);
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 2));
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kVerseRows);
}
BENCHMARK(BM_DirectSqlite10kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// One indexed-free lookup by rowid: mostly the hop to the worker and back.
void BM_AsyncOneRowRoundTrip(benchmark::State& state)
{
    const sq::Database db = openVersesOnWorker();
    qint64 id = 0;
    for (auto _ : state) {
        const sq::SqlRows rows =
            db.rawQuery(QStringLiteral("SELECT * FROM verses WHERE rowid = ?"), {++id % kVerseRows + 1}).result();
        benchmark::DoNotOptimize(rows.constData());
    }
}
BENCHMARK(BM_AsyncOneRowRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
