// One keystroke in the set-up sheet's surah picker: the query and the four candidates of each
// of the 114 rows folded and matched, beside the search normaliser over the same 456 texts.
// Run: build/bench/quran_listening/bench_listening_picker
#include "bench/support/ratio_reporter.h"
#include "core/arabic_text/arabic_search_normalizer.h"
#include "features/quran/listening/listening_picker_rows.h"

#include <benchmark/benchmark.h>

#include <QtCore/QRandomGenerator>

namespace {

// Surah-name-like rows: marked Arabic names of two or three words, and Latin names.
const QList<QStringList>& rows()
{
    static const QList<QStringList> out = [] {
        const QString letters = QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهويءأإآٱةىؤئ");
        const QString marks = QStringLiteral("\u064E\u064F\u0650\u0651\u0652\u064B\u0670");
        QRandomGenerator random(114);
        QList<QStringList> list;
        for (int n = 1; n <= 114; ++n) {
            sq::SurahModel surah;
            surah.num = n;
            QString name = QStringLiteral("ال");
            for (int i = 0; i < 4 + random.bounded(4); ++i) {
                name += letters[random.bounded(letters.size())];
                name += marks[random.bounded(marks.size())];
            }
            surah.nameAr = name;
            surah.nameEn = QStringLiteral("Al-Surah %1").arg(n);
            list << sq::surahPickerCandidates(surah);
        }
        return list;
    }();
    return out;
}

const QString kQuery = QStringLiteral("الفَاتِح");

void BM_SurahPickerKeystroke(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(sq::filterPickerRows(kQuery, rows()));
    state.SetItemsProcessed(state.iterations() * 114);
}
BENCHMARK(BM_SurahPickerKeystroke)->UseRealTime();

void BM_SearchNormaliserOnTheSameTexts(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(sq::normalizeArabicForQuranSearch(kQuery));
        for (const QStringList& row : rows()) {
            for (const QString& text : row)
                benchmark::DoNotOptimize(sq::normalizeArabicForQuranSearch(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * 114);
}
BENCHMARK(BM_SearchNormaliserOnTheSameTexts)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_SurahPickerKeystroke/real_time", "BM_SearchNormaliserOnTheSameTexts/real_time");
    benchmark::Shutdown();
}
