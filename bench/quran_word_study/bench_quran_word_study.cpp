// The word study card's facts read over the study fixture: cold (fresh memo maps, so the
// ayah's corpus words, nuzha entries and root facts are read again) and memoised (the maps
// of the previous read), and the column built from the facts, each beside the fixture's own
// JSON parse measured in the same run; the ratios are printed at the end.
//   build/bench/quran_word_study/bench_quran_word_study

#include "bench/support/ratio_reporter.h"
#include "core/async/clock.h"
#include "features/quran/word_study/fixture_study_content.h"
#include "features/quran/word_study/word_study_facts.h"
#include "features/quran/word_study/word_study_sections.h"

#include <benchmark/benchmark.h>

#include <QtCore/QJsonDocument>
#include <QtGui/QGuiApplication>

namespace {

sq::FixtureStudyContent& benchFixture()
{
    static sq::FixtureStudyContent fixture(sq::FixtureStudyContent::bundledFixture());
    return fixture;
}

sq::WordStudySources benchSources()
{
    return benchFixture().sources();
}

const QList<sq::SelectedWord> kBenchWord{{{1, 3, 1}, 4, 1}};

sq::WordFacts readNow(sq::WordStudyMemos& memos)
{
    QFuture<sq::WordFacts> future = sq::readWordFacts(kBenchWord, benchSources(), memos, sq::Clock::system());
    while (!future.isFinished())
        QCoreApplication::processEvents();
    return future.result();
}

void BM_FactsReadCold(benchmark::State& state)
{
    for (auto _ : state) {
        sq::WordStudyMemos memos;
        const sq::WordFacts facts = readNow(memos);
        if (facts.corpusWords.isEmpty())
            state.SkipWithError("no corpus words");
        benchmark::DoNotOptimize(facts.corpusWords.constData());
    }
}
BENCHMARK(BM_FactsReadCold)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FactsReadMemoised(benchmark::State& state)
{
    sq::WordStudyMemos memos;
    readNow(memos);
    const int reads = benchFixture().corpusReads;
    for (auto _ : state) {
        const sq::WordFacts facts = readNow(memos);
        benchmark::DoNotOptimize(facts.corpusWords.constData());
    }
    if (benchFixture().corpusReads != reads)
        state.SkipWithError("the memo maps read again");
}
BENCHMARK(BM_FactsReadMemoised)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ColumnBuild(benchmark::State& state)
{
    sq::WordStudyMemos memos;
    const sq::WordFacts facts = readNow(memos);
    sq::WordStudySectionInputs inputs;
    inputs.words = kBenchWord;
    inputs.positions = {6};
    for (auto _ : state) {
        const sq::WordStudyColumn column = sq::buildWordStudyColumn(facts, inputs);
        benchmark::DoNotOptimize(column.sections.constData());
    }
}
BENCHMARK(BM_ColumnBuild)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FixtureJsonParse(benchmark::State& state)
{
    const QByteArray bytes = sq::FixtureStudyContent::bundledFixture();
    for (auto _ : state) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(doc.isObject());
    }
}
BENCHMARK(BM_FixtureJsonParse)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* ours : {"BM_FactsReadCold/real_time", "BM_FactsReadMemoised/real_time", "BM_ColumnBuild/real_time"})
        reporter.printRatio(ours, "BM_FixtureJsonParse/real_time");
    benchmark::Shutdown();
    return 0;
}
