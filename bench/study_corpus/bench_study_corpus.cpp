// Frame times of a corpus places list over the sample assets (1280 × 860, the software
// renderer): a grammar chapter of the sample (the largest, chapter 3) flicked through its
// first 600 places, its pages of 60 loading on the way, with each ayah drawn from the printed
// page, beside the same flick with the ayahs typed (the anchor, measured in the same run).
// Goal: no frame over 16 ms; the frames' p50, p99 and longest are printed beside the anchor's. Also the ayah text requests made, one per ayah shown, and how
// many of the ayahs shown as the flick starts are printed (the rest show their typed text).
//   build/bench/study_corpus/bench_study_corpus
// SQ_BENCH_SHOT=<folder> saves the window as the flick starts (SQ_BENCH_DARK=1 in the dark
// palette); SQ_BENCH_TRACE=1 prints each frame over 16 ms with its parts.

#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/folders/app_folders.h"
#include "core/main_window/frame_incubation_controller.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "features/quran/printed/views/printed_word_paths.h"
#include "features/search/search_gallery.h"
#include "features/study_tools/corpus/corpus_detail_state.h"
#include "features/study_tools/corpus/corpus_places_state.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace sq;

namespace {

constexpr int kChapter = 3;
constexpr int kPlaces = 600;

// The chapter screen in a window made as the program makes its own: an application engine
// loading a Window, with the program's incubation controller installed on it, so the list's
// cards ahead of the flick are built between frames (a bare engine with a window of its own
// makes them inside the frame).
struct ChapterWindow
{
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QQuickItem* screen = nullptr;
    QQuickItem* list = nullptr;
    CorpusPlacesState* places = nullptr;
    NahwChapterState* chapter = nullptr;
    FrameIncubationController* incubation = nullptr;

    bool load(bool printed)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        const QString qml = QStringLiteral("import QtQuick\nimport Qirfa.StudyTools.Corpus\n"
                                           "Window {\n width: 1280; height: 860; visible: true\n"
                                           " NahwChapterScreen { anchors.fill: parent; chapterId: %1; printedAyahs: %2 }\n}")
                                .arg(kChapter)
                                .arg(printed ? QStringLiteral("true") : QStringLiteral("false"));
        engine.loadData(qml.toUtf8(), QUrl(QStringLiteral("bench.qml")));
        window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window) {
            std::fprintf(stderr, "the chapter's window was not made\n");
            return false;
        }
        incubation = FrameIncubationController::installOn(&engine, window);
        screen = window->findChild<QQuickItem*>(QStringLiteral("NahwChapterScreen"));
        list = screen ? screen->findChild<QQuickItem*>(QStringLiteral("corpusList")) : nullptr;
        places = screen ? screen->findChild<CorpusPlacesState*>() : nullptr;
        chapter = screen ? screen->findChild<NahwChapterState*>() : nullptr;
        const bool loaded = list && places && bench::waitFor([&] { return list->property("count").toInt() > 0; }, 20000);
        if (!loaded)
            std::fprintf(stderr, "chapter: list %d, places state %d, count %d\n", list != nullptr, places != nullptr,
                         list ? list->property("count").toInt() : -1);
        return loaded;
    }
};

// Calls `at` as the window's update request (where its frame begins) comes.
class UpdateRequestClock : public QObject
{
public:
    explicit UpdateRequestClock(std::function<void()> at)
        : m_at(std::move(at))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            m_at();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_at;
};

// The printed ayahs under `item`, and all its ayahs.
std::pair<int, int> printedAyahs(QQuickItem* item)
{
    std::pair<int, int> n{0, 0};
    if (QByteArray(item->metaObject()->className()).startsWith("PrintedAyah_QML")) {
        ++n.second;
        if (item->property("printed").toBool())
            ++n.first;
    }
    for (QQuickItem* child : item->childItems()) {
        const std::pair<int, int> below = printedAyahs(child);
        n.first += below.first;
        n.second += below.second;
    }
    return n;
}

// The frame time below which `share` of the frames fall (nearest rank).
double percentile(std::vector<double> ms, double share)
{
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    const auto rank = std::size_t(std::ceil(share * double(ms.size())));
    return ms[std::clamp<std::size_t>(rank, 1, ms.size()) - 1];
}

// Each pass's frame times (p50, p99, longest), printed beside the anchor's at the end.
struct FrameFigures
{
    double p50 = 0;
    double p99 = 0;
    double longest = 0;
};
FrameFigures& figuresOf(bool printed)
{
    static FrameFigures typed;
    static FrameFigures print;
    return printed ? print : typed;
}

