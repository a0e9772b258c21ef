// The printed baselines table over the sample assets: its decode and index, one page's
// placements, and the slots of a long ayah (2:282) from the table; beside them, as the anchor,
// what the ink gives the same ayah: building its pages' ink maps and word indexes. The table's
// layout should come long before the ink.
//   build/bench/quran_printed/bench_quran_printed [--benchmark_filter=...]
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/printed_baseline_table.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/printed_services.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <benchmark/benchmark.h>

using namespace sq;

namespace {

// Times three steps of the table path against the ink path for the same ayah, from input already
// held in memory. assets() loads everything once, on first use, and haveAssets() is called ahead
// of the timed loops, so file reading stays out of the results. The slots benchmark installs its
// own word services and table supplier in shared static state, warms the baselines up, then resets
// that state, because its services live on its stack. main() runs the registered benchmarks and
// then prints the table timings beside the ink one.
constexpr int kLongSurah = 2;
constexpr int kLongAyah = 282;
constexpr int kOnePage = 50;

// A file that can't be opened gives the same empty array as an empty file, so callers need only
// test isEmpty().
QByteArray readAsset(const QString& key)
{
    QFile file(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR) + u'/' + key);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Assets
{
    QByteArray table;
    PrintedBaselineTablePtr decoded;
    std::shared_ptr<const MushafWordAsset> words;
    LibyanMushafMap geometry;
    QList<MushafInkRequest> longAyahPages;
};

// The static is filled by the first caller and shared by the later ones. If the table or the words
// are missing, it returns early with decoded still null, which is what haveAssets() tests.
const Assets& assets()
{
    static const Assets all = [] {
        Assets loaded;
        loaded.table = readAsset(QString::fromLatin1(PrintedBaselineTable::kAssetKey));
        const QByteArray words = readAsset(QStringLiteral("assets/data/mushaf_libya_words.bin.br"));
        if (loaded.table.isEmpty() || words.isEmpty())
            return loaded;
        loaded.decoded = PrintedBaselineTable::decode(loaded.table);
        loaded.words = MushafWordAsset::parse(unbrotli(words, 64ll << 20));
        loaded.geometry = parseLibyanMushafMap(readAsset(QStringLiteral("assets/data/mushaf_libya_ayah_regions.json.gz")));
        // The table itself says which pages hold 2:282. Their ink bytes are read here so that the
        // ink benchmark times building, not file access.
        for (int page : loaded.decoded->pagesOf(kLongSurah, kLongAyah)) {
            // The regions and ayah keys of a request must come from the same runs, made for that
            // page's own ayahs.
            const MushafInkRuns runs = MushafInkRepository::inkRunsFor(page, loaded.geometry.ayahsOnPage(page));
            loaded.longAyahPages.append({page, readAsset(MushafInkRepository::assetFor(page)), runs.regions, runs.ayahKeys});
        }
        return loaded;
    }();
    return all;
}

bool haveAssets(benchmark::State& state)
{
    return bench::requireSamplePages(state, assets().decoded != nullptr);
}

// The loaded word asset and nothing else: what the table's slots need.
class LoadedWords : public MushafWordRepository
{
public:
    LoadedWords()
        : MushafWordRepository(MushafWordStore())
    {
    }
    QFuture<std::shared_ptr<const MushafWordAsset>> load() override { return QtFuture::makeReadyFuture(assets().words); }
    std::shared_ptr<const MushafWordAsset> loaded() const override { return assets().words; }
};

// Only words() gives real data. Geometry and ink are reported absent and their futures are already
// finished with empty or null values, so the slots can't draw on an ink map from here.
class WordsOnly : public PrintedServices
{
public:
    MushafWordRepository* words() override { return &m_words; }
    bool hasGeometry() override { return false; }
    bool hasInk() override { return false; }
    int inkPoolSize() override { return 1; }
    QFuture<std::optional<LibyanAyahRegion>> ayahRegion(int, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>());
    }
    QFuture<QList<LibyanAyahRegion>> ayahsOnPage(int) override
    {
        return QtFuture::makeReadyFuture(QList<LibyanAyahRegion>());
    }
    QFuture<MushafInkMapPtr> inkMap(int, const QList<LibyanAyahRegion>&, bool) override
    {
        return QtFuture::makeReadyFuture(MushafInkMapPtr());
    }
    void promoteInk(int) override {}
    QFuture<void> warmInk() override { return QtFuture::makeReadyFuture(); }

private:
    LoadedWords m_words;
};

