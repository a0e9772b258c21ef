// The search screen's results list at 500 x 900 from the answer to its first frame: the rows of
// ال (6214 ayat, the section cut at eight) built by the list model and shown by the results
// view, then the same rows shown all; beside the start panel's first frame in the same run.
// Each figure is the model's rows built for the answer plus the first frame after it, that
// frame timed by Qt Quick's own frame signals from the animation step that starts it to its
// swapped image. Goal: the cut rows' first frame within 16.7 ms.
//   build/bench/quran_search/bench_search_result_frames
// The renderer is the environment's: QT_QUICK_BACKEND=software (the default offscreen) or
// Qt Quick's default one (run under a display, e.g. xvfb-run, with QT_QPA_PLATFORM=xcb).

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/search/search_results_model.h"
#include "features/search/universal_search_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using bench::FrameTrace;
using bench::rendererName;
using bench::spin;
using bench::waitFor;

// shown: 0 nothing, 1 the start panel, 2 the results.
const char* const kScreen = R"(import QtQuick
import Qirfa.Search
Window { id: window; width: 500; height: 900; visible: true; color: "#fbf5ea"
    property var results: null
    property int shown: 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Loader { anchors.fill: parent
        sourceComponent: window.shown === 1 ? panel : window.shown === 2 ? list : null }
    Component { id: panel
        SearchEmptyState { title: "ابحث في المصحف كله"
            message: "آيات وسور وأجزاء وأثمان، أدوات الدراسة، التفاسير، والقرّاء."
            icon: 0xF14E; regularIcon: true; glyph: "quranSearch"; color: "#6b6256" } }
    Component { id: list
        SearchResultsView { results: window.results } } })";

struct ResultsScreen
{
    QTemporaryDir folders;
    ServiceRegistry registry;
    std::unique_ptr<UniversalSearchService> service;
    std::optional<UniversalSearchResults> answer;
    QQmlEngine qml;
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;

    ResultsScreen()
    {
        const QString assets = bench::sampleAssetRoot(SQ_DEFAULT_ASSET_DIR);
        if (!QFile::exists(assets + u"/assets/data/quran.db"_s))
            return;
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
        AppFolders::setOverrideRoot(folders.path());
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
        registry.put(std::make_unique<QuranRepository>());
        registry.put(std::make_unique<ThumunRepository>());
        registry.put(std::make_unique<LibyanMushafGeometryRepository>());
        registry.put(std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()));
        registry.put(std::make_unique<QuranController>(registry.find<QuranRepository>(),
                                                       registry.find<ThumunRepository>(),
                                                       registry.find<LibyanMushafGeometryRepository>()));
        UniversalSearchSources sources = UniversalSearchSources::fromRegistry(registry);
        const QList<Recitation> voices = QuranAudioSourceProvider::qaloonDefaultRecitations(QuranAudioEndpoints{});
        sources.reciters = [voices] { return QtFuture::makeReadyFuture(reciterCandidates(voices)); };
        service = std::make_unique<UniversalSearchService>(std::move(sources));
        QFuture<std::optional<UniversalSearchResults>> searching = service->search(u"ال"_s, u"bench"_s);
        waitFor([&] { return searching.isFinished(); }, 60000);
        if (searching.isFinished() && searching.resultCount() > 0)
            answer = searching.result();

        qml.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&qml);
        component.setData(QByteArray(kScreen), QUrl(u"bench.qml"_s));
        root.reset(component.create());
        window = qobject_cast<QQuickWindow*>(root.get());
        if (!window)
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        spin(500);
    }
    bool ready() const { return window && answer && !answer->isEmpty(); }
    int ayat() const
    {
        for (const SearchSection& section : answer->sections)
            if (section.kind == SearchHitKind::ayah)
                return int(section.hits.size());
        return 0;
    }

    void hide()
    {
        root->setProperty("shown", 0);
        root->setProperty("results", QVariant());
        spin(60);
    }

    // The time to the first frame of `shown`, with `prepare` (the model's work) before it;
    // `before` and `frame` add up the two parts.
    template <class Prepare>
    std::optional<double> firstFrame(int shown, Prepare prepare)
    {
        FrameTrace trace(window);
        QElapsedTimer work;
        work.start();
        prepare();
        root->setProperty("shown", shown);
        const double made = double(work.nsecsElapsed()) / 1e9;
        if (!waitFor([&] { return !trace.frames().empty(); }, 5000))
            return std::nullopt;
        before += made;
        frame += trace.frames().front();
        return made + trace.frames().front();
    }
    double before = 0;
    double frame = 0;
};

std::unique_ptr<ResultsScreen> g_screen;

ResultsScreen& screen()
{
    if (!g_screen)
        g_screen = std::make_unique<ResultsScreen>();
    return *g_screen;
}

void results(benchmark::State& state, bool showAll)
{
    ResultsScreen& s = screen();
    if (!bench::requireSamplePages(state, s.ready()))
        return;
    int rows = 0;
    s.before = s.frame = 0;
    for (auto _ : state) {
        s.hide();
        auto model = std::make_unique<SearchResultsModel>();
        const std::optional<double> seconds = s.firstFrame(2, [&] {
            model->setResults(*s.answer);
            if (showAll)
                model->showAll();
            s.root->setProperty("results", QVariant::fromValue(model.get()));
        });
        if (!seconds) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(*seconds);
        rows = model->rowCount();
        s.hide();
    }
    state.counters["rows"] = rows;
    state.counters["ayat"] = s.ayat();
    // Milliseconds of each run spent before the frame (the rows and the view made) and in it.
    state.counters["made_ms"] = s.before * 1e3 / double(state.iterations());
    state.counters["frame_ms"] = s.frame * 1e3 / double(state.iterations());
}

void BM_StartPanelFirstFrame(benchmark::State& state)
{
    ResultsScreen& s = screen();
    if (!bench::requireSamplePages(state, s.ready()))
        return;
    for (auto _ : state) {
        s.hide();
        const std::optional<double> seconds = s.firstFrame(1, [] {});
        if (!seconds) {
            state.SkipWithError("no frame was drawn");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

void BM_CutRowsFirstFrame(benchmark::State& state)
{
    results(state, false);
}

void BM_AllRowsFirstFrame(benchmark::State& state)
{
    results(state, true);
}

BENCHMARK(BM_StartPanelFirstFrame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutRowsFirstFrame)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllRowsFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    // Every frame signal on this thread, whatever the platform's render loop would be.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    qputenv("SQ_TEST_MODE", "1");
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    benchmark::Initialize(&argc, argv);
    if (screen().window)
        std::printf("renderer: %s\n", rendererName(screen().window));
    else
        std::printf("no sample assets or no screen: build them or set SQ_ASSET_DIR\n");
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_CutRowsFirstFrame/iterations:40/manual_time",
                        "BM_StartPanelFirstFrame/iterations:40/manual_time");
    reporter.printRatio("BM_AllRowsFirstFrame/iterations:20/manual_time",
                        "BM_StartPanelFirstFrame/iterations:40/manual_time");
    benchmark::Shutdown();
    g_screen.reset();
    return 0;
}
