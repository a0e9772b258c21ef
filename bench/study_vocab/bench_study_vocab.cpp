// The vocabulary round over the sample assets, each figure beside an anchor of the same run:
// - the sample quiz placed on the sample word asset (goal under 50 ms) beside a bare walk of
//   the asset's pages building the same word → page map, the placement's first step;
// - a warm round's three sources of a page (goal under 5 ms; the placement kept, the thumun
//   table loaded, no reading plan) beside the warm placed list the sources filter.
//   build/bench/study_vocab/bench_study_vocab  (SQ_ASSET_DIR: another asset folder)

#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "data/khatma/khatma_model.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/study/study_content_repository.h"
#include "features/study_tools/vocab/vocab_library.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

#include <benchmark/benchmark.h>

namespace {

using namespace sq;

template <class T>
T awaited(QFuture<T> future)
{
    bench::waitFor([&] { return future.isFinished(); }, 60000);
    return future.result();
}

// The sample word asset, quiz and thumun table, read once.
struct VocabWorld
{
    MushafWordRepository words;
    PackagedStudyContentRepository content;
    ThumunRepository thumuns;
    MushafWordRepository::AssetPtr asset;
    QList<QuizQuestion> quiz;
    bool thumunsLoaded = false;

    VocabWorld()
    {
        asset = awaited(words.load());
        quiz = awaited(content.quiz());
        QFuture<void> init = thumuns.init();
        bench::waitFor([&] { return init.isFinished(); }, 60000);
        thumunsLoaded = thumuns.isLoaded();
    }
    bool ready() const { return asset && !quiz.isEmpty() && thumunsLoaded; }

    VocabLibraryPorts ports()
    {
        VocabLibraryPorts p;
        p.wordAsset = [this] { return QtFuture::makeReadyFuture(asset); };
        p.quiz = [this] { return QtFuture::makeReadyFuture(QList<QuizQuestion>(quiz)); };
        p.pageHeader = [](int) {
            return QtFuture::makeReadyFuture(std::optional(std::pair(QStringLiteral("البقرة"), 2)));
        };
        p.juzOpenings = [this] {
            return QtFuture::makeReadyFuture(std::optional<QList<ThumunModel>>(thumuns.firstThumnPerJuz()));
        };
        p.plans.activePlans = [] { return QtFuture::makeReadyFuture(QList<KhatmaModel>()); };
        return p;
    }
};

VocabWorld& world()
{
    static VocabWorld w;
    return w;
}

void BM_PlaceTheQuiz(benchmark::State& state)
{
    VocabWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("no sample word asset, quiz or thumun table (build the sample assets)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(placeVocabQuestions(w.quiz, *w.asset));
    state.counters["items"] = double(placeVocabQuestions(w.quiz, *w.asset).size());
}
BENCHMARK(BM_PlaceTheQuiz)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WalkTheAssetsWords(benchmark::State& state)
{
    VocabWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("no sample word asset (build the sample assets)");
        return;
    }
    for (auto _ : state) {
        QHash<MushafWordKey, int> pageOf;
        for (int page : w.asset->pages()) {
            if (const MushafPageWordsPtr words = w.asset->page(page)) {
                for (const MushafWord& word : words->words)
                    pageOf.insert(word.key, page);
            }
        }
        benchmark::DoNotOptimize(pageOf);
    }
}
BENCHMARK(BM_WalkTheAssetsWords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SourcesWarm(benchmark::State& state)
{
    VocabWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("no sample word asset, quiz or thumun table (build the sample assets)");
        return;
    }
    VocabLibrary library(w.ports());
    awaited(library.sources(50));
    for (auto _ : state)
        benchmark::DoNotOptimize(awaited(library.sources(50)));
}
BENCHMARK(BM_SourcesWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlacedListWarm(benchmark::State& state)
{
    VocabWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("no sample word asset or quiz (build the sample assets)");
        return;
    }
    VocabLibrary library(w.ports());
    awaited(library.all());
    for (auto _ : state)
        benchmark::DoNotOptimize(awaited(library.all()));
}
BENCHMARK(BM_PlacedListWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", SQ_DEFAULT_ASSET_DIR);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_PlaceTheQuiz/real_time", "BM_WalkTheAssetsWords/real_time");
    reporter.printRatio("BM_SourcesWarm/real_time", "BM_PlacedListWarm/real_time");
    benchmark::Shutdown();
}
