// The library's answers over the sample assets: the index once it is loaded (every tafsir view
// asks for it first), and the longest surah of the packaged summary tafsir read cold, as the
// reader and the tray read a surah not in the cache (goal: 10 ms a surah), beside a plain
// inflate of the same file's bytes in the same run (its anchor); and the tafsir reader's first
// page, the largest sample book read cold into the reader's entries (goal: 400 ms), beside the
// library's whole-book read it is built on (its anchor); and one keystroke of the reader's
// search sheet over that book's entries (goal: 5 ms), beside a bare contains pass over the
// same texts (its anchor).
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder.
// Run: build/bench/library/bench_library
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/compression/compression.h"
#include "core/prefs/preference_store.h"
#include "data/library/library_repository.h"
#include "data/library_packs/library_packs.h"
#include "features/library/tafsir_reader_data.h"
#include "features/library/tafsir_sheet_rows.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace sq;

namespace {

constexpr int kLongestSurah = 2;

QTemporaryDir& supportFolder()
{
    static QTemporaryDir dir;
    return dir;
}

LibraryPacks& packs()
{
    static LibraryPacks store([] {
        LibraryPacks::Ports ports;
        ports.root = supportFolder().filePath(QStringLiteral("library_packs"));
        return ports;
    }());
    return store;
}

std::unique_ptr<LibraryRepository> newLibrary()
{
    static MemoryPreferenceStore prefs;
    LibraryJsonDataSource::Ports ports;
    ports.packs = []() -> LibraryPacks& { return packs(); };
    ports.prefs = [] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); };
    ports.nowMs = [] { return qint64(0); };
    return std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>(std::move(ports)));
}

template <class T>
T settle(QFuture<T> future)
{
    if (!bench::waitFor([&future] { return future.isFinished(); }))
        throw std::runtime_error("the library did not answer");
    return future.result();
}

LibraryBook mukhtasar(LibraryRepository& library)
{
    for (const LibraryBook& book : settle(library.getIndex()).books)
        if (book.id == QStringLiteral("tafsir_mukhtasar"))
            return book;
    throw std::runtime_error("no tafsir_mukhtasar in the sample index");
}

void BM_WarmIndex(benchmark::State& state)
{
    auto library = newLibrary();
    settle(library->getIndex());
    for (auto _ : state)
        benchmark::DoNotOptimize(settle(library->getIndex()).books.size());
}
BENCHMARK(BM_WarmIndex)->Unit(benchmark::kMicrosecond);

// A data source of its own each time: its surah cache is empty, so the file is read, inflated
// and parsed.
void BM_ColdLongestSurah(benchmark::State& state)
{
    auto first = newLibrary();
    const LibraryBook book = mukhtasar(*first);
    for (auto _ : state) {
        state.PauseTiming();
        auto library = newLibrary();
        state.ResumeTiming();
        benchmark::DoNotOptimize(settle(library->getTafsirSurah(book, kLongestSurah)).ayahs.size());
    }
}
BENCHMARK(BM_ColdLongestSurah)->Unit(benchmark::kMillisecond);

// The sample's largest book read whole, cold, by the library alone.
void BM_ColdWholeBook(benchmark::State& state)
{
    auto first = newLibrary();
    const LibraryBook book = mukhtasar(*first);
    for (auto _ : state) {
        state.PauseTiming();
        auto library = newLibrary();
        state.ResumeTiming();
        benchmark::DoNotOptimize(settle(library->getTafsirContent(book)).surahs.size());
    }
}
BENCHMARK(BM_ColdWholeBook)->Unit(benchmark::kMillisecond);

// The same book as the reader opens it: read whole, cut into entries, the first one chosen.
void BM_ColdReaderBook(benchmark::State& state)
{
    auto first = newLibrary();
    const LibraryBook book = mukhtasar(*first);
    const TafsirIndexChooser chooser = [](const QList<TafsirEntry>&) { return QtFuture::makeReadyFuture(0); };
    for (auto _ : state) {
        state.PauseTiming();
        auto library = newLibrary();
        state.ResumeTiming();
        const TafsirReaderDataPtr data = settle(readTafsirBook(*library, nullptr, book, chooser));
        benchmark::DoNotOptimize(data->entries.size());
    }
}
BENCHMARK(BM_ColdReaderBook)->Unit(benchmark::kMillisecond);

// The book as the reader holds it, read once for the search benchmarks.
TafsirReaderDataPtr readerBook()
{
    static const TafsirReaderDataPtr data = [] {
        auto library = newLibrary();
        const LibraryBook book = mukhtasar(*library);
        const TafsirIndexChooser chooser = [](const QList<TafsirEntry>&) { return QtFuture::makeReadyFuture(0); };
        return settle(readTafsirBook(*library, nullptr, book, chooser));
    }();
    return data;
}

// A word typed in the search sheet that no entry holds: every label and text searched (the
// worst case: no early stop at 80 results).
void BM_SearchKeystroke(benchmark::State& state)
{
    const TafsirReaderDataPtr data = readerBook();
    const QString query = QStringLiteral("كلمةٌ غائبة");
    for (auto _ : state) {
        const QList<int> found = tafsirSearchResults(*data, query);
        for (const int i : found)
            benchmark::DoNotOptimize(tafsirSearchSnippet(data->entries.at(i).first.text, query).size());
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_BareContains(benchmark::State& state)
{
    const TafsirReaderDataPtr data = readerBook();
    const QString query = QStringLiteral("كلمةٌ غائبة");
    for (auto _ : state) {
        int hits = 0;
        for (const TafsirEntry& entry : data->entries)
            hits += entry.first.text.contains(query) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_BareContains)->Unit(benchmark::kMillisecond);

void BM_PlainInflate(benchmark::State& state)
{
    QFile file(qEnvironmentVariable("SQ_ASSET_DIR") + QStringLiteral("/assets/data/library/tafsir/tafsir_mukhtasar/002.json.br"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no sample surah file");
        return;
    }
    const QByteArray bytes = file.readAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(unbrotli(bytes, 64 * 1024 * 1024).size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainInflate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ColdLongestSurah", "BM_PlainInflate");
    reporter.printRatio("BM_ColdReaderBook", "BM_ColdWholeBook");
    reporter.printRatio("BM_SearchKeystroke", "BM_BareContains");
    benchmark::Shutdown();
    return 0;
}
