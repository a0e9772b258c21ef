// The study-text helpers on two fully marked 60-word ayahs that share a 12-word run, beside
// the application's search normaliser on the same two texts (the anchor).
// Run: build/bench/quran_shared/bench_study_text
#include "bench/support/ratio_reporter.h"
#include "core/arabic_text/arabic_search_normalizer.h"
#include "features/quran/shared/reader_study_text.h"

#include <benchmark/benchmark.h>

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>

namespace {

// Length of each text: 48 words of its own plus the 12 shared ones. The insertion at index 20
// below needs at least 20 own words, so this cannot go under 32.
constexpr int kWords = 60;

// Makes a word of 3 to 6 letters, as bounded(4) yields 0 to 3. A mark follows a letter when
// bounded(3) is not 0, about two times in three.
QString word(QRandomGenerator& random)
{
    const QString letters = QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهويءأإآٱةىؤئ");
    const QString marks = QStringLiteral("\u064E\u064F\u0650\u0651\u0652\u064B\u0670");
    QString w;
    const int length = 3 + random.bounded(4);
    for (int i = 0; i < length; ++i) {
        w += letters[random.bounded(letters.size())];
        if (random.bounded(3) != 0)
            w += marks[random.bounded(marks.size())];
    }
    return w;
}

// Builds the two texts on the first call and returns the same static list afterwards. The fixed
// seed makes the texts identical from run to run, so timings stay comparable.
const QStringList& ayahPair()
{
    static const QStringList pair = [] {
        QRandomGenerator random(60);
        QStringList shared;
        for (int i = 0; i < 12; ++i)
            shared << word(random);
        QStringList a, b;
        for (int i = 0; i < kWords - 12; ++i) {
            a << word(random);
            b << word(random);
        }
        // Adding i to the position keeps the run unbroken and in order: words 20 to 31 of the
        // first text, 5 to 16 of the second. The differing offsets mean the phrase cannot be found
        // by comparing equal positions.
        for (int i = 0; i < 12; ++i) {
            a.insert(20 + i, shared[i]);
            b.insert(5 + i, shared[i]);
        }
        return QStringList{a.join(QLatin1Char(' ')), b.join(QLatin1Char(' '))};
    }();
    return pair;
}

void BM_ExtractCommonPhrase(benchmark::State& state)
{
    const QStringList& p = ayahPair();
    for (auto _ : state)
        benchmark::DoNotOptimize(sq::extractCommonPhrase(p[0], p[1]));
}
BENCHMARK(BM_ExtractCommonPhrase)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Each iteration normalises both texts, the same input as the anchor below, so their ratio
// compares equal work.
void BM_NormalizeForMatch(benchmark::State& state)
{
    const QStringList& p = ayahPair();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sq::normalizeForMatch(p[0]));
        benchmark::DoNotOptimize(sq::normalizeForMatch(p[1]));
    }
}
BENCHMARK(BM_NormalizeForMatch)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SearchNormalizer(benchmark::State& state)
{
    const QStringList& p = ayahPair();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sq::normalizeArabicForQuranSearch(p[0]));
        benchmark::DoNotOptimize(sq::normalizeArabicForQuranSearch(p[1]));
    }
}
BENCHMARK(BM_SearchNormalizer)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds the texts before any benchmark starts.
    ayahPair();
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The "/real_time" suffix comes from UseRealTime; these names must match the registered ones.
    reporter.printRatio("BM_ExtractCommonPhrase/real_time", "BM_SearchNormalizer/real_time");
    reporter.printRatio("BM_NormalizeForMatch/real_time", "BM_SearchNormalizer/real_time");
    benchmark::Shutdown();
    return 0;
}
