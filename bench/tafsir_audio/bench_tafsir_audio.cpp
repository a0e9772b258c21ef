// The position look-ups of tafsir timings, which run on every state the engine publishes:
// phaseAt and groupHeardAt per position over a synthetic 286-ayah surah in passages of three
// with ayah spans (every third ayah recited in two parts), and the same over its passages
// alone, beside the engine's own per-report ayah step (ayahStepIndex) over the same ayahs, in
// nanoseconds per position. The ratios are printed at the end.

#include "bench/support/ratio_reporter.h"
#include "features/tafsir_audio/tafsir_timings.h"
#include "packages/quran_audio/quran_ayah_steps.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kAyahs = 286;

// Passages of three: each ayah recited for 3 s (every third in two parts), then 20 s of
// explanation.
QByteArray syntheticTimings(bool spans)
{
    QByteArray groups = "[";
    QByteArray ayahs = "[";
    qint64 t = 5000;
    int index = 0;
    for (int from = 1; from <= kAyahs; from += 3, ++index) {
        const int to = std::min(kAyahs, from + 2);
        const qint64 reciteStart = t;
        for (int a = from; a <= to; ++a) {
            QByteArray parts;
            if (a % 3 == 0)
                parts = ",\"parts\":[[" + QByteArray::number(t) + "," + QByteArray::number(t + 1400) + "],["
                        + QByteArray::number(t + 1600) + "," + QByteArray::number(t + 3000) + "]]";
            ayahs += (a > 1 ? "," : "") + QByteArray("{\"ayah\":") + QByteArray::number(a) + ",\"group\":"
                     + QByteArray::number(index) + ",\"recite\":[" + QByteArray::number(t) + "," + QByteArray::number(t + 3000)
                     + "],\"tafsir\":[" + QByteArray::number(reciteStart + 3000 * (to - from + 1)) + ","
                     + QByteArray::number(reciteStart + 3000 * (to - from + 1) + 20000) + "]" + parts + "}";
            t += 3000;
        }
        groups += (from > 1 ? "," : "") + QByteArray("{\"fromAyah\":") + QByteArray::number(from) + ",\"toAyah\":"
                  + QByteArray::number(to) + ",\"reciteStart\":" + QByteArray::number(reciteStart) + ",\"reciteEnd\":"
                  + QByteArray::number(t) + ",\"tafsirStart\":" + QByteArray::number(t) + ",\"tafsirEnd\":"
                  + QByteArray::number(t + 20000) + "}";
        t += 20000;
    }
    return "{\"version\":2,\"groups\":" + groups + "]" + (spans ? ",\"ayahs\":" + ayahs + "]" : QByteArray()) + "}";
}

const sq::TafsirSurahTimings& timings(bool spans)
{
    static const sq::TafsirSurahTimings withSpans = *sq::TafsirSurahTimings::parse(QStringLiteral("tafsir_b"), 2, syntheticTimings(true));
    static const sq::TafsirSurahTimings groupsOnly = *sq::TafsirSurahTimings::parse(QStringLiteral("tafsir_b"), 2, syntheticTimings(false));
    return spans ? withSpans : groupsOnly;
}

// Positions spread over the whole recording, 97 ms apart (a step prime to every period).
sq::AudioDuration position(qint64 i)
{
    const qint64 end = timings(true).groups().last().tafsirEnd.count();
    return sq::AudioDuration((i * 97000) % end);
}

void BM_TafsirPhaseAt(benchmark::State& state)
{
    const sq::TafsirSurahTimings& t = timings(state.range(0) != 0);
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.phaseAt(position(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TafsirPhaseAt)->Arg(1)->Arg(0);

void BM_TafsirGroupHeardAt(benchmark::State& state)
{
    const sq::TafsirSurahTimings& t = timings(state.range(0) != 0);
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.groupHeardAt(position(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TafsirGroupHeardAt)->Arg(1)->Arg(0);

// The anchor: the engine's step from one ayah to the next over the same surah's ayah timings.
void BM_EngineAyahStepIndex(benchmark::State& state)
{
    const QList<sq::AyahTiming> ayahs = timings(true).toAyahTimings().ayahs;
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sq::ayahStepIndex(ayahs, 1, int(i++ % kAyahs)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineAyahStepIndex);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_TafsirPhaseAt/1", "BM_EngineAyahStepIndex");
    reporter.printRatio("BM_TafsirGroupHeardAt/1", "BM_EngineAyahStepIndex");
    reporter.printRatio("BM_TafsirPhaseAt/0", "BM_EngineAyahStepIndex");
    reporter.printRatio("BM_TafsirGroupHeardAt/0", "BM_EngineAyahStepIndex");
    benchmark::Shutdown();
    return 0;
}
