// The search normaliser and matcher over as many ayah-length, fully marked texts as the
// mushaf has ayahs. Run: build/bench/arabic_text/bench_arabic_search
#include "core/arabic_text/arabic_search_normalizer.h"

#include <benchmark/benchmark.h>

#include <QtCore/QList>
#include <QtCore/QRandomGenerator>

namespace {

constexpr int kAyahs = 6214;

// Words of letters, each followed by a haraka now and then, and annotation signs between
// words, about 120 code units an ayah like the marked text of the mushaf.
const QList<QString>& ayahs()
{
    static const QList<QString> texts = [] {
        const QString letters = QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهويءأإآٱةىؤئ");
        const QString marks = QStringLiteral("\u064E\u064F\u0650\u0651\u0652\u064B\u0670\u0653");
        QRandomGenerator random(6214);
        QList<QString> out;
        out.reserve(kAyahs);
        for (int a = 0; a < kAyahs; ++a) {
            QString ayah;
            while (ayah.size() < 120) {
                const int length = 2 + random.bounded(5);
                for (int i = 0; i < length; ++i) {
                    ayah += letters[random.bounded(letters.size())];
                    if (random.bounded(3) != 0)
                        ayah += marks[random.bounded(marks.size())];
                }
                ayah += random.bounded(8) == 0 ? QStringLiteral(" \u06D6 ") : QStringLiteral(" ");
            }
            out.append(ayah);
        }
        return out;
    }();
    return texts;
}

void normalizeEveryAyah(benchmark::State& state)
{
    const QList<QString>& texts = ayahs();
    qint64 units = 0;
    for (const QString& t : texts)
        units += t.size();
    for (auto _ : state) {
        for (const QString& t : texts)
            benchmark::DoNotOptimize(sq::normalizeArabicForQuranSearch(t));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
    state.SetBytesProcessed(state.iterations() * units * 2);
}
BENCHMARK(normalizeEveryAyah)->Unit(benchmark::kMillisecond);

void findInEveryAyah(benchmark::State& state)
{
    const QList<QString>& texts = ayahs();
    const QString query = QStringLiteral("الرحمن");
    for (auto _ : state) {
        for (const QString& t : texts)
            benchmark::DoNotOptimize(sq::findArabicSearchMatch(t, query));
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(findInEveryAyah)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
