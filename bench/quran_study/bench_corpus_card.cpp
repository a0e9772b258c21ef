// Frame times of the corpus words card in the full tray over the sample study data (a 700 × 900
// window, the software renderer), on the ayah with the most words (2:282): the frames of the
// move onto the card (its list built on the way, the longest frame its first), and the frames
// of a scroll through its rows, beside the idle frame of the same tray (the anchor, measured in
// the same run). Goal: every scroll frame under 16.7 ms.
//   build/bench/quran_study/bench_corpus_card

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
#include <QtQuick/QQuickItem>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace sq;

namespace {

const QString kAyahText = QStringLiteral("يَٰٓأَيُّهَا ٱلَّذِينَ ءَامَنُوٓاْ إِذَا تَدَايَنتُم بِدَيۡنٍ إِلَىٰٓ أَجَلٖ مُّسَمّٗى فَٱكۡتُبُوهُۚ");

struct TrayWindow : bench::StudyTrayBenchWindow
{
    bool load() { return StudyTrayBenchWindow::load(282, kAyahText); }
    // The corpus card's scrolling column (the list's nearest Flickable).
    QQuickItem* corpusScroll() const { return scrollOf(QStringLiteral("corpusWordsList")); }
};

std::unique_ptr<TrayWindow> g_window;

TrayWindow& trayWindow()
{
    if (!g_window) {
        TrayTools::setMode(TrayMode::Full);
        g_window = std::make_unique<TrayWindow>();
        if (!g_window->load())
            g_window->tray = nullptr;
    }
    return *g_window;
}

void BM_CorpusTrayIdleFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    if (!w.tray) {
        state.SkipWithError("the tray did not load");
        return;
    }
    w.runIdleFrames(state);
}

// The tools card → the corpus card; back untimed.
void BM_CorpusCardOpenFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    const int corpus = w.tray ? w.pageOf(QStringLiteral("corpus")) : 0;
    if (corpus == 0) {
        state.SkipWithError("no corpus card in the full tray");
        return;
    }
    w.runOpenFrames(state, corpus);
}

// Thirty frames of a scroll down the corpus card, 40 px a frame, from its top.
void BM_CorpusCardScrollFrame(benchmark::State& state)
{
    TrayWindow& w = trayWindow();
    const int corpus = w.tray ? w.pageOf(QStringLiteral("corpus")) : 0;
    if (corpus == 0) {
        state.SkipWithError("no corpus card in the full tray");
        return;
    }
    w.moveTo(corpus);
    bench::waitFor([&] { return w.showsPage(corpus); }, 5000);
    bench::spin(400);
    QQuickItem* scroll = w.corpusScroll();
    if (!scroll) {
        state.SkipWithError("the corpus card shows no words");
        return;
    }
    w.runScrollFrames(state, scroll, 30, 40.0);
}

BENCHMARK(BM_CorpusTrayIdleFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusCardOpenFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusCardScrollFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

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
    reporter.printRatio("BM_CorpusCardScrollFrame/iterations:10/manual_time", "BM_CorpusTrayIdleFrame/iterations:60/manual_time");
    reporter.printRatio("BM_CorpusCardOpenFrame/iterations:10/manual_time", "BM_CorpusTrayIdleFrame/iterations:60/manual_time");
    benchmark::Shutdown();
    g_window.reset();
    QuranNotesRepository::installSharedForTesting(nullptr);
    return 0;
}
