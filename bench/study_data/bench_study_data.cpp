// The study data's costs over the sample assets, each beside an anchor of the same run:
// - the study database's first open (inflating the Brotli asset into the cache, the marker,
//   the read-only open) beside writeDatabaseAsset of quran.db, the copy every start-up makes
//   once;
// - a warm open (the copy and its marker there: two checks and the open; goal ≤ 5 ms);
// - one ayah's translation from the loaded built-in asset, as the tray asks on every step.
//   build/bench/study_data/bench_study_data  (SQ_ASSET_DIR: another asset folder)

#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "data/database_assets/database_assets.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/study_database.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace sq;

template <class T>
T await(QFuture<T> future)
{
    bench::waitFor([&] { return future.isFinished(); }, 60000);
    return future.result();
}

void BM_StudyDatabaseFirstOpen(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto folders = std::make_unique<testing::TempAppFolders>();
        StudyDatabase db(VererivoruDb::packagedDatabase());
        state.ResumeTiming();
        const std::optional<Database> opened = await(db.database());
        if (!opened) {
            state.SkipWithError("no sample study database (build the sample assets)");
            return;
        }
        state.PauseTiming();
        await(opened->close());
        folders.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StudyDatabaseFirstOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuranDatabaseAssetWrite(benchmark::State& state)
{
    testing::TempAppFolders folders;
    const QString target = QDir(folders.cache()).filePath(QStringLiteral("quran.db"));
    for (auto _ : state)
        await(writeDatabaseAsset(QStringLiteral("assets/data/quran.db"), target).then([] { return true; }));
}
BENCHMARK(BM_QuranDatabaseAssetWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StudyDatabaseWarmOpen(benchmark::State& state)
{
    testing::TempAppFolders folders;
    {
        StudyDatabase first(VererivoruDb::packagedDatabase());
        if (!await(first.database())) {
            state.SkipWithError("no sample study database (build the sample assets)");
            return;
        }
    }
    for (auto _ : state) {
        StudyDatabase db(VererivoruDb::packagedDatabase());
        const std::optional<Database> opened = await(db.database());
        state.PauseTiming();
        await(opened->close());
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_StudyDatabaseWarmOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TranslationPerAyah(benchmark::State& state)
{
    MemoryPreferenceStore prefs;
    QuranTranslationRepository repo(&prefs);
    try {
        if (!await(repo.getTranslation(1, 1)))
            throw std::runtime_error("no text");
    } catch (...) {
        state.SkipWithError("no built-in translation (build the sample assets)");
        return;
    }
    int ayah = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(await(repo.getTranslation(2, 1 + ayah++ % 280)));
}
BENCHMARK(BM_TranslationPerAyah)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", SQ_DEFAULT_ASSET_DIR);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_StudyDatabaseFirstOpen/real_time", "BM_QuranDatabaseAssetWrite/real_time");
    benchmark::Shutdown();
}
