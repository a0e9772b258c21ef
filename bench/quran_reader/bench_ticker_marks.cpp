// The page ticker's juz and hizb marks over the sample assets: ReaderTickerMarks' first load
// (the first thumun of each of the 60 hizbs resolved to its opening page through the
// controller's memo) from fresh repositories and a fresh controller, beside its anchor
// measured in the same run: a second screen's load over the same controller, every opening
// already in the memo.
//   build/bench/quran_reader/bench_ticker_marks
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder. The queries run on
// the database's own thread, as in the program.

#include "bench/support/fresh_reader.h"
#include "bench/support/ratio_reporter.h"
#include "features/quran/reader/reader_ticker_marks.h"

#include "core/folders/app_folders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sq;

namespace {

// A screen's marks over the controller, as the reader wires them.
std::unique_ptr<ReaderTickerMarks> marksOver(QuranController& controller)
{
    ReaderTickerMarks::Ports p;
    p.firstThumnPerHizb = [&controller] { return controller.firstThumnPerHizb(); };
    p.firstThumnPerJuz = [&controller] { return controller.firstThumnPerJuz(); };
    p.openingLocation = [&controller](const ThumunModel& thumn) { return controller.resolveThumnOpeningLocation(thumn); };
    return std::make_unique<ReaderTickerMarks>(std::move(p));
}

// From the ticker's request to the published marks; false when nothing was published.
bool loadMarks(ReaderTickerMarks& marks, int* pages)
{
    marks.ensureTickerMarks();
    if (!bench::waitFor([&] { return marks.marks().has_value(); }, 60000))
        return false;
    *pages = int(marks.marks()->juzPages.size() + marks.marks()->hizbPages.size());
    return true;
}

// Times the first load of each iteration's fresh controller, or (cached) a second screen's
// load after a first one has filled the memo.
void tickerMarksBench(benchmark::State& state, bool cached)
{
    if (!bench::readerAssetsPresent(SQ_DEFAULT_ASSET_DIR)) {
        state.SkipWithError("the sample assets are not built (scripts/build-assets)");
        return;
    }
    MemoryPreferenceStore prefs;
    int pages = 0;
    for (auto _ : state) {
        QuranController* controller = bench::registerFreshReader(prefs);
        if (!controller) {
            state.SkipWithError("the thumun table did not load");
            return;
        }
        if (cached) {
            auto first = marksOver(*controller);
            if (!loadMarks(*first, &pages)) {
                state.SkipWithError("no marks were published");
                return;
            }
        }
        auto marks = marksOver(*controller);
        QElapsedTimer clock;
        clock.start();
        if (!loadMarks(*marks, &pages)) {
            state.SkipWithError("no marks were published");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["marked_pages"] = pages;
}

void BM_TickerMarksFirstLoad(benchmark::State& state) { tickerMarksBench(state, false); }
void BM_TickerMarksCachedLoad(benchmark::State& state) { tickerMarksBench(state, true); }

} // namespace

BENCHMARK(BM_TickerMarksFirstLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TickerMarksCachedLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    QCoreApplication app(argc, argv);
    // The working copies of the databases go to a folder of the run's own.
    QTemporaryDir folders;
    AppFolders::setOverrideRoot(folders.path());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_TickerMarksCachedLoad/iterations:5/manual_time", "BM_TickerMarksFirstLoad/iterations:5/manual_time");
    ServiceRegistry::global().clear();
    benchmark::Shutdown();
    return 0;
}
