#pragma once

// The database layer's reference figure: 10,000 verse-like rows (two integers, a vocalised
// text of about 150 characters, a page) read through the worker thread. Benchmarks of the
// stores built on the layer run it beside their own figure.

#include "core/database/database.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>

namespace sq::bench {

inline constexpr int kVerseRows = 10000;

inline QTemporaryDir& versesWorkDir()
{
    static QTemporaryDir dir;
    return dir;
}

inline const QString& versesDatabasePath()
{
    static const QString path = [] {
        const QString p = QDir(versesWorkDir().path()).filePath(QStringLiteral("verses.db"));
        sq::OpenOptions options;
        options.version = 1;
        options.execution = sq::DatabaseExecution::Worker;
        options.onCreate = [](sq::Transaction& t, int) {
            t.execute("CREATE TABLE verses (surah_num INTEGER, ayah_num INTEGER, text_ar TEXT, kfgqpc_page INTEGER)");
            QRandomGenerator rng(5);
            const QString word = QStringLiteral("وَٱلَّذِينَ ");
            for (int i = 0; i < kVerseRows; ++i) {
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

// The verses database opened read-only on a worker thread.
inline sq::Database openVersesOnWorker()
{
    sq::OpenOptions options;
    options.readOnly = true;
    options.execution = sq::DatabaseExecution::Worker;
    return sq::Database::open(versesDatabasePath(), options).result();
}

// Every row of the verses table, through the worker, kept as SqlRow values.
inline void runAsyncQuery10kRows(benchmark::State& state)
{
    const sq::Database db = openVersesOnWorker();
    for (auto _ : state) {
        const sq::SqlRows rows = db.rawQuery(QStringLiteral("SELECT * FROM verses")).result();
        if (rows.size() != kVerseRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(rows.constData());
    }
    state.SetItemsProcessed(state.iterations() * kVerseRows);
}

} // namespace sq::bench