void BM_DecodeTable(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    for (auto _ : state) {
        PrintedBaselineTablePtr table = PrintedBaselineTable::decode(assets().table);
        benchmark::DoNotOptimize(table);
    }
}

void BM_PlacesForOnePage(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    const MushafPageWordsPtr words = assets().words->page(kOnePage);
    for (auto _ : state) {
        // The contour count and fingerprint come from the word asset's record of page 50, so the
        // placements are requested without building that page's ink.
        auto places = assets().decoded->placesFor(kOnePage, words->contourCount, words->inkFingerprint);
        benchmark::DoNotOptimize(places);
    }
}

// Nothing kept between iterations: each finds the ayah's pages, decodes their placements and
// lays out the slots.
void BM_SlotsNowLongAyah(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    // Installed below by raw pointer, so it has to outlive every call that may reach the services
    // and be withdrawn before this function returns.
    WordsOnly services;
    PrintedServices::installForTesting(&services);
    const PrintedBaselineTablePtr table = assets().decoded;
    PrintedBaselines::resetForTesting([table] { return QtFuture::makeReadyFuture(table); });
    QFuture<void> warm = PrintedBaselines::warmUp();
    // Pumping events while waiting lets work queued to this thread run; a plain blocking wait
    // would not deliver it.
    while (!warm.isFinished())
        QCoreApplication::processEvents();
    qsizetype slotCount = 0;
    for (auto _ : state) {
        // Both resets sit inside the timed loop, so their cost is part of the result.
        PrintedAyahSource::resetForTesting();
        PrintedBaselines::forgetPlaces();
        const std::optional<PrintedWordSlots> laid = PrintedAyahSource::slotsNow(kLongSurah, kLongAyah);
        // A missing result counts as 0, the same as an empty one, and the check after the loop
        // turns either into an error.
        slotCount = laid ? laid->size() : 0;
        benchmark::DoNotOptimize(laid);
    }
    state.counters["words"] = double(slotCount);
    PrintedBaselines::resetForTesting();
    PrintedAyahSource::resetForTesting();
    // Withdraws the pointer to the local services before they are destroyed.
    PrintedServices::installForTesting(nullptr);
    if (slotCount == 0)
        state.SkipWithError("no slotCount for 2:282");
}

// The anchor: the same ayah's pages through the ink builder and the word join.
void BM_InkAndIndexLongAyah(benchmark::State& state)
{
    if (!haveAssets(state))
        return;
    for (auto _ : state) {
        // One iteration covers all the ayah's pages, so the time is for the whole ayah and not per
        // page.
        for (const MushafInkRequest& request : assets().longAyahPages) {
            const std::optional<MushafInkPayload> payload = buildInkPayload(request);
            // When no payload can be built the join is skipped and the index is null.
            MushafWordIndexPtr index =
                payload ? MushafWordIndex::join(assets().words->page(request.page), payload->toMap()) : nullptr;
            benchmark::DoNotOptimize(index);
        }
    }
    state.counters["pages"] = double(assets().longAyahPages.size());
}

} // namespace

BENCHMARK(BM_DecodeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlacesForOnePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotsNowLongAyah)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InkAndIndexLongAyah)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, since the slots benchmark processes events while it
    // warms up.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names are plain strings that have to match the registered functions; renaming a
    // benchmark means changing it here too.
    reporter.printRatio("BM_SlotsNowLongAyah", "BM_InkAndIndexLongAyah");
    reporter.printRatio("BM_PlacesForOnePage", "BM_InkAndIndexLongAyah");
    reporter.printRatio("BM_DecodeTable", "BM_InkAndIndexLongAyah");
    benchmark::Shutdown();
    return 0;
}
