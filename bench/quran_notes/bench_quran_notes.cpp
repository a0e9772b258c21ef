// The reader's marks load: the mark index (by "surah:ayah") with a mark on each of the
// edition's 6,214 ayahs, read through the database worker, beside the database layer's own
// 10,000-row query measured in the same run; the ratio is printed at the end.
//   build/bench/quran_notes/bench_quran_notes

#include "bench/support/ratio_reporter.h"
#include "bench/support/verses_table.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/quran_notes/quran_notes_schema.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

namespace {

constexpr int kAyahs = 6214;

// Every ayah marked, with a short note on most and the six colours in turn.
const QString& notesPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("quran_notes.db"));
        const sq::Database db =
            sq::Database::open(p, sq::QuranNotesSchema::openOptions(sq::DatabaseExecution::Worker)).result();
        db.transaction([](sq::Transaction& t) {
              for (int i = 0; i < kAyahs; ++i) {
                  const QString note = i % 4 == 0 ? QString() : QStringLiteral("مراجعة الحفظ والتدبر في الآية %1").arg(i);
                  t.rawInsert(QStringLiteral("INSERT INTO ayah_notes VALUES (?, ?, ?, ?, ?)"),
                              {i / 55 + 1, i % 55 + 1, note, i % 6, qint64(1'700'000'000'000) + i});
              }
          })
            .waitForFinished();
        db.close().waitForFinished();
        return p;
    }();
    return path;
}

void BM_MarkIndexOfEveryAyah(benchmark::State& state)
{
    sq::QuranNotesRepository notes(notesPath(), sq::Clock::system(), sq::DatabaseExecution::Worker);
    notes.getMarkIndex().waitForFinished(); // the open
    for (auto _ : state) {
        const QHash<QString, sq::AyahMark> index = notes.getMarkIndex().result();
        if (index.size() != kAyahs)
            state.SkipWithError("wrong mark count");
        benchmark::DoNotOptimize(index.constBegin());
    }
    state.SetItemsProcessed(state.iterations() * kAyahs);
}
BENCHMARK(BM_MarkIndexOfEveryAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AsyncQuery10kRows(benchmark::State& state)
{
    sq::bench::runAsyncQuery10kRows(state);
}
BENCHMARK(BM_AsyncQuery10kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both files before any timing starts.
    notesPath();
    sq::bench::versesDatabasePath();
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_MarkIndexOfEveryAyah/real_time", "BM_AsyncQuery10kRows/real_time");
    benchmark::Shutdown();
    return 0;
}
