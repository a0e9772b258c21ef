// The printed words of the sample: the asset's parse (beside its Brotli inflate), its load
// as the repository reads it (file, inflate, parse) and the repository's choice among two
// installed copies (both beside the same inflate), every page record (beside the parse), an index build per page (beside the ink payload's conversion to
// a map), wordAt per call with its heap allocations (beside the ayah hit test over the same
// page's regions and points) and the outline of a page's longest ayah (beside the ink map's
// own outline of that ayah's contours), each pair measured in this run.
//   build/bench/mushaf_words/bench_mushaf_words [--benchmark_filter=...]
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder; the pages are every
// tenth page of the sample, built once at start.

#include "bench/support/allocation_count.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/compression/compression.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_choice.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using namespace sq;

struct Page
{
    int number = 0;
    MushafInkPayload payload;
    MushafInkMapPtr map;
    QList<LibyanAyahRegion> regions;
    MushafWordIndexPtr index;
    QList<int> longestAyah; // its words
    int longestAyahInk = -1; // its position in the map's ayah keys
};

struct Sample
{
    QByteArray compressed;
    QByteArray decoded;
    std::shared_ptr<const MushafWordAsset> asset;
    std::vector<Page> pages;
};

QByteArray readFile(const QString& key)
{
    QFile file(bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR) + u'/' + key);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const Sample& sample()
{
    static const Sample all = [] {
        Sample s;
        s.compressed = readFile(QStringLiteral("assets/data/mushaf_libya_words.bin.br"));
        const QByteArray regions = readFile(QStringLiteral("assets/data/mushaf_libya_ayah_regions.json.gz"));
        if (s.compressed.isEmpty() || regions.isEmpty())
            return s;
        s.decoded = unbrotli(s.compressed, 64ll << 20);
        s.asset = MushafWordAsset::parse(s.decoded);
        const LibyanMushafMap geometry = parseLibyanMushafMap(regions);
        for (int number = 1; number <= 602; number += 10) {
            Page page;
            page.number = number;
            for (const LibyanAyahRegion& ayah : geometry.ayahs())
                if (std::any_of(ayah.regions.begin(), ayah.regions.end(),
                                [number](const LibyanPageRegion& r) { return r.page == number; }))
                    page.regions << ayah;
            const MushafInkRuns runs = MushafInkRepository::inkRunsFor(number, page.regions);
            const QByteArray art = readFile(MushafInkRepository::assetFor(number));
            page.payload = buildInkPayload({number, art, runs.regions, runs.ayahKeys}).value_or(MushafInkPayload{});
            page.map = page.payload.toMap();
            page.index = MushafWordIndex::join(s.asset->page(number), page.map);
            if (!page.index)
                continue;
            for (const QString& key : page.map->ayahKeys) {
                const QStringList parts = key.split(u':');
                const QList<int> words = page.index->wordsOfAyah(parts[0].toInt(), parts[1].toInt());
                if (words.size() > page.longestAyah.size()) {
                    page.longestAyah = words;
                    page.longestAyahInk = int(page.map->ayahKeys.indexOf(key));
                }
            }
            s.pages.push_back(std::move(page));
        }
        return s;
    }();
    return all;
}

bool haveSample(benchmark::State& state)
{
    return bench::requireSamplePages(state, !sample().pages.empty());
}

// The anchor of the parse: inflating the packaged file.
void BM_InflateWordAsset(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    for (auto _ : state) {
        QByteArray bytes = unbrotli(sample().compressed, 64ll << 20);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ParseWordAsset(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    for (auto _ : state) {
        auto asset = MushafWordAsset::parse(sample().decoded);
        benchmark::DoNotOptimize(asset);
    }
}

// The packaged asset as the repository loads it: read from its file, inflated, parsed.
void BM_LoadWordAsset(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    const QString path = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR) + QStringLiteral("/assets/data/mushaf_libya_words.bin.br");
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the sample word asset cannot be read");
            return;
        }
        auto asset = MushafWordAsset::parse(unbrotli(file.readAll(), kMushafWordInflateCap));
        benchmark::DoNotOptimize(asset);
    }
}

// Two installed copies newer than the packaged asset: the newest is read, hashed, inflated and
// parsed, then refused for the version in its header; the other is read the same way and
// chosen. So the choice decodes three assets.
void BM_ChooseAmongTwoCopies(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    QTemporaryDir dir;
    const auto withVersion = [](QByteArray raw, quint32 version) {
        for (int i = 0; i < 4; ++i)
            raw[6 + i] = char((version >> (8 * i)) & 0xFF);
        return brotliCompress(raw, 9);
    };
    const quint32 v = quint32(sample().asset->version());
    QList<MushafWordCopy> copies;
    const QList<std::pair<quint32, quint32>> made{{v + 2, v + 3}, {v + 1, v + 1}}; // record, header
    for (const auto& [record, header] : made) {
        const QByteArray stored = withVersion(sample().decoded, header);
        MushafWordCopy copy;
        copy.build = {record, 2, sample().asset->artwork(), QStringLiteral("w%1.bin.br").arg(record),
                      mushafWordSha256(stored), stored.size()};
        copy.path = QDir(dir.path()).filePath(copy.build.file);
        QFile file(copy.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(stored) != stored.size()) {
            state.SkipWithError("cannot write the copies");
            return;
        }
        copies.append(copy);
    }
    for (auto _ : state) {
        MushafWordChoice choice = chooseMushafWords(sample().compressed, copies);
        if (choice.file != copies[1].build.file) {
            state.SkipWithError("the older copy was not chosen");
            return;
        }
        benchmark::DoNotOptimize(choice);
    }
}

