// The study data's costs over the sample assets, each beside an anchor of the same run:
// - the study database's first open (inflating the Brotli asset into the cache, the marker,
//   the read-only open) beside writeDatabaseAsset of quran.db, the copy every start-up makes
//   once;
// - a warm open (the copy and its marker there: two checks and the open; goal ≤ 5 ms);
// - one ayah's translation from the loaded built-in asset, as the tray asks on every step;
// - every per-ayah read of the study database for one ayah (the tray's six sections and the
//   extras getters), through the database's worker, beside QuranRepository::getVerse of the
//   same ayah; the whole set ≤ 20 ms warm, as the tray reads it on every step;
// - the sarf entries of the sample's ayah with the most sarf rows;
// - a cold build of the word readings index and of the memorisation groups beside decoding
//   the same assets alone (JsonAsset::load with an identity converter); warm memorisation
//   marks and rare-word meanings per ayah (goal ≤ 50 µs: the word card asks on every word);
//   the ten readings of an ayah (goal ≤ 5 ms, one verse read).
//   build/bench/study_data/bench_study_data  (SQ_ASSET_DIR: another asset folder)

#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "data/database_assets/database_assets.h"
#include "data/quran/quran_repository.h"
#include "core/json/json_asset.h"
#include "core/registry/service_registry.h"
#include "data/study/asset_ayah_repositories.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/qiraat_repository.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/study_content_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "data/study/study_database.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>

namespace {

using namespace sq;

template <class T>
T await(QFuture<T> future)
{
    bench::waitFor([&] { return future.isFinished(); }, 60000);
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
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

// The study content assets: a cold build of the readings index and of the memorisation
// groups (a fresh repository each time: decode, then parse in the worker) beside the decode
// alone (JsonAsset::load with an identity converter), then the word card's warm lookups.
template <class Build>
void coldAssetRead(benchmark::State& state, Build build)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(build());
}

void BM_ReadingsIndexCold(benchmark::State& state)
{
    coldAssetRead(state, [] {
        PackagedStudyContentRepository content;
        return await(content.readings()).hasData();
    });
}
BENCHMARK(BM_ReadingsIndexCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TanzilIndexCold(benchmark::State& state)
{
    coldAssetRead(state, [] {
        PackagedStudyContentRepository content;
        return await(content.tanzilat()).groups().size();
    });
}
BENCHMARK(BM_TanzilIndexCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadingsAssetDecodeOnly(benchmark::State& state)
{
    coldAssetRead(state, [] {
        return await(JsonAsset::load(QString::fromLatin1(PackagedStudyContentRepository::kReadingsAsset),
                                     [](const JsonValue& json) { return json; }))
            .size();
    });
}
BENCHMARK(BM_ReadingsAssetDecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TanzilAssetDecodeOnly(benchmark::State& state)
{
    coldAssetRead(state, [] {
        return await(JsonAsset::load(QString::fromLatin1(PackagedStudyContentRepository::kTanzilAsset),
                                     [](const JsonValue& json) { return json; }))
            .size();
    });
}
BENCHMARK(BM_TanzilAssetDecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every ayah of surahs 2 and 3, as the word card steps through them.
QList<std::pair<int, int>> wordCardAyahs()
{
    QList<std::pair<int, int>> ayahs;
    for (int ayah = 1; ayah <= 285; ++ayah)
        ayahs.append({2, ayah});
    for (int ayah = 1; ayah <= 200; ++ayah)
        ayahs.append({3, ayah});
    return ayahs;
}

void BM_TanzilMarksPerAyahWarm(benchmark::State& state)
{
    PackagedStudyContentRepository content;
    const TanzilIndex index = await(content.tanzilat());
    if (index.groups().isEmpty()) {
        state.SkipWithError("no sample memorisation groups (build the sample assets)");
        return;
    }
    const QList<std::pair<int, int>> ayahs = wordCardAyahs();
    qsizetype i = 0;
    for (auto _ : state) {
        const auto [surah, ayah] = ayahs[i++ % ayahs.size()];
        benchmark::DoNotOptimize(index.marksOfAyah(surah, ayah));
    }
    state.counters["goal_us"] = 50;
}
BENCHMARK(BM_TanzilMarksPerAyahWarm)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GharibForPerWordWarm(benchmark::State& state)
{
    PackagedStudyContentRepository content;
    await(content.gharib(1, 1));
    const QList<std::pair<int, int>> ayahs = wordCardAyahs();
    qsizetype i = 0;
    for (auto _ : state) {
        const auto [surah, ayah] = ayahs[i++ % ayahs.size()];
        benchmark::DoNotOptimize(await(content.gharibFor(surah, ayah, 1, 1)));
    }
    state.counters["goal_us"] = 50;
}
BENCHMARK(BM_GharibForPerWordWarm)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The ten readings of an ayah the sample gives rows: the warm index, one verse read.
void BM_TenReadingsOfOneAyah(benchmark::State& state)
{
    MemoryPreferenceStore prefs;
    ServiceRegistry registry;
    registry.put<QuranRepository>(std::make_unique<QuranRepository>(&prefs));
    registry.put<StudyContentRepository>(std::make_unique<PackagedStudyContentRepository>());
    registry.put<VererivoruExtrasRepository>(std::make_unique<VererivoruExtrasRepository>(vererivoruHandle(), &registry));
    QiraatRepository qiraat(&registry);
    const WordReadingsIndex index = await(registry.find<StudyContentRepository>().readings());
    if (index.wordsOfAyah(2, 1).isEmpty()) {
        state.SkipWithError("no sample readings of 2:1 (build the sample assets)");
        return;
    }
    await(qiraat.getReadings(2, 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(await(qiraat.getReadings(2, 1)));
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_TenReadingsOfOneAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    reporter.printRatio("BM_ReadingsIndexCold/real_time", "BM_ReadingsAssetDecodeOnly/real_time");
    reporter.printRatio("BM_TanzilIndexCold/real_time", "BM_TanzilAssetDecodeOnly/real_time");
    benchmark::Shutdown();
}
