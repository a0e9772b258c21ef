// One keystroke's universal search over the sample assets, its cached sources warm: 6214
// ayat, the places, 50 marks in memory and the built-in voices, for الرحمن, ال, a word the
// print spells otherwise (near spellings included), a phrase, "١٢" and الشيخ. Goal: 5 ms each.
// Beside each, in the same run, the naive scan: the normalised query found with
// QString::indexOf in the 6214 pre-normalised ayah texts. The first search of the run (which
// loads every source) is reported apart.
//   build/bench/quran_search/bench_universal_search [--benchmark_filter=...]
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "core/arabic_text/arabic_search_normalizer.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/search/universal_search_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_search/testing/sample_verses.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdio>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Everything the benchmarks share. prepare() fills it before the first timed run; search() then
// uses the service, and naive() scans the normalised texts. The registry is held beside the
// service because the service's sources are taken from it.
struct Setup
{
    QTemporaryDir folders;
    std::unique_ptr<ServiceRegistry> registry;
    std::unique_ptr<UniversalSearchService> service;
    QList<QString> normalizedAyat;
};

// Stays null when prepare() finds no quran.db. The benchmarks therefore test it before use and
// return without timing anything.
Setup* setup = nullptr;

// Runs this thread's event loop until the future finishes, so work that is delivered through the
// loop can complete; blocking on result() at once would stall it. processEvents returns as soon as
// nothing is pending, so this polls without sleeping and notices the end promptly. There is no
// timeout, and the future must carry a value.
template <class T>
T wait(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return future.result();
}

void search(benchmark::State& state, const QString& query)
{
    if (!bench::requireSamplePages(state, setup && setup->service))
        return;
    // Declared outside the loop so the last answer survives for the counters, which are summed
    // after timing ends. An empty answer counts as zero hits.
    std::optional<UniversalSearchResults> results;
    for (auto _ : state)
        results = wait(setup->service->search(query, u"bench"_s));
    int hits = 0;
    for (const SearchSection& section : results ? results->sections : QList<SearchSection>{})
        hits += int(section.hits.size());
    state.counters["hits"] = hits;
    state.counters["near"] = results ? double(results->near.size()) : 0;
}

void naive(benchmark::State& state, const QString& query)
{
    if (!bench::requireSamplePages(state, setup && setup->service))
        return;
    // Normalised once, before timing, with the same function prepare() applies to the ayat; the
    // loop measures the scan alone.
    const QString needle = normalizeArabicForQuranSearch(query);
    int found = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports one scan and not the sum of them all. An ayah
        // adds 1 however often it contains the needle.
        found = 0;
        for (const QString& text : setup->normalizedAyat)
            found += text.indexOf(needle) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["ayat"] = found;
}

// Defines and registers a search and its naive counterpart under one name. UseRealTime measures
// wall time and adds "/real_time" to the reported names, which main() relies on for its ratios.
#define SQ_SEARCH_BENCH(name, query)                                                                                   \
    void BM_Search_##name(benchmark::State& state) { search(state, query); }                                          \
    BENCHMARK(BM_Search_##name)->Unit(benchmark::kMillisecond)->UseRealTime();                                        \
    void BM_Naive_##name(benchmark::State& state) { naive(state, query); }                                            \
    BENCHMARK(BM_Naive_##name)->Unit(benchmark::kMillisecond)->UseRealTime();

// A name added here also needs an entry in main()'s list to get a ratio.
SQ_SEARCH_BENCH(Rahman, u"الرحمن"_s)
SQ_SEARCH_BENCH(TwoLetters, u"ال"_s)
SQ_SEARCH_BENCH(NearSpelling, u"ابراهام"_s)
SQ_SEARCH_BENCH(Phrase, u"الحمد لله"_s)
SQ_SEARCH_BENCH(Page, u"١٢"_s)
SQ_SEARCH_BENCH(Reciter, u"الشيخ"_s)

bool prepare()
{
    const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
    if (!QFile::exists(root + u"/assets/data/quran.db"_s))
        return false;
    // Set before the repositories below are constructed.
    qputenv("SQ_ASSET_DIR", root.toUtf8());
    setup = new Setup;
    // The database copies and the notes go to a folder of the run's own.
    AppFolders::setOverrideRoot(setup->folders.path());
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
    // Marks 1 to 50 cycle through the values 0 to 5; the 16 multiples of three have an empty note
    // and the other 34 a text. then() turns each save into a QFuture<bool>, since wait() has to
    // return a value.
    for (int i = 1; i <= 50; ++i)
        wait(QuranNotesRepository::shared()
                 .saveMark(2, i, i % 6, i % 3 ? u"ملاحظة على الآية "_s + QString::number(i) : QString())
                 .then([] { return true; }));
    setup->registry = std::make_unique<ServiceRegistry>();
    ServiceRegistry& r = *setup->registry;
    r.put(std::make_unique<QuranRepository>());
    r.put(std::make_unique<ThumunRepository>());
    r.put(std::make_unique<LibyanMushafGeometryRepository>());
    r.put(std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()));
    // The controller takes pointers found in the registry, so its three repositories must be put
    // there first.
    r.put(std::make_unique<QuranController>(r.find<QuranRepository>(), r.find<ThumunRepository>(),
                                            r.find<LibyanMushafGeometryRepository>()));
    UniversalSearchSources sources = UniversalSearchSources::fromRegistry(r);
    const QList<Recitation> voices = QuranAudioSourceProvider::qaloonDefaultRecitations(QuranAudioEndpoints{});
    // Replaces the registry's reciter source with one that is ready at once, built from the
    // default voices.
    sources.reciters = [voices] { return QtFuture::makeReadyFuture(reciterCandidates(voices)); };
    setup->service = std::make_unique<UniversalSearchService>(std::move(sources));
    for (const testing::SampleVerse& verse : testing::loadSampleVerses(root))
        setup->normalizedAyat.append(normalizeArabicForQuranSearch(verse.text));

    // These two searches warm the caches before any benchmark runs. Their order matters: were the
    // near spelling first, its figure would include loading the sources.
    QElapsedTimer timer;
    timer.start();
    wait(setup->service->search(u"الرحمن"_s, u"bench"_s));
    std::printf("first search (every source loaded): %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    timer.restart();
    wait(setup->service->search(u"ابراهام"_s, u"bench"_s));
    std::printf("first near-spelling search (the near index built): %.1f ms\n", double(timer.nsecsElapsed()) / 1e6);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before prepare(), whose wait() calls process events.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        std::printf("no sample assets: build them or set SQ_ASSET_DIR\n");
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"Rahman", "TwoLetters", "NearSpelling", "Phrase", "Page", "Reciter"})
        reporter.printRatio((std::string("BM_Search_") + name + "/real_time").c_str(),
                            (std::string("BM_Naive_") + name + "/real_time").c_str());
    benchmark::Shutdown();
    return 0;
}
