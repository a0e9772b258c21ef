// The word card's span lookup: the clip of selected words found in the word alignment of a
// 286-ayah surah (21 words an ayah, 6,006 timings) through the word asset's spoken positions,
// for words of the first and of the last ayah, beside one plain pass over the same timings
// (reading each timing's ayah and end) as its anchor.
//   build/bench/quran_reader/bench_word_span

#include "bench/support/ratio_reporter.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "features/quran/reader/leaf_word_span.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

constexpr int kAyahs = 286;
constexpr int kWordsPerAyah = 21;

DoreSurahAlignment longSurah()
{
    DoreSurahAlignment a;
    a.words.reserve(kAyahs * kWordsPerAyah);
    std::chrono::microseconds at{0};
    for (int ayah = 1; ayah <= kAyahs; ++ayah) {
        for (int position = 1; position <= kWordsPerAyah; ++position) {
            WordTiming t;
            t.ayah = ayah;
            t.position = position;
            t.start = at;
            t.end = at + std::chrono::milliseconds(420);
            at = t.end + std::chrono::milliseconds(30);
            a.words.append(t);
        }
    }
    return a;
}

std::shared_ptr<const MushafWordAsset> asset()
{
    MushafWordAssetContent content;
    content.version = 1;
    return MushafWordAsset::parse(encodeMushafWordAsset(content));
}

void spanBench(benchmark::State& state, int ayah)
{
    const DoreSurahAlignment alignment = longSurah();
    const SpokenWordIndex spoken = spokenWordIndexOf(asset());
    const MushafWordKey first{3, ayah, 4};
    const MushafWordKey last{3, ayah, 6};
    for (auto _ : state) {
        const std::optional<LeafWordSpan> span = leafWordSpan(alignment, first, last, spoken);
        if (!span) {
            state.SkipWithError("no span");
            return;
        }
        benchmark::DoNotOptimize(span->end);
    }
}

void BM_WordSpanFirstAyah(benchmark::State& state) { spanBench(state, 1); }
void BM_WordSpanLastAyah(benchmark::State& state) { spanBench(state, kAyahs); }

void BM_AlignmentPass(benchmark::State& state)
{
    const DoreSurahAlignment alignment = longSurah();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const WordTiming& t : alignment.words)
            sum += t.ayah == kAyahs ? t.end.count() : 0;
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_WordSpanFirstAyah)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordSpanLastAyah)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlignmentPass)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_WordSpanLastAyah", "BM_AlignmentPass");
    reporter.printRatio("BM_WordSpanFirstAyah", "BM_AlignmentPass");
    benchmark::Shutdown();
    return 0;
}
