// The Quran search engine over the 6214 verses of the sample quran.db: the canonical text of
// every verse (the corpus cost, paid once per run), the near-spelling index built over them,
// one compiled query (a word, two letters, a phrase) run over every canonical text and over
// the texts joined in one pass, joining them, and one near-form lookup. The anchor, in the
// same run, is the app's search normaliser over the same verses (the figure of
// bench/arabic_text); each figure is printed as a ratio to it.
//   build/bench/quran_search/bench_quran_search_engine [--benchmark_filter=...]
// The verses come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/arabic_text/arabic_search_normalizer.h"
#include "packages/quran_search/near_form_index.h"
#include "packages/quran_search/quran_query.h"
#include "packages/quran_search/quran_search_corpus.h"
#include "packages/quran_search/quran_search_text.h"
#include "packages/quran_search/testing/sample_verses.h"

#include <benchmark/benchmark.h>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

const QList<QString>& verses()
{
    static const QList<QString> texts = [] {
        QList<QString> out;
        for (const testing::SampleVerse& v : testing::loadSampleVerses(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR)))
            out.append(v.text);
        return out;
    }();
    return texts;
}

const QList<QString>& canonicalTexts()
{
    static const QList<QString> texts = [] {
        QList<QString> out;
        for (const QString& v : verses())
            out.append(QuranSearchText::canonicalOf(v));
        return out;
    }();
    return texts;
}

bool requireVerses(benchmark::State& state)
{
    return bench::requireSamplePages(state, !verses().isEmpty());
}

void BM_NormalizeEveryVerse(benchmark::State& state)
{
    if (!requireVerses(state))
        return;
    for (auto _ : state)
        for (const QString& v : verses())
            benchmark::DoNotOptimize(normalizeArabicForQuranSearch(v));
    state.SetItemsProcessed(state.iterations() * verses().size());
}
BENCHMARK(BM_NormalizeEveryVerse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchTextOfEveryVerse(benchmark::State& state)
{
    if (!requireVerses(state))
        return;
    for (auto _ : state)
        for (const QString& v : verses())
            benchmark::DoNotOptimize(QuranSearchText::of(v));
    state.SetItemsProcessed(state.iterations() * verses().size());
}
BENCHMARK(BM_SearchTextOfEveryVerse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildNearFormIndex(benchmark::State& state)
{
    if (!requireVerses(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(NearFormIndex::build(verses()));
}
BENCHMARK(BM_BuildNearFormIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

void runQuery(benchmark::State& state, const QString& typed)
{
    if (!requireVerses(state))
        return;
    const QuranQuery query = *QuranQuery::compile(typed);
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString& text : canonicalTexts())
            found += matchShapeIn(text, query).has_value();
        benchmark::DoNotOptimize(found);
    }
    state.counters["ayat"] = found;
}

// The same query in one pass over the texts joined (the corpus built once, outside the loop).
void runJoinedQuery(benchmark::State& state, const QString& typed)
{
    if (!requireVerses(state))
        return;
    const QuranQuery query = *QuranQuery::compile(typed);
    const QuranSearchCorpus corpus(canonicalTexts());
    qsizetype found = 0;
    for (auto _ : state) {
        found = corpus.shapes(query).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["ayat"] = double(found);
}

void BM_QueryRahman(benchmark::State& state)
{
    runQuery(state, u"الرحمن"_s);
}
BENCHMARK(BM_QueryRahman)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueryRahmanJoined(benchmark::State& state)
{
    runJoinedQuery(state, u"الرحمن"_s);
}
BENCHMARK(BM_QueryRahmanJoined)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueryTwoLetters(benchmark::State& state)
{
    runQuery(state, u"ال"_s);
}
BENCHMARK(BM_QueryTwoLetters)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueryTwoLettersJoined(benchmark::State& state)
{
    runJoinedQuery(state, u"ال"_s);
}
BENCHMARK(BM_QueryTwoLettersJoined)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueryPhrase(benchmark::State& state)
{
    runQuery(state, u"الحمد لله"_s);
}
BENCHMARK(BM_QueryPhrase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QueryPhraseJoined(benchmark::State& state)
{
    runJoinedQuery(state, u"الحمد لله"_s);
}
BENCHMARK(BM_QueryPhraseJoined)->Unit(benchmark::kMillisecond)->UseRealTime();

// Joining the texts, paid by a ranking that builds its corpus per search.
void BM_JoinCorpus(benchmark::State& state)
{
    if (!requireVerses(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(QuranSearchCorpus(canonicalTexts()));
}
BENCHMARK(BM_JoinCorpus)->Unit(benchmark::kMillisecond)->UseRealTime();

// A lookup on a fresh index, so each one computes its spellings' canonical forms.
void BM_NearFormLookup(benchmark::State& state)
{
    if (!requireVerses(state))
        return;
    const NearFormIndex built = NearFormIndex::build(verses());
    const QuranQuery query = *QuranQuery::compile(u"الصلاه"_s);
    qsizetype forms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NearFormIndex index = built;
        state.ResumeTiming();
        forms = index.lookup(query).size();
    }
    state.counters["forms"] = double(forms);
}
BENCHMARK(BM_NearFormLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    canonicalTexts();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* anchor = "BM_NormalizeEveryVerse/real_time";
    for (const char* ours : {"BM_SearchTextOfEveryVerse/real_time", "BM_BuildNearFormIndex/real_time",
                             "BM_QueryRahman/real_time", "BM_QueryRahmanJoined/real_time",
                             "BM_QueryTwoLetters/real_time", "BM_QueryTwoLettersJoined/real_time",
                             "BM_QueryPhrase/real_time", "BM_QueryPhraseJoined/real_time", "BM_JoinCorpus/real_time",
                             "BM_NearFormLookup/real_time"})
        reporter.printRatio(ours, anchor);
    benchmark::Shutdown();
    return 0;
}
