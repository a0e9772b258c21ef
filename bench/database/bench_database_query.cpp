// A 10,000-row query through the asynchronous database layer (worker thread, rows as
// SqlRow values), beside the same query stepped directly with the sqlite3 C API, and the
// round trip of a one-row lookup.
//   build/bench/database/bench_database_query

#include "core/database/database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

namespace {

constexpr int kRows = 10000;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A verses-like table: two integers, a vocalised text of about 150 characters, a page.
const QString& databasePath()
{
    static const QString path = [] {
        const QString p = QDir(workDir().path()).filePath(QStringLiteral("verses.db"));
        sq::OpenOptions options;
        options.version = 1;
        options.execution = sq::DatabaseExecution::Worker;
        options.onCreate = [](sq::Transaction& t, int) {
            t.execute("CREATE TABLE verses (surah_num INTEGER, ayah_num INTEGER, text_ar TEXT, kfgqpc_page INTEGER)");
            QRandomGenerator rng(5);
            const QString word = QStringLiteral("وَٱلَّذِينَ ");
            for (int i = 0; i < kRows; ++i) {
                QString text;
                for (int w = rng.bounded(8, 20); w > 0; --w)
                    text += word;
                t.rawInsert("INSERT INTO verses VALUES (?, ?, ?, ?)", {i / 100 + 1, i % 100 + 1, text, i / 17 + 1});
            }
        };
        sq::Database::open(p, options).result().close().waitForFinished();
        return p;
    }();
    return path;
}

sq::Database openWorker()
{
    sq::OpenOptions options;
    options.readOnly = true;
    options.execution = sq::DatabaseExecution::Worker;
    return sq::Database::open(databasePath(), options).result();
}

void BM_AsyncQuery10kRows(benchmark::State& state)
{
    const sq::Database db = openWorker();
    for (auto _ : state) {
        const sq::SqlRows rows = db.rawQuery(QStringLiteral("SELECT * FROM verses")).result();
        if (rows.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AsyncQuery10kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AsyncQuery10kRowsThreeColumns(benchmark::State& state)
{
    const sq::Database db = openWorker();
    for (auto _ : state) {
        const sq::SqlRows rows =
            db.query(QStringLiteral("verses"), {.columns = {"surah_num", "ayah_num", "text_ar"},
                                                .orderBy = "surah_num ASC, ayah_num ASC"})
                .result();
        benchmark::DoNotOptimize(rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AsyncQuery10kRowsThreeColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same rows stepped on this thread, values read but not kept.
void BM_DirectSqlite10kRows(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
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
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DirectSqlite10kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// One indexed-free lookup by rowid: mostly the hop to the worker and back.
void BM_AsyncOneRowRoundTrip(benchmark::State& state)
{
    const sq::Database db = openWorker();
    qint64 id = 0;
    for (auto _ : state) {
        const sq::SqlRows rows =
            db.rawQuery(QStringLiteral("SELECT * FROM verses WHERE rowid = ?"), {++id % kRows + 1}).result();
        benchmark::DoNotOptimize(rows.constData());
    }
}
BENCHMARK(BM_AsyncOneRowRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
