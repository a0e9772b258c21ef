// Frame times of a corpus places list over the sample assets (1280 × 860, the software
// renderer): a grammar chapter of the sample (the largest, chapter 3) flicked through its
// first 600 places, its pages of 60 loading on the way, with each ayah drawn from the printed
// page, beside the same flick with the ayahs typed (the anchor, measured in the same run).
// Goal: no frame over 16 ms. Also the ayah text requests made, one per ayah shown.
//   build/bench/study_corpus/bench_study_corpus

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/folders/app_folders.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "features/search/search_gallery.h"
#include "features/study_tools/corpus/corpus_places_state.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace sq;

namespace {

constexpr int kChapter = 3;
constexpr int kPlaces = 600;

struct ChapterWindow
{
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* screen = nullptr;
    QQuickItem* list = nullptr;
    CorpusPlacesState* places = nullptr;

    bool load(bool printed)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArrayLiteral("import QtQuick\nimport Qirfa.StudyTools.Corpus\n"
                                            "NahwChapterScreen { width: 1280; height: 860 }"),
                          QUrl(QStringLiteral("bench.qml")));
        // A component in error must not be created from (Qt 6.4 crashes there).
        if (!component.isReady()) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        QObject* made = component.createWithInitialProperties(
            {{QStringLiteral("chapterId"), kChapter}, {QStringLiteral("printedAyahs"), printed}});
        screen = qobject_cast<QQuickItem*>(made);
        if (!screen)
            return false;
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 860);
        screen->setParentItem(window->contentItem());
        window->show();
        list = screen->findChild<QQuickItem*>(QStringLiteral("corpusList"));
        places = screen->findChild<CorpusPlacesState*>();
        const bool loaded = list && places && bench::waitFor([&] { return list->property("count").toInt() > 0; }, 20000);
        if (!loaded)
            std::fprintf(stderr, "chapter: list %d, places state %d, count %d\n", list != nullptr, places != nullptr,
                         list ? list->property("count").toInt() : -1);
        return loaded;
    }
};

// One pass: 40 px a frame until 600 places have come, from the top.
void flick(benchmark::State& state, bool printed)
{
    ChapterWindow w;
    if (!w.load(printed)) {
        state.SkipWithError("the chapter did not load (build the sample assets)");
        return;
    }
    double longest = 0;
    qint64 frames = 0;
    qint64 over16 = 0;
    for (auto _ : state) {
        double total = 0;
        qint64 passFrames = 0;
        w.list->setProperty("contentY", w.list->property("originY").toDouble());
        bench::spin(100);
        QElapsedTimer frame;
        bool done = false;
        int lastCount = -1;
        int stillAtEnd = 0;
        const auto c = QObject::connect(w.window.get(), &QQuickWindow::frameSwapped, w.window.get(), [&] {
            if (frame.isValid()) {
                const double seconds = double(frame.nsecsElapsed()) / 1e9;
                longest = std::max(longest, seconds);
                total += seconds;
                ++passFrames;
                if (seconds > 0.016)
                    ++over16;
            }
            const double y = w.list->property("contentY").toDouble();
            const int count = w.list->property("count").toInt();
            const bool atEnd = w.list->property("atYEnd").toBool();
            // The end: 600 places shown, or the chapter's last place held at the end for a
            // second's frames (a chapter with fewer places).
            stillAtEnd = atEnd && count == lastCount ? stillAtEnd + 1 : 0;
            lastCount = count;
            if (count >= kPlaces || (atEnd && stillAtEnd >= 60)) {
                done = true;
                return;
            }
            frame.start();
            w.list->setProperty("contentY", y + 40);
        });
        w.list->setProperty("contentY", w.list->property("contentY").toDouble() + 1);
        bench::waitFor([&] { return done; }, 120000);
        QObject::disconnect(c);
        frames += passFrames;
        // The mean frame of the pass.
        state.SetIterationTime(passFrames > 0 ? total / double(passFrames) : 0);
    }
    state.counters["longest_ms"] = longest * 1000;
    state.counters["frames"] = double(frames);
    state.counters["over_16ms"] = double(over16);
    state.counters["ayah_requests"] = w.places->verseRequests();
    state.counters["places"] = w.list->property("count").toDouble();
}

void BM_ChapterFlickTypedAyahs(benchmark::State& state)
{
    flick(state, false);
}
void BM_ChapterFlickPrintedAyahs(benchmark::State& state)
{
    flick(state, true);
}
BENCHMARK(BM_ChapterFlickTypedAyahs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterFlickPrintedAyahs)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
    SearchGallery::ensureServices();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ChapterFlickPrintedAyahs/iterations:1/manual_time",
                        "BM_ChapterFlickTypedAyahs/iterations:1/manual_time");
    benchmark::Shutdown();
    return 0;
}
