// Frame times of the study cards in the full tray over the sample study data (a 700 × 900
// window, the software renderer): a swipe from the translation card to the i'rab card and on
// to the word meanings card, every frame of each move, beside the idle frame of the same tray
// (the anchor, measured in the same run). Goal: every frame under 16.7 ms.
//   build/bench/quran_study/bench_study_cards
// Offscreen with Qt Quick's software renderer unless the environment says otherwise; the
// sample assets of the build (SQ_ASSET_DIR to name others).

#include "bench/quran_study/study_tray_bench_window.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/study/study_services.h"
#include "features/quran/tray/ayah_tray_state.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace sq;

namespace {

using TrayWindow = bench::StudyTrayBenchWindow;

const QString kAyahText = QStringLiteral("ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ لَا تَأۡخُذُهُۥ سِنَةٞ وَلَا نَوۡمٞۚ لَّهُۥ مَا فِي ٱلسَّمَٰوَٰتِ وَمَا فِي ٱلۡأَرۡضِۗ");

template <class Busy>
double meanFrameSeconds(QQuickWindow* window, Busy busy, int& frames, double& longest)
{
    return bench::meanTrayFrameSeconds(window, busy, frames, &longest);
}

std::unique_ptr<TrayWindow> g_window;

TrayWindow& trayWindow()
{
    if (!g_window) {
        TrayTools::setMode(TrayMode::Full);
        g_window = std::make_unique<TrayWindow>();
        if (!g_window->load(255, kAyahText))
            g_window->tray = nullptr;
    }
    return *g_window;
}

void BM_StudyTrayIdleFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    w.runIdleFrames(state);
}

// translation → i'rab → word meanings, then back to the translation untimed.
void BM_StudyCardsSwipeFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    const int pages[] = {w.pageOf(QStringLiteral("translation")), w.pageOf(QStringLiteral("irab")),
                         w.pageOf(QStringLiteral("wordMeanings"))};
    if (std::find(std::begin(pages), std::end(pages), 0) != std::end(pages)) {
        state.SkipWithError("a card is missing from the full tray");
        return;
    }
    const auto moveTo = [&w](int page) {
        QMetaObject::invokeMethod(w.overlay, "openCard", Q_ARG(int, page));
    };
    moveTo(pages[0]);
    bench::waitFor([&] { return w.overlay->property("cardIndex").toInt() == pages[0]; }, 5000);
    bench::spin(400);
    int all = 0;
    double longest[3] = {0, 0, 0};
    for (auto _ : state) {
        double seconds = 0;
        int frames = 0;
        for (int step : {1, 2}) {
            int stepFrames = 0;
            moveTo(pages[step]);
            const double mean = meanFrameSeconds(
                w.window, [&] { return w.overlay->property("cardIndex").toInt() != pages[step]; }, stepFrames,
                longest[step]);
            seconds += mean * stepFrames;
            frames += stepFrames;
        }
        state.SetIterationTime(frames > 0 ? seconds / frames : 0);
        all += frames;
        state.PauseTiming();
        moveTo(pages[0]);
        bench::waitFor([&] { return w.overlay->property("cardIndex").toInt() == pages[0]; }, 5000);
        bench::spin(350);
        state.ResumeTiming();
    }
    state.counters["frames_per_run"] = double(all) / double(state.iterations());
    // The longest frame of the move to each card.
    state.counters["irab_longest_ms"] = longest[1] * 1000;
    state.counters["meanings_longest_ms"] = longest[2] * 1000;
}

BENCHMARK(BM_StudyTrayIdleFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudyCardsSwipeFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QTemporaryDir folders;
    AppFolders::setOverrideRoot(folders.path());
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(QStringLiteral(":memory:")));
    registerStudyServices(ServiceRegistry::global());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_StudyCardsSwipeFrame/iterations:10/manual_time", "BM_StudyTrayIdleFrame/iterations:60/manual_time");
    benchmark::Shutdown();
    g_window.reset();
    QuranNotesRepository::installSharedForTesting(nullptr);
    return 0;
}
