// The index's start-up pass over the sample assets: warmFahrasOpenings (the repository primed
// with every thumun, then each thumun's opening verse, display title and opening location in
// turn) from fresh repositories and a fresh controller, beside its anchor measured in the same
// run: the same 480 opening verses read one after another straight from the text repository
// (getVerse), with nothing of the index around them.
//   build/bench/quran_index/bench_fahras_openings
// The assets come from SQ_ASSET_DIR, else the build's sample asset folder. The queries run on
// the database's own thread, as in the program.

#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/index/fahras_openings.h"

#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace sq;

namespace {

bool fahrasAssetsPresent()
{
    const QString root = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
    for (const char* key : {QuranRepository::kAssetKey, ThumunRepository::kAssetKey, LibyanMushafGeometryRepository::kAssetKey}) {
        if (!QFile::exists(root + u'/' + QLatin1StringView(key)))
            return false;
    }
    return true;
}

// Fresh repositories and a started controller in the registry: nothing resolved yet.
QuranController* registerFreshReader(PreferenceStore& prefs)
{
    ServiceRegistry& r = ServiceRegistry::global();
    r.clear();
    FahrasOpenings::instance().resetForTesting();
    auto& text = r.put(std::make_unique<QuranRepository>(&prefs));
    auto& thumuns = r.put(std::make_unique<ThumunRepository>());
    auto& geometry = r.put(std::make_unique<LibyanMushafGeometryRepository>());
    QuranController& controller = r.put(std::make_unique<QuranController>(text, thumuns, geometry));
    const QFuture<void> ready = controller.bootstrapped();
    bench::waitFor([&] { return ready.isFinished() && controller.allThumuns().size() == 480; }, 60000);
    return controller.allThumuns().size() == 480 ? &controller : nullptr;
}

void BM_WarmFahrasOpenings(benchmark::State& state)
{
    if (!fahrasAssetsPresent()) {
        state.SkipWithError("the sample assets are not built (scripts/build-assets)");
        return;
    }
    MemoryPreferenceStore prefs;
    for (auto _ : state) {
        QuranController* controller = registerFreshReader(prefs);
        if (!controller) {
            state.SkipWithError("the thumun table did not load");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        const QFuture<void> warm = warmFahrasOpenings(controller);
        bench::waitFor([&] { return warm.isFinished(); }, 120000);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        int settled = 0;
        for (const ThumunModel& t : controller->allThumuns())
            settled += FahrasOpenings::instance().settled(t.id).has_value() ? 1 : 0;
        state.counters["settled"] = settled;
    }
}
BENCHMARK(BM_WarmFahrasOpenings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainOpeningVerses(benchmark::State& state)
{
    if (!fahrasAssetsPresent()) {
        state.SkipWithError("the sample assets are not built (scripts/build-assets)");
        return;
    }
    MemoryPreferenceStore prefs;
    for (auto _ : state) {
        QuranController* controller = registerFreshReader(prefs);
        if (!controller) {
            state.SkipWithError("the thumun table did not load");
            return;
        }
        QuranRepository& text = ServiceRegistry::global().find<QuranRepository>();
        QElapsedTimer clock;
        clock.start();
        for (const ThumunModel& t : controller->allThumuns()) {
            if (!t.openingAyah)
                continue;
            const QFuture<std::optional<VerseModel>> verse = text.getVerse(t.openingAyah->surah, t.openingAyah->ayah);
            bench::waitFor([&] { return verse.isFinished(); }, 20000);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_PlainOpeningVerses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QByteArray(SQ_DEFAULT_ASSET_DIR));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The working copies of the databases go to a folder of the run's own.
    QTemporaryDir folders;
    AppFolders::setOverrideRoot(folders.path());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_WarmFahrasOpenings/iterations:3/manual_time", "BM_PlainOpeningVerses/iterations:3/manual_time");
    ServiceRegistry::global().clear();
    benchmark::Shutdown();
    return 0;
}
