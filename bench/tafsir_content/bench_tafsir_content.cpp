// The tafsir content functions over a whole book's worth of entries: the parse of a 6,236-entry
// document beside the bare JSON parse of the same bytes (its anchor), the block merging, and the
// cutting of a long shared passage, which the tray runs on every ayah it shows (goal: 1 ms).
// Run: build/bench/tafsir_content/bench_tafsir_content
#include "core/json/json_value.h"
#include "data/tafsir/tafsir_content.h"
#include "data/tafsir/tafsir_passage.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>

using namespace sq;

namespace {

// The Hafs count of ayahs per surah.
constexpr int kAyahCounts[114] = {
    7, 286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98, 135, 112, 78, 118, 64, 77,
    227, 93, 88, 69, 60, 34, 30, 73, 54, 45, 83, 182, 88, 75, 85, 54, 53, 89, 59, 37, 35, 38, 29, 18, 45, 60, 49, 62,
    55, 78, 96, 29, 22, 24, 13, 14, 11, 11, 18, 12, 12, 30, 52, 52, 44, 28, 28, 20, 56, 40, 31, 50, 40, 46, 42, 29, 19,
    36, 25, 22, 17, 19, 26, 30, 20, 15, 21, 11, 8, 8, 19, 5, 8, 8, 11, 11, 8, 3, 9, 5, 4, 7, 3, 6, 3, 5, 4, 5, 6};

QString filler(int n, int words)
{
    QString text = QStringLiteral("عيّنة: ");
    for (int i = 0; i < words; ++i)
        text += QStringLiteral("كلمة%1 ").arg(QChar(0x0660 + (n + i) % 10));
    return text;
}

// Every ayah an entry of about 80 words; runs of three ayahs share one passage.
const QByteArray& document()
{
    static const QByteArray bytes = [] {
        JsonArray surahs;
        int n = 0;
        for (int s = 1; s <= 114; ++s) {
            JsonArray ayahs;
            for (int a = 1; a <= kAyahCounts[s - 1]; ++a, ++n) {
                const int head = a - (a - 1) % 3;
                ayahs.append(JsonObject{{QStringLiteral("surah_num"), s},
                                        {QStringLiteral("ayah_num"), a},
                                        {QStringLiteral("text_ar"), filler(s * 1000 + head, 80)}});
            }
            surahs.append(JsonObject{{QStringLiteral("number"), s}, {QStringLiteral("ayahs"), std::move(ayahs)}});
        }
        return JsonValue(JsonObject{{QStringLiteral("surahs"), std::move(surahs)}}).toJson();
    }();
    return bytes;
}

void parseJsonAnchor(benchmark::State& state)
{
    const QByteArray& bytes = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValue::parseOrThrow(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(parseJsonAnchor)->Unit(benchmark::kMillisecond);

void parseTafsirDocument(benchmark::State& state)
{
    const QByteArray& bytes = document();
    for (auto _ : state)
        benchmark::DoNotOptimize(TafsirContent::fromJson(LibraryBook{}, JsonValue::parseOrThrow(bytes)));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(parseTafsirDocument)->Unit(benchmark::kMillisecond);

void mergeBlocks(benchmark::State& state)
{
    const QList<TafsirAyah> entries = TafsirContent::fromJson(LibraryBook{}, JsonValue::parseOrThrow(document())).ayahs();
    for (auto _ : state)
        benchmark::DoNotOptimize(tafsirBlocks(entries));
    state.SetItemsProcessed(state.iterations() * entries.size());
}
BENCHMARK(mergeBlocks)->Unit(benchmark::kMillisecond);

// A 30 KB passage over 40 ayahs, each opened by a quote of its first words after a lead-in,
// cut for an ayah near its end (the quotes before it are all read).
void cutLongPassage(benchmark::State& state)
{
    QHash<int, QString> ayahs;
    QString passage;
    for (int k = 1; k <= 40; ++k) {
        const QString words = QStringLiteral("بداية%1 ثانية%1 ثالثة").arg(QChar(0x0628 + k % 20));
        ayahs.insert(k, words + QStringLiteral(" وما بعدها"));
        passage += QStringLiteral("قوله: ﴿") + words + QStringLiteral("﴾ ") + filler(k, 110) + u'\n';
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(tafsirAyahSection(passage, 38, ayahs, 1, 40));
    state.counters["units"] = double(passage.size());
}
BENCHMARK(cutLongPassage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
