// The tray's extras section over the sample assets, each figure beside an anchor of the same
// run:
// - the extras of one ayah, the nine calls started together as the tray starts them (goal
//   ≤ 20 ms warm), beside the same nine awaited one after the other;
// - the corpus words of the edition's ayah of Hafs 2:282, the longest (goal ≤ 5 ms), beside
//   QuranRepository::getVerse of that ayah.
//   build/bench/study_data/bench_study_extras  (SQ_ASSET_DIR: another asset folder)

#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/study/corpus_database.h"
#include "data/study/quran_corpus_repository.h"
#include "data/study/study_content_repository.h"
#include "data/study/study_database.h"
#include "data/study/vererivoru_extras_repository.h"
#include "features/quran/study/study_extras.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace sq;

// Waits through bench::waitFor, so the wait polls isFinished(), and takes the value only
// afterwards. T can't be void here, as QFuture<void> has no result() to return.
template <class T>
T awaited(QFuture<T> future)
{
    bench::waitFor([&] { return future.isFinished(); }, 60000);
    return future.result();
}

// The repositories of the extras over warm working copies (copied and opened before timing).
struct ExtrasWorld
{
    // Declared first, so the temporary folders exist before the databases below are built and go
    // away after them. Keep the order: the registry is destroyed before the corpus, study and
    // prefs members that its repositories were built on.
    testing::TempAppFolders folders;
    MemoryPreferenceStore prefs;
    StudyDatabase study{VererivoruDb::packagedDatabase()};
    CorpusDb corpus;
    ServiceRegistry registry;
    QList<StudyExtrasCall> calls;

    ExtrasWorld()
    {
        registry.put<QuranRepository>(std::make_unique<QuranRepository>(&prefs));
        registry.put<StudyContentRepository>(std::make_unique<PackagedStudyContentRepository>());
        registry.put<VererivoruExtrasRepository>(
            std::make_unique<VererivoruExtrasRepository>(studyHandleOf(study), &registry));
        // The lambda captures this, so an ExtrasWorld must stay where it was built; copying or
        // moving it would leave the repository reading the old object's corpus.
        registry.put<QuranCorpusRepository>(
            std::make_unique<QuranCorpusRepository>([this] { return corpus.database(); }));
        // Comes last, once the four repositories are in the registry the calls are made from.
        calls = registeredStudyExtras(registry);
    }
    // Awaits both opens, which keeps the cost of copying and opening out of the loops. A failed
    // study database ends the check before the corpus is tried.
    bool ready() { return awaited(study.database()).has_value() && awaited(corpus.database()).has_value(); }
};

// Both extras benchmarks read the same ayah, 2:196; their ratio means something only while they
// do.
constexpr int kSurah = 2;
constexpr int kAyah = 196;

void BM_ExtrasTogether(benchmark::State& state)
{
    ExtrasWorld world;
    if (!world.ready()) {
        state.SkipWithError("no sample study or corpus database (build the sample assets)");
        return;
    }
    // One untimed round first, so that the loop measures warm reads.
    awaited(loadStudyExtras(world.calls, {kSurah, kAyah, {}}));
    for (auto _ : state)
        benchmark::DoNotOptimize(awaited(loadStudyExtras(world.calls, {kSurah, kAyah, {}})));
    // The goal is only printed beside the time; exceeding it fails nothing.
    state.counters["goal_ms"] = 20;
}
BENCHMARK(BM_ExtrasTogether)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtrasInSequence(benchmark::State& state)
{
    ExtrasWorld world;
    if (!world.ready()) {
        state.SkipWithError("no sample study or corpus database (build the sample assets)");
        return;
    }
    for (auto _ : state) {
        // Each call is awaited before the next one starts, so an iteration costs the sum of the
        // calls, against the overlapped figure of BM_ExtrasTogether.
        for (const StudyExtrasCall& call : world.calls)
            benchmark::DoNotOptimize(awaited(call.load({kSurah, kAyah, {}})));
    }
}
BENCHMARK(BM_ExtrasInSequence)->Unit(benchmark::kMillisecond)->UseRealTime();

int longestAyah()
{
    // Converts the Hafs number 282 to the edition's own numbering and takes the first match;
    // first() needs a non-empty list.
    return qalunAyahNumbersForTafsir(2, 282).first();
}

void BM_CorpusWordsOfTheLongestAyah(benchmark::State& state)
{
    ExtrasWorld world;
    if (!world.ready()) {
        state.SkipWithError("no sample corpus database (build the sample assets)");
        return;
    }
    QuranCorpusRepository& corpus = world.registry.find<QuranCorpusRepository>();
    // Guards against timing an empty answer, and makes the first read of these words before the
    // loop.
    if (awaited(corpus.words(2, longestAyah())).isEmpty()) {
        state.SkipWithError("no corpus words of the ayah");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(awaited(corpus.words(2, longestAyah())));
    state.counters["goal_ms"] = 5;
}
BENCHMARK(BM_CorpusWordsOfTheLongestAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerseOfTheLongestAyah(benchmark::State& state)
{
    MemoryPreferenceStore prefs;
    QuranRepository quran(&prefs);
    if (!awaited(quran.getVerse(2, longestAyah()))) {
        state.SkipWithError("no sample quran database (build the sample assets)");
        return;
    }
    // Calls longestAyah() inside the loop just as the corpus benchmark does, so the conversion
    // weighs on both sides of the ratio.
    for (auto _ : state)
        benchmark::DoNotOptimize(awaited(quran.getVerse(2, longestAyah())));
}
BENCHMARK(BM_VerseOfTheLongestAyah)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // A variable set to an empty string counts as unset too. This has to come before any benchmark
    // looks for an asset.
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", SQ_DEFAULT_ASSET_DIR);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime() adds "/real_time" to a benchmark's name, so the names given here must carry
    // it, and must change with the functions.
    reporter.printRatio("BM_ExtrasTogether/real_time", "BM_ExtrasInSequence/real_time");
    reporter.printRatio("BM_CorpusWordsOfTheLongestAyah/real_time", "BM_VerseOfTheLongestAyah/real_time");
    benchmark::Shutdown();
}
