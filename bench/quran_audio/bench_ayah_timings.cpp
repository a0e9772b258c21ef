// Reading timings: a compact "ayahs.json" of all 6,214 ayahs of the edition into per-surah
// timings, and the word alignment of a 6,000-word surah, each beside JsonValue::parse of the
// same bytes measured in the same run; the ratios are printed at the end.
//   build/bench/quran_audio/bench_ayah_timings

#include "bench/support/ratio_reporter.h"
#include "packages/quran_audio/ayah_timing.h"
#include "packages/quran_audio/word_timing.h"

#include <benchmark/benchmark.h>

namespace {

using namespace sq;

// Builds two JSON documents in memory and compares reading them into typed timings with only
// parsing them. compactDocument() and wordDocument() each build their bytes once and return the
// same array afterwards, so a reader and its anchor work on identical input. The constants here
// set the size of the documents and are also what the readers' results are checked against.
constexpr int kAyahs = 6214;
constexpr int kWords = 6000;

// 114 surahs of 54 or 55 ayahs, each ayah 4.2 s after a 300 ms lead-in.
const QByteArray& compactDocument()
{
    static const QByteArray bytes = [] {
        JsonObject surahs;
        int given = 0;
        for (int surah = 1; surah <= 114; ++surah) {
            // Shares what is left over the surahs still to come, so the counts add up to exactly
            // kAyahs: surah 1 gets 6214 / 114 = 54, surah 57 gets 3190 / 58 = 55, and surah 114
            // divides by 1 and takes the rest.
            const int count = (kAyahs - given) / (115 - surah);
            given += count;
            JsonArray rows;
            // Each row is number, start and end in ms, with a 180 ms gap before the next start:
            // ayah 1 gives [1, 300, 4320], ayah 2 gives [2, 4500, 8520].
            for (int ayah = 1; ayah <= count; ++ayah)
                rows.append(JsonArray{ayah, 300 + (ayah - 1) * 4200, 300 + ayah * 4200 - 180});
            surahs.insert(QString::number(surah), rows);
        }
        return JsonValue(JsonObject{{QStringLiteral("version"), 1},
                                    {QStringLiteral("generated"), QStringLiteral("2024-06-01T00:00:00Z")},
                                    {QStringLiteral("reciter_id"), QStringLiteral("khalij_qaloon")},
                                    {QStringLiteral("surahs"), surahs}})
            .toJson();
    }();
    return bytes;
}

// 286 ayahs of 21 words or so, one segment each, seconds with fractions.
const QByteArray& wordDocument()
{
    static const QByteArray bytes = [] {
        JsonArray segments;
        int word = 0;
        // word counts across the whole surah while position restarts in each ayah. The inner loop
        // tests both, so 285 ayahs get 21 words and ayah 286 gets the last 15.
        for (int ayah = 1; word < kWords; ++ayah) {
            JsonArray words;
            // Word times restart at 0 in each ayah: word 1 runs from 0 to 0.32 s and word 21 from
            // 7.4 to 7.72 s, inside the 8.125 s between segments.
            for (int position = 1; position <= 21 && word < kWords; ++position, ++word)
                words.append(JsonObject{{QStringLiteral("location"), QStringLiteral("2:%1:%2").arg(ayah).arg(position)},
                                        {QStringLiteral("start"), 0.37 * (position - 1)},
                                        {QStringLiteral("end"), 0.37 * position - 0.05},
                                        {QStringLiteral("word"), QStringLiteral("كلمة")}});
            segments.append(JsonObject{{QStringLiteral("time_from"), 8.125 * (ayah - 1)}, {QStringLiteral("words"), words}});
        }
        return JsonValue(JsonObject{{QStringLiteral("surah"), 2}, {QStringLiteral("segments"), segments}}).toJson();
    }();
    return bytes;
}

void BM_ParseCompactAyahs(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValue::parseOrThrow(compactDocument()));
    state.counters["bytes"] = double(compactDocument().size());
}
BENCHMARK(BM_ParseCompactAyahs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadCompactAyahs(benchmark::State& state)
{
    for (auto _ : state) {
        // Decoding stays inside the timed loop because the anchor is a bare parse of the same
        // bytes; the ratio then covers the whole read.
        const QMap<int, SurahAyahTimings> surahs = readCompactAyahTimings(
            decodeTimingJson(compactDocument(), QStringLiteral("ayahs.json"), kTimingEditionMaxBytes),
            QStringLiteral("khalij_qaloon"));
        qsizetype ayahs = 0;
        for (const SurahAyahTimings& s : surahs)
            ayahs += s.ayahs.size();
        if (ayahs != kAyahs)
            state.SkipWithError("wrong ayah count");
        benchmark::DoNotOptimize(surahs);
    }
    state.SetItemsProcessed(state.iterations() * kAyahs);
}
BENCHMARK(BM_ReadCompactAyahs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseWordDocument(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValue::parseOrThrow(wordDocument()));
    state.counters["bytes"] = double(wordDocument().size());
}
BENCHMARK(BM_ParseWordDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseDoreAlignment(benchmark::State& state)
{
    for (auto _ : state) {
        const DoreSurahAlignment alignment = parseDoreAlignment(JsonValue::parseOrThrow(wordDocument()));
        if (alignment.words.size() != kWords)
            state.SkipWithError("wrong word count");
        benchmark::DoNotOptimize(alignment);
    }
    state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_ParseDoreAlignment)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds both static documents now; otherwise the first timed iteration to ask for one would
    // pay for building it.
    compactDocument();
    wordDocument();
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime() adds /real_time to the registered name, so the names here must carry it.
    reporter.printRatio("BM_ReadCompactAyahs/real_time", "BM_ParseCompactAyahs/real_time");
    reporter.printRatio("BM_ParseDoreAlignment/real_time", "BM_ParseWordDocument/real_time");
    benchmark::Shutdown();
    return 0;
}
