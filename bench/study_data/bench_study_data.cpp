// The study data's costs over the sample assets, each beside an anchor of the same run:
// - the study database's first open (inflating the Brotli asset into the cache, the marker,
//   the read-only open) beside writeDatabaseAsset of quran.db, the copy every start-up makes
//   once;
// - a warm open (the copy and its marker there: two checks and the open; goal ≤ 5 ms);
// - one ayah's translation from the loaded built-in asset, as the tray asks on every step;
// - every per-ayah read of the study database for one ayah (the tray's six sections and the
//   extras getters), through the database's worker, beside QuranRepository::getVerse of the
//   same ayah; the whole set ≤ 20 ms warm, as the tray reads it on every step;
// - the sarf entries of the sample's ayah with the most sarf rows.
//   build/bench/study_data/bench_study_data  (SQ_ASSET_DIR: another asset folder)

#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "data/database_assets/database_assets.h"
#include "data/quran/quran_repository.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/vererivoru_extras_repository.h"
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

// The readers over one warm study database (copied and opened before the timing).
struct Readers
{
    testing::TempAppFolders folders;
    StudyDatabase study{VererivoruDb::packagedDatabase()};
    StudyDatabase classic{IrabClassicDb::packagedDatabase()};
    VererivoruExtrasRepository extras{studyHandleOf(study)};
    WaqafatRepository waqafat{studyHandleOf(study)};
    BalaghaRepository balagha{studyHandleOf(study)};
    AyahTopicsRepository topics{studyHandleOf(study)};
    WordMeaningsRepository meanings{studyHandleOf(study)};
    IrabRepository sarf{studyHandleOf(study)};
    IrabClassicRepository irab{studyHandleOf(classic)};

    bool ready() { return await(study.database()).has_value() && await(classic.database()).has_value(); }

    // Every per-ayah read, started together as the tray starts them, then awaited.
    void readAll(int surah, int ayah)
    {
        auto a = irab.getIrab(surah, ayah);
        auto b = sarf.getEntries(surah, ayah);
        auto c = meanings.getWords(surah, ayah);
        auto d = balagha.getNotes(surah, ayah);
        auto e = topics.getTopics(surah, ayah);
        auto f = waqafat.getNotes(surah, ayah);
        auto g = extras.asbabBooks(surah, ayah);
        auto h = extras.mutashabihatNotes(surah, ayah);
        auto i = extras.ahkam(surah, ayah);
        auto j = extras.fatwas(surah, ayah);
        auto k = extras.nasekh(surah, ayah);
        auto l = extras.surahInfo(surah);
        auto m = extras.qaForAyah(surah, ayah);
        benchmark::DoNotOptimize(await(a));
        benchmark::DoNotOptimize(await(b));
        benchmark::DoNotOptimize(await(c));
        benchmark::DoNotOptimize(await(d));
        benchmark::DoNotOptimize(await(e));
        benchmark::DoNotOptimize(await(f));
        benchmark::DoNotOptimize(await(g));
        benchmark::DoNotOptimize(await(h));
        benchmark::DoNotOptimize(await(i));
        benchmark::DoNotOptimize(await(j));
        benchmark::DoNotOptimize(await(k));
        benchmark::DoNotOptimize(await(l));
        benchmark::DoNotOptimize(await(m));
    }
};

void BM_StudyReadsOfOneAyah(benchmark::State& state)
{
    Readers readers;
    if (!readers.ready()) {
        state.SkipWithError("no sample study databases (build the sample assets)");
        return;
    }
    readers.readAll(2, 196);
    for (auto _ : state)
        readers.readAll(2, 196);
    state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_StudyReadsOfOneAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuranVerseOfOneAyah(benchmark::State& state)
{
    MemoryPreferenceStore prefs;
    QuranRepository quran(&prefs);
    if (!await(quran.getVerse(2, 196))) {
        state.SkipWithError("no sample quran database (build the sample assets)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(await(quran.getVerse(2, 196)));
}
BENCHMARK(BM_QuranVerseOfOneAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SarfEntriesOfTheBusiestAyah(benchmark::State& state)
{
    Readers readers;
    if (!readers.ready()) {
        state.SkipWithError("no sample study databases (build the sample assets)");
        return;
    }
    const std::optional<Database> db = await(readers.study.database());
    const SqlRows rows = await(db->rawQuery(QStringLiteral(
        "SELECT surah, ayah, count(*) AS n FROM sarf GROUP BY surah, ayah ORDER BY n DESC, surah, ayah LIMIT 1")));
    if (rows.isEmpty()) {
        state.SkipWithError("no sarf rows in the sample");
        return;
    }
    const int surah = rows.first().value(u"surah").toInt();
    const int hafs = rows.first().value(u"ayah").toInt();
    const int ayah = qalunAyahNumbersForTafsir(surah, hafs).value(0, hafs);
    for (auto _ : state)
        benchmark::DoNotOptimize(await(readers.sarf.getEntries(surah, ayah)));
    state.counters["rows"] = rows.first().value(u"n").toInt();
}
BENCHMARK(BM_SarfEntriesOfTheBusiestAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    reporter.printRatio("BM_StudyReadsOfOneAyah/real_time", "BM_QuranVerseOfOneAyah/real_time");
    benchmark::Shutdown();
}
