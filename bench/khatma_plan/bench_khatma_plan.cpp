// The plan engine over the 6214 ayahs of the sample edition (their letter weights from the
// sample quran.db, their start pages from the sample page geometry, the thumun openings from
// the sample thumun file), built once in the set-up: the plans the create form asks for on
// every edit (30 days snapped to hizb, the companions' 7 days, 29 days by surahs, half a
// thumun a day, a page a day), each beside one plain pass summing the weights in the same
// run. Targets: 2 ms a plan, 10 ms the surah plan.
//   build/bench/khatma_plan/bench_khatma_plan [--benchmark_filter=...]
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/sample_pages.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "packages/khatma_plan/khatma_plan.h"
#include "packages/quran_search/testing/sample_verses.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <optional>

using namespace sq;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<KhatmaAyahIndex> loadIndex()
{
    const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
    const QDir data(QDir(root).filePath(QStringLiteral("assets/data")));
    const QList<testing::SampleVerse> verses = testing::loadSampleVerses(root);
    const QByteArray geometry = fileBytes(data.filePath(QStringLiteral("mushaf_libya_ayah_regions.json.gz")));
    const QByteArray thumuns = fileBytes(data.filePath(QStringLiteral("quran_thumun.json")));
    if (verses.isEmpty() || geometry.isEmpty() || thumuns.isEmpty())
        return std::nullopt;
    QHash<QString, int> startPages;
    const LibyanMushafMap map = parseLibyanMushafMap(geometry);
    for (const LibyanAyahRegion& region : map.ayahs())
        startPages.insert(region.key(), region.startPage());
    QList<KhatmaAyah> ayahs;
    QList<int> weights;
    QList<int> pages;
    int page = 1;
    for (const testing::SampleVerse& verse : verses) {
        const KhatmaAyah ayah{verse.surah, verse.ayah};
        page = startPages.value(ayah.text(), page);
        ayahs.append(ayah);
        weights.append(KhatmaAyahIndex::letterWeight(verse.text));
        pages.append(page);
    }
    QList<KhatmaAyah> openings;
    const QJsonArray table = QJsonDocument::fromJson(thumuns).object().value(QStringLiteral("thumuns")).toArray();
    for (const QJsonValue& thumun : table) {
        const QJsonObject opening = thumun.toObject().value(QStringLiteral("openingAyah")).toObject();
        if (!opening.isEmpty())
            openings.append({opening.value(QStringLiteral("surah")).toInt(), opening.value(QStringLiteral("ayah")).toInt()});
    }
    return KhatmaAyahIndex(ayahs, weights, pages, openings);
}

const std::optional<KhatmaAyahIndex>& sampleIndex()
{
    static const std::optional<KhatmaAyahIndex> index = loadIndex();
    return index;
}

void runPlan(benchmark::State& state, int amount, KhatmaUnit unit, KhatmaSnap snap)
{
    if (!bench::requireSamplePages(state, sampleIndex().has_value()))
        return;
    const KhatmaAyahIndex& index = *sampleIndex();
    qsizetype wards = 0;
    for (auto _ : state) {
        const QList<int> starts = planWards(index, 0, index.size() - 1, amount, unit, snap);
        wards = starts.size();
        benchmark::DoNotOptimize(starts.constData());
    }
    state.counters["wards"] = double(wards);
}

// The floor every plan stands on: one pass over the weights.
void BM_SumTheWeights(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, sampleIndex().has_value()))
        return;
    const QList<int>& weights = sampleIndex()->weights();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const int w : weights)
            sum += w;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ayahs"] = double(weights.size());
}
BENCHMARK(BM_SumTheWeights)->Unit(benchmark::kMicrosecond);

void BM_ThirtyDaysSnappedToHizb(benchmark::State& state) { runPlan(state, 30, KhatmaUnit::Days, KhatmaSnap::Hizb); }
BENCHMARK(BM_ThirtyDaysSnappedToHizb)->Unit(benchmark::kMicrosecond);

void BM_TheCompanionsSevenDays(benchmark::State& state) { runPlan(state, 7, KhatmaUnit::Days, KhatmaSnap::Sahaba); }
BENCHMARK(BM_TheCompanionsSevenDays)->Unit(benchmark::kMicrosecond);

void BM_TwentyNineDaysBySurahs(benchmark::State& state) { runPlan(state, 29, KhatmaUnit::Days, KhatmaSnap::Surah); }
BENCHMARK(BM_TwentyNineDaysBySurahs)->Unit(benchmark::kMicrosecond);

void BM_HalfAThumnADay(benchmark::State& state) { runPlan(state, 1, KhatmaUnit::HalfThumn, KhatmaSnap::None); }
BENCHMARK(BM_HalfAThumnADay)->Unit(benchmark::kMicrosecond);

void BM_APageADay(benchmark::State& state) { runPlan(state, 1, KhatmaUnit::Page, KhatmaSnap::None); }
BENCHMARK(BM_APageADay)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