// Every page record of a fresh asset, as starredWords reads them.
void BM_ReadEveryPage(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    for (auto _ : state) {
        auto asset = MushafWordAsset::parse(sample().decoded);
        for (int page : asset->pages()) {
            MushafPageWordsPtr words = asset->page(page);
            benchmark::DoNotOptimize(words);
        }
    }
    state.counters["pages"] = double(sample().asset->pages().size());
}

// The anchor of an index build: the ink payload turned into the page's map.
void BM_InkPayloadToMap(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    size_t i = 0;
    for (auto _ : state) {
        MushafInkMapPtr map = sample().pages[i++ % sample().pages.size()].payload.toMap();
        benchmark::DoNotOptimize(map);
    }
}

void BM_BuildWordIndex(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    size_t i = 0;
    for (auto _ : state) {
        const Page& page = sample().pages[i++ % sample().pages.size()];
        MushafWordIndexPtr index = MushafWordIndex::join(sample().asset->page(page.number), page.map);
        benchmark::DoNotOptimize(index);
    }
}

std::vector<QPointF> randomPoints()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 1.0);
    std::vector<QPointF> points(4096);
    for (QPointF& p : points)
        p = {coordinate(random), coordinate(random)};
    return points;
}

// Points spread over the page, for a page's words and then for its ayah regions.
template <class Test>
void pointTests(benchmark::State& state, Test test)
{
    if (!haveSample(state))
        return;
    const std::vector<QPointF> points = randomPoints();
    const Page& page = sample().pages[5];
    std::size_t i = 0;
    long long found = 0;
    const long long before = bench::allocationCount();
    for (auto _ : state)
        found += test(page, points[i++ & 4095]);
    state.counters["hit_share"] = double(found) / double(state.iterations());
    state.counters["allocs_per_call"] = double(bench::allocationCount() - before) / double(state.iterations());
}

void BM_HitTestLibyanAyahs(benchmark::State& state)
{
    pointTests(state, [](const Page& page, QPointF p) {
        const LibyanAyahRegion* hit = hitTestLibyanAyahs(page.regions, p, page.number);
        benchmark::DoNotOptimize(hit);
        return hit != nullptr;
    });
}

void BM_WordAt(benchmark::State& state)
{
    pointTests(state, [](const Page& page, QPointF p) {
        const std::optional<int> word = page.index->wordAt(p);
        benchmark::DoNotOptimize(word);
        return word.has_value();
    });
}

// The anchor of an ayah's outline: the map's own outline of the ayah's contours.
void BM_InkPathOfLongestAyah(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    size_t i = 0;
    const QRectF target(0, 0, 1000, 1410);
    for (auto _ : state) {
        const Page& page = sample().pages[i++ % sample().pages.size()];
        const int ayah = page.longestAyahInk;
        QPainterPath path = page.map->pathWhere(target, [ayah](const MushafInkContour& c) { return c.ayah == ayah; });
        benchmark::DoNotOptimize(path);
    }
}

void BM_PathForLongestAyah(benchmark::State& state)
{
    if (!haveSample(state))
        return;
    size_t i = 0;
    const QRectF target(0, 0, 1000, 1410);
    for (auto _ : state) {
        const Page& page = sample().pages[i++ % sample().pages.size()];
        QPainterPath path = page.index->pathForWords(page.longestAyah, target);
        benchmark::DoNotOptimize(path);
    }
}

} // namespace

// Each pair in one unit: the ratios compare the reported times as they stand.
BENCHMARK(BM_InflateWordAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseWordAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWordAsset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseAmongTwoCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InkPayloadToMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildWordIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestLibyanAyahs)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_WordAt)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_InkPathOfLongestAyah)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathForLongestAyah)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ParseWordAsset", "BM_InflateWordAsset");
    reporter.printRatio("BM_LoadWordAsset", "BM_InflateWordAsset");
    reporter.printRatio("BM_ChooseAmongTwoCopies", "BM_InflateWordAsset");
    reporter.printRatio("BM_ReadEveryPage", "BM_InflateWordAsset");
    reporter.printRatio("BM_BuildWordIndex", "BM_InkPayloadToMap");
    reporter.printRatio("BM_WordAt", "BM_HitTestLibyanAyahs");
    reporter.printRatio("BM_PathForLongestAyah", "BM_InkPathOfLongestAyah");
    benchmark::Shutdown();
    return 0;
}
