// The rasm book's ink over the sample assets: the cut table read (`parseRasmCutTable`, then
// every entry's `RasmPrintCut::fromJson`) beside a bare JSON parse of the same bytes (the
// anchor); `RasmBookInk::finder()` over the 6214 verses beside building the same finder
// directly (the anchor: what the store's worker hop and sharing cost); and `warm` of the rules
// of the ayah with the most rasm entries on a fresh store (the rasm data, the cut table, the
// finder and every cited word placed) beside the finder alone. The word study waits at most
// 700 ms for that warm-up: `within_700ms` says whether the slowest iteration kept to it.
//   build/bench/rasm/bench_rasm_ink [--benchmark_filter=...]
// The assets and verses come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "data/rasm/rasm_repository.h"
#include "data/rasm_ink/rasm_book_ink.h"
#include "packages/quran_search/testing/sample_verses.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace sq;

namespace {

QString assetRoot()
{
    return bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
}

QByteArray readAsset(const char* key)
{
    QFile file(assetRoot() + QLatin1Char('/') + QLatin1StringView(key));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray& cutBytes()
{
    static const QByteArray bytes = readAsset(RasmBookInk::kAsset);
    return bytes;
}

const std::shared_ptr<const RasmData>& rasmData()
{
    static const std::shared_ptr<const RasmData> data =
        RasmData::parse(QString::fromUtf8(readAsset(RasmRepository::kAsset)));
    return data;
}

const QList<VerseModel>& verses()
{
    static const QList<VerseModel> all = [] {
        QList<VerseModel> out;
        for (const testing::SampleVerse& v : testing::loadSampleVerses(assetRoot()))
            out.append({v.surah, v.ayah, v.text, {}});
        return out;
    }();
    return all;
}

// The distinct rules of the ayah with the most entries, and that ayah.
struct FullestAyah
{
    int surah = 0;
    int ayah = 0;
    int entries = 0;
    QList<std::shared_ptr<const RasmRule>> rules;
};

const FullestAyah& fullestAyah()
{
    static const FullestAyah fullest = [] {
        FullestAyah best;
        for (const VerseModel& v : verses()) {
            const QList<RasmEntry> entries = rasmData()->ofAyah(v.surahNum, v.ayahNum);
            if (entries.size() <= best.entries)
                continue;
            best = {v.surahNum, v.ayahNum, int(entries.size()), {}};
            for (const RasmEntry& e : entries)
                if (!best.rules.contains(e.rule))
                    best.rules.append(e.rule);
        }
        return best;
    }();
    return fullest;
}

bool ready(benchmark::State& state)
{
    return bench::requireSamplePages(state, !cutBytes().isEmpty() && rasmData() && !verses().isEmpty());
}

RasmBookInk::Sources sources(RasmRepository* rasm)
{
    RasmBookInk::Sources s;
    s.rasm = rasm;
    s.verses = [] { return std::optional(QtFuture::makeReadyFuture(QList<VerseModel>(verses()))); };
    return s;
}

void BM_JsonParseOfTheCutTable(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(cutBytes()));
    state.SetBytesProcessed(state.iterations() * cutBytes().size());
}
BENCHMARK(BM_JsonParseOfTheCutTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CutTableRead(benchmark::State& state)
{
    if (!ready(state))
        return;
    qint64 cuts = 0;
    for (auto _ : state) {
        cuts = 0;
        const QHash<QString, QJsonObject> table = parseRasmCutTable(cutBytes());
        for (const QJsonObject& entry : table) {
            benchmark::DoNotOptimize(RasmPrintCut::fromJson(entry));
            ++cuts;
        }
    }
    state.counters["cuts"] = double(cuts);
    state.SetBytesProcessed(state.iterations() * cutBytes().size());
}
BENCHMARK(BM_CutTableRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinderBuiltDirectly(benchmark::State& state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QList<RasmAyahWords> words;
        words.reserve(verses().size());
        for (const VerseModel& v : verses())
            words.append({v.surahNum, v.ayahNum, RasmData::ayahWords(v.textAr)});
        benchmark::DoNotOptimize(RasmWordFinder::build(words));
    }
    state.SetItemsProcessed(state.iterations() * verses().size());
}
BENCHMARK(BM_FinderBuiltDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times one call on a fresh store until its future is done, the event loop running.
template <class Start>
void overFreshStores(benchmark::State& state, Start start)
{
    double slowest = 0;
    for (auto _ : state) {
        RasmRepository rasm(rasmData());
        RasmBookInk ink(sources(&rasm));
        QElapsedTimer clock;
        clock.start();
        const QFuture<void> done = start(ink);
        if (!bench::waitFor([&] { return done.isFinished(); }, 60000)) {
            state.SkipWithError("the store did not finish");
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
        // The store's coroutine keeps its own state after the answer is handed out: let it
        // end before the store goes.
        bench::spin(50);
    }
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["within_700ms"] = slowest < 0.7 ? 1 : 0;
}

void BM_FinderThroughTheStore(benchmark::State& state)
{
    if (!ready(state))
        return;
    overFreshStores(state, [](RasmBookInk& ink) {
        return ink.finder().then([](const RasmWordFinderPtr&) {});
    });
}
BENCHMARK(BM_FinderThroughTheStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WarmOfTheFullestAyah(benchmark::State& state)
{
    if (!ready(state))
        return;
    const FullestAyah& fullest = fullestAyah();
    overFreshStores(state, [&](RasmBookInk& ink) { return ink.warm(fullest.rules); });
    state.counters["surah"] = fullest.surah;
    state.counters["ayah"] = fullest.ayah;
    state.counters["entries"] = fullest.entries;
    state.counters["rules"] = double(fullest.rules.size());
}
BENCHMARK(BM_WarmOfTheFullestAyah)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    AssetBundle::setOverlayRoot(assetRoot());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_CutTableRead/real_time", "BM_JsonParseOfTheCutTable/real_time");
    reporter.printRatio("BM_FinderThroughTheStore/iterations:10/manual_time", "BM_FinderBuiltDirectly/real_time");
    reporter.printRatio("BM_WarmOfTheFullestAyah/iterations:10/manual_time",
                        "BM_FinderThroughTheStore/iterations:10/manual_time");
    benchmark::Shutdown();
    return 0;
}
