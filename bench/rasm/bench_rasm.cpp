// The rasm data over the sample assets: `RasmData::parse` of the rasm asset beside
// `JsonValue::parse` of the same bytes (the anchor: what is parsing, what is building);
// `RasmWordFinder::build` over the words of all 6214 verses beside `RasmData::ayahWords` of the
// same verses alone (the anchor: the split every build starts with); and placing every book word
// of every rule, reported per placed word. The word study waits at most 700 ms for the rasm
// book's warm-up, which builds the finder once: the build should stay well under 300 ms.
//   build/bench/rasm/bench_rasm [--benchmark_filter=...]
// The asset and verses come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/json/json_value.h"
#include "data/rasm/rasm_data.h"
#include "data/rasm/rasm_finder.h"
#include "packages/quran_search/testing/sample_verses.h"

#include <QtCore/QFile>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

QString assetRoot()
{
    return bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
}

const QByteArray& assetBytes()
{
    static const QByteArray bytes = [] {
        QFile file(assetRoot() + QStringLiteral("/assets/data/rasm/reviv_rasm.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

const QList<testing::SampleVerse>& verses()
{
    static const QList<testing::SampleVerse> all = testing::loadSampleVerses(assetRoot());
    return all;
}

const QList<RasmAyahWords>& ayahWords()
{
    static const QList<RasmAyahWords> all = [] {
        QList<RasmAyahWords> out;
        for (const testing::SampleVerse& v : verses())
            out.append({v.surah, v.ayah, RasmData::ayahWords(v.text)});
        return out;
    }();
    return all;
}

bool ready(benchmark::State& state)
{
    return bench::requireSamplePages(state, !assetBytes().isEmpty() && !verses().isEmpty());
}

void BM_JsonParseOfTheAsset(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValue::parse(assetBytes()));
    state.SetBytesProcessed(state.iterations() * assetBytes().size());
}
BENCHMARK(BM_JsonParseOfTheAsset)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RasmDataParse(benchmark::State& state)
{
    if (!ready(state))
        return;
    const QString text = QString::fromUtf8(assetBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(RasmData::parse(text));
    state.SetBytesProcessed(state.iterations() * assetBytes().size());
}
BENCHMARK(BM_RasmDataParse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AyahWordsOfEveryVerse(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        for (const testing::SampleVerse& v : verses())
            benchmark::DoNotOptimize(RasmData::ayahWords(v.text));
    state.SetItemsProcessed(state.iterations() * verses().size());
}
BENCHMARK(BM_AyahWordsOfEveryVerse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinderBuild(benchmark::State& state)
{
    if (!ready(state))
        return;
    // The split is part of what a warm-up pays, so it is timed with the build.
    for (auto _ : state) {
        QList<RasmAyahWords> words;
        words.reserve(verses().size());
        for (const testing::SampleVerse& v : verses())
            words.append({v.surah, v.ayah, RasmData::ayahWords(v.text)});
        benchmark::DoNotOptimize(RasmWordFinder::build(words));
    }
    state.SetItemsProcessed(state.iterations() * verses().size());
}
BENCHMARK(BM_FinderBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaceEveryBookWord(benchmark::State& state)
{
    if (!ready(state))
        return;
    const std::shared_ptr<RasmData> data = RasmData::parse(QString::fromUtf8(assetBytes()));
    const RasmWordFinder finder = RasmWordFinder::build(ayahWords());
    qint64 words = 0;
    qint64 placed = 0;
    for (auto _ : state) {
        words = 0;
        placed = 0;
        for (const std::shared_ptr<const RasmRule>& rule : data->rules()) {
            const QList<RasmKnownPlace>& near = data->placesOf(rule);
            for (const QString& word : rasmBookWords(*rule)) {
                ++words;
                if (finder.place(word, near))
                    ++placed;
            }
        }
    }
    state.counters["book_words"] = double(words);
    state.counters["placed"] = double(placed);
    // Microseconds per book word, from the iteration's real time.
    state.counters["us_per_word"] = benchmark::Counter(double(words) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
}
BENCHMARK(BM_PlaceEveryBookWord)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_RasmDataParse/real_time", "BM_JsonParseOfTheAsset/real_time");
    reporter.printRatio("BM_FinderBuild/real_time", "BM_AyahWordsOfEveryVerse/real_time");
    benchmark::Shutdown();
    return 0;
}