// One pass: 40 px a frame from the top until the 600th place shows.
void flick(benchmark::State& state, bool printed)
{
    // Each pass cuts its own word outlines.
    PrintedWordPaths::shared().clear();
    ChapterWindow w;
    if (!w.load(printed)) {
        state.SkipWithError("the chapter did not load (build the sample assets)");
        return;
    }
    double longest = 0;
    std::vector<double> frameMs;
    qint64 frames = 0;
    qint64 over16 = 0;
    double flicked = 0;
    // The first cards' printed words, before the flick (its figures are of printed ayahs).
    if (printed)
        bench::waitFor([&] { return printedAyahs(w.list).first > 0; }, 10000);
    bench::spin(500);
    const std::pair<int, int> shown = printedAyahs(w.list);
    // SQ_BENCH_SHOT=<folder>: the window as the flick starts, saved as a picture there.
    const QString shots = qEnvironmentVariable("SQ_BENCH_SHOT");
    if (!shots.isEmpty())
        w.window->grabWindow().save(shots + (printed ? QStringLiteral("/chapter_printed") : QStringLiteral("/chapter_typed")) +
                                    (qEnvironmentVariableIntValue("SQ_BENCH_DARK") == 1 ? QStringLiteral("_dark.png")
                                                                                        : QStringLiteral(".png")));
    for (auto _ : state) {
        double total = 0;
        qint64 passFrames = 0;
        w.list->setProperty("contentY", w.list->property("originY").toDouble());
        bench::spin(100);
        QElapsedTimer frame;
        bool done = false;
        int lastCount = -1;
        int lastSlices = 0;
        int stillAtEnd = 0;
        const bool trace = qEnvironmentVariableIntValue("SQ_BENCH_TRACE") == 1;
        // The frame's parts: the scroll's own step (the list's refill), then until the
        // window's animation step (events, slices, polish), its sync, its rendering. Of the
        // time to the animation step: until the window's update request (events and slices;
        // of them, a page of places taken into the list's rows), then the polish.
        double scrollMs = 0;
        double requestedAt = 0;
        double pageMs = 0;
        double pageFrom = -1;
        double animatedAt = 0;
        double syncedAt = 0;
        double renderedAt = 0;
        const auto ms = [&frame] { return frame.isValid() ? double(frame.nsecsElapsed()) / 1e6 : 0.0; };
        const auto a = QObject::connect(w.window, &QQuickWindow::afterAnimating, w.window, [&] { animatedAt = ms(); },
                                        Qt::DirectConnection);
        // The page's answer: from the paging change it begins with to the end of the rows'
        // own handling of its entries (connected before this).
        const auto p = QObject::connect(w.chapter, &NahwChapterState::pagingChanged, w.window, [&] {
            if (!w.chapter->busy())
                pageFrom = ms();
        });
        const auto e = QObject::connect(w.chapter, &NahwChapterState::entriesChanged, w.window, [&] {
            if (pageFrom >= 0)
                pageMs += ms() - pageFrom;
            pageFrom = -1;
        });
        UpdateRequestClock updates([&] { requestedAt = ms(); });
        w.window->installEventFilter(&updates);
        const auto b = QObject::connect(w.window, &QQuickWindow::afterSynchronizing, w.window, [&] { syncedAt = ms(); },
                                        Qt::DirectConnection);
        const auto r = QObject::connect(w.window, &QQuickWindow::afterRendering, w.window, [&] { renderedAt = ms(); },
                                        Qt::DirectConnection);
        // SQ_BENCH_TRACE: the list's rows made and taken over (reused) in each frame, and of
        // them the cards.
        QHash<QQuickItem*, int> rowsSeen;
        const auto rowChanges = [&] {
            int made = 0, cardsMade = 0, reused = 0, cardsReused = 0;
            QQuickItem* content = w.list->property("contentItem").value<QQuickItem*>();
            for (QQuickItem* row : content ? content->childItems() : QList<QQuickItem*>()) {
                const QVariant index = row->property("index");
                if (!index.isValid())
                    continue;
                const bool card = row->property("isCard").toBool();
                const auto seen = rowsSeen.find(row);
                if (seen == rowsSeen.end()) {
                    ++made;
                    cardsMade += card;
                    rowsSeen.insert(row, index.toInt());
                } else if (*seen != index.toInt()) {
                    ++reused;
                    cardsReused += card;
                    *seen = index.toInt();
                }
            }
            return QStringLiteral("made %1 (%2 cards), reused %3 (%4 cards)").arg(made).arg(cardsMade).arg(reused).arg(cardsReused);
        };
        const auto c = QObject::connect(w.window, &QQuickWindow::frameSwapped, w.window, [&] {
            const double y = w.list->property("contentY").toDouble();
            const int count = w.list->property("count").toInt();
            const QString rows = trace ? rowChanges() : QString();
            if (frame.isValid()) {
                const double seconds = double(frame.nsecsElapsed()) / 1e9;
                longest = std::max(longest, seconds);
                frameMs.push_back(seconds * 1000);
                total += seconds;
                ++passFrames;
                if (seconds > 0.016)
                    ++over16;
                // SQ_BENCH_TRACE=1: each frame over 16 ms, with what came in it.
                if (trace && seconds > 0.016)
                    std::fprintf(stderr,
                                 "frame %lld: %.1f ms (scroll %.1f, to animation %.1f [events %.1f, page %.1f, polish "
                                 "%.1f], sync %.1f, render %.1f), rows %d -> %d, slices %d -> %d, %s\n",
                                 passFrames, seconds * 1000, scrollMs, animatedAt - scrollMs, requestedAt - scrollMs,
                                 pageMs, animatedAt - requestedAt, syncedAt - animatedAt, renderedAt - syncedAt,
                                 lastCount, count, lastSlices, w.incubation->slicesRun(), qPrintable(rows));
            }
            pageMs = 0;
            lastSlices = w.incubation->slicesRun();
            const bool atEnd = w.list->property("atYEnd").toBool();
            // The end: the 600th place at the view's foot (the same way whatever the pages'
            // timing), or the chapter's last place held at the end for a second's frames (a
            // chapter with fewer places).
            int shown = -1;
            QMetaObject::invokeMethod(w.list, "indexAt", Q_RETURN_ARG(int, shown), Q_ARG(qreal, w.list->width() / 2),
                                      Q_ARG(qreal, y + w.list->height() - 1));
            stillAtEnd = atEnd && count == lastCount ? stillAtEnd + 1 : 0;
            lastCount = count;
            if (shown >= kPlaces - 1 || (atEnd && stillAtEnd >= 60)) {
                done = true;
                return;
            }
            frame.start();
            w.list->setProperty("contentY", y + 40);
            scrollMs = ms();
        });
        w.list->setProperty("contentY", w.list->property("contentY").toDouble() + 1);
        bench::waitFor([&] { return done; }, 120000);
        w.window->removeEventFilter(&updates);
        QObject::disconnect(c);
        QObject::disconnect(p);
        QObject::disconnect(e);
        QObject::disconnect(a);
        QObject::disconnect(b);
        QObject::disconnect(r);
        flicked = w.list->property("contentY").toDouble() - w.list->property("originY").toDouble();
        frames += passFrames;
        // The mean frame of the pass.
        state.SetIterationTime(passFrames > 0 ? total / double(passFrames) : 0);
    }
    state.counters["printed_at_start"] = shown.first;
    state.counters["ayahs_at_start"] = shown.second;
    figuresOf(printed) = {percentile(frameMs, 0.50), percentile(frameMs, 0.99), longest * 1000};
    state.counters["p50_ms"] = figuresOf(printed).p50;
    state.counters["p99_ms"] = figuresOf(printed).p99;
    state.counters["longest_ms"] = longest * 1000;
    state.counters["frames"] = double(frames);
    state.counters["over_16ms"] = double(over16);
    state.counters["ayah_requests"] = w.places->verseRequests();
    state.counters["incubation_slices"] = w.incubation->slicesRun();
    state.counters["places"] = w.list->property("count").toDouble();
    // How far the pass went, so that frame counts compare.
    state.counters["flicked_px"] = flicked;
    state.counters["content_px"] = w.list->property("contentHeight").toDouble();
    // The word outlines kept at the end of the pass (about 24 bytes an element), how many
    // were cut from their pages while painting (the interface thread's own cuts), cut ahead on
    // the store's worker (of them, for cards not made yet as their page of places came), and
    // filled again from the store.
    const PrintedWordPaths::Stats paths = PrintedWordPaths::shared().stats();
    state.counters["word_paths"] = double(paths.paths);
    state.counters["word_path_kib"] = double(paths.elements) * double(sizeof(QPainterPath::Element)) / 1024;
    state.counters["word_path_builds"] = double(paths.builds);
    state.counters["word_path_prepared"] = double(paths.prepared);
    state.counters["word_path_later"] = double(paths.later);
    state.counters["word_path_reuses"] = double(paths.reuses);
    // The words filled ahead on that worker, their pictures' size, and the paints that copied one.
    state.counters["word_fills"] = double(paths.fills);
    state.counters["word_fill_kib"] = double(paths.fillBytes) / 1024;
    state.counters["word_fills_given"] = double(paths.fillsGiven);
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
    // SQ_BENCH_DARK=1: the dark palette (for the pictures of SQ_BENCH_SHOT).
    if (qEnvironmentVariableIntValue("SQ_BENCH_DARK") == 1)
        publishGalleryPalette(true);
    // The printed page's words, geometry and ink, registered as the program registers them:
    // without them every printed ayah shows its typed fallback.
    ServiceRegistry& registry = ServiceRegistry::global();
    registry.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    registry.lazyPut<MushafWordRepository>([] { return std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()); });
    registry.lazyPut<MushafInkRepository>(
        [&registry] { return std::make_unique<MushafInkRepository>(registry.find<MushafWordRepository>()); });
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ChapterFlickPrintedAyahs/iterations:1/manual_time",
                        "BM_ChapterFlickTypedAyahs/iterations:1/manual_time");
    const FrameFigures& printed = figuresOf(true);
    const FrameFigures& typed = figuresOf(false);
    if (printed.longest > 0 && typed.longest > 0)
        std::printf("frames p50 / p99 / longest: printed %.1f / %.1f / %.1f ms beside typed %.1f / %.1f / %.1f ms "
                    "(longest ratio %.2f; goal: none over 16 ms)\n",
                    printed.p50, printed.p99, printed.longest, typed.p50, typed.p99, typed.longest,
                    printed.longest / typed.longest);
    benchmark::Shutdown();
    return 0;
}
