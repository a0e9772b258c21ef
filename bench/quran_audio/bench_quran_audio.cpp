// The voice list and the catalogue conversion. recitationList() of 400 recitations is worked
// out afresh on every call (as the Part asks), with a ranking in force; toRecitations of a
// 300-reciter catalogue is shown beside JsonValue::parse of the same document, its anchor.
// Run: build/bench/quran_audio/bench_quran_audio
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>

using namespace sq;

namespace {

// Five base names are reused in turn, and the reciter's number is appended, which keeps all 300
// names distinct: reciter 7 takes kNames[2] followed by 7.
const QStringList kNames{QStringLiteral("صَوْتُ الجَبَل"), QStringLiteral("صوت الخليج"), QStringLiteral("صوت النخيل"),
                         QStringLiteral("صوت الكثيب"), QStringLiteral("صوت أمواج البحر")};

// 300 reciters with one to three editions each (about 600), identities for every surah.
const QByteArray& catalogue()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid. The fixed seed gives the same edition counts on every run, which keeps figures from
    // different runs comparable.
    static const QByteArray bytes = [] {
        QRandomGenerator random(300);
        JsonArray reciters;
        QStringList identities;
        for (int s = 1; s <= 114; ++s)
            identities << QString::number(s) + u':' + QString::number(100000 + s) + QStringLiteral(":0c1d2e");
        int editionId = 1;
        for (int r = 0; r < 300; ++r) {
            JsonArray moshaf;
            // The count n is drawn once per reciter: bounded(3) yields 0 to 2, so there are one to
            // three editions. editionId is not reset between reciters, so ids stay unique: if the
            // first reciter takes 1 and 2, the next one starts at 3.
            for (int e = 0, n = 1 + int(random.bounded(3)); e < n; ++e, ++editionId) {
                moshaf.append(JsonObject{{QStringLiteral("id"), editionId},
                                         {QStringLiteral("name"), QStringLiteral("قالون عن نافع - مرتل")},
                                         {QStringLiteral("server"), QStringLiteral("https://files.example/r%1/e%2/").arg(r).arg(e)},
                                         {QStringLiteral("surah_list"), QStringLiteral("1,2,3,4,5,6,7,8,9,10,112,113,114")},
                                         {QStringLiteral("surah_audio"), identities.join(u',')}});
            }
            reciters.append(JsonObject{{QStringLiteral("id"), 1000 + r},
                                       {QStringLiteral("name"), kNames[r % kNames.size()] + QString::number(r)},
                                       {QStringLiteral("moshaf"), moshaf}});
        }
        return JsonValue(JsonObject{{QStringLiteral("reciters"), reciters}}).toJson();
    }();
    return bytes;
}

// Nanoseconds of one parse of the catalogue, measured in this run: the anchor of the ratios.
double parseNanoseconds()
{
    // Measured on the first call and then reused, so every ratio of a run divides by the same
    // number. catalogue() has to be built before that call, or its generation would fall into the
    // timed rounds; both callers parse it first.
    static const double ns = [] {
        QElapsedTimer timer;
        timer.start();
        constexpr int kRounds = 5;
        for (int i = 0; i < kRounds; ++i)
            benchmark::DoNotOptimize(JsonValue::parseOrThrow(catalogue()));
        return double(timer.nsecsElapsed()) / kRounds;
    }();
    return ns;
}

// Sets "vs_parse": the mean time of one iteration over one parse of the catalogue.
void reportRatio(benchmark::State& state, const QElapsedTimer& timer)
{
    // With 1000 iterations in 2,000,000 ns and a parse of 4,000,000 ns, one iteration takes 2000
    // ns and the counter reads 0.0005. The timer must be started right before the loop, since
    // everything after its start is counted.
    state.counters["vs_parse"] = double(timer.nsecsElapsed()) / double(state.iterations()) / parseNanoseconds();
}

void BM_ParseCatalogue(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValue::parseOrThrow(catalogue()));
    state.counters["bytes"] = double(catalogue().size());
}
BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMillisecond);

void BM_ToRecitations(benchmark::State& state)
{
    const QuranAudioCatalog catalog = quranAudioCatalogFromEnvelopes(JsonValue::parseOrThrow(catalogue()), std::nullopt);
    qsizetype count = 0;
    // Called only to have the anchor measured now. Left to reportRatio, the first measurement
    // could run while this benchmark's own timer is still going.
    parseNanoseconds();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        const QList<Recitation> list = catalog.toRecitations();
        count = list.size();
        benchmark::DoNotOptimize(list);
    }
    reportRatio(state, timer);
    state.counters["recitations"] = double(count);
}
BENCHMARK(BM_ToRecitations)->Unit(benchmark::kMillisecond);

void BM_RecitationList400(benchmark::State& state)
{
    NoopQuranAudioCacheStore store;
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(store, {});
    const QuranAudioCatalog catalog = quranAudioCatalogFromEnvelopes(JsonValue::parseOrThrow(catalogue()), std::nullopt);
    QList<Recitation> list = catalog.toRecitations();
    // Tops the provider's own voices up to 400: if it starts with 5, then 395 converted ones are
    // kept. The catalogue has to supply at least that many, because resize would pad a shorter
    // list with default recitations.
    list.resize(400 - provider->recitations().size());
    provider->mergeRecitations(list);
    ReciterRanking ranking;
    // The popular voices are entries 0, 7, 14 and so on up to 273, so the list needs at least 274
    // entries. The hidden entry 3 and the new entry 5 are not multiples of 7 and so do not
    // coincide with a popular one.
    for (int i = 0; i < 40; ++i)
        ranking.popular << list[i * 7].id;
    ranking.hidden.insert(list[3].id);
    // Thirty days ahead keeps the entry's date in the future for the whole run.
    ranking.newUntil.append({list[5].id, QDateTime::currentDateTime().addDays(30)});
    provider->setRanking(ranking);
    parseNanoseconds();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(provider->recitationList());
    reportRatio(state, timer);
    state.counters["recitations"] = double(provider->recitations().size());
}
BENCHMARK(BM_RecitationList400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
