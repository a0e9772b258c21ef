#pragma once

// The reader screen on its own, offscreen, for the reader's turn benchmarks: the window, its
// screen state and controller, keys, pages opened and waited on until shown, and the frame
// trace the traces share.

#include "bench/support/quick_items.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/page_view/libyan_mushaf_vector_page.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QElapsedTimer>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace sq::bench::turns {

// Runs the deletions put off to the event loop. The benchmarks spin the events themselves and
// never enter an event loop, and a deleteLater() called outside any event's delivery (a setting
// set, a window closed by the benchmark's own code) waits for the loop that never runs: a
// Loader's item it unloaded, the screen's items when its engine went. Held first, so it runs
// last, once the engine and its window are gone; without it each reader left its items (their
// pages' pictures and snapshots among them) to the benchmarks after it.
struct DeferredDeletions
{
    DeferredDeletions() = default;
    DeferredDeletions(const DeferredDeletions&) = delete;
    DeferredDeletions& operator=(const DeferredDeletions&) = delete;
    ~DeferredDeletions() { run(); }
    static void run()
    {
        // A deletion can put off others (an item's children, a loader's incubations).
        for (int pass = 0; pass < 4; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

struct Reader
{
    DeferredDeletions deletions;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    MushafReaderScreenState* state = nullptr;
    qint64 swaps = 0;

    // printLabels: the printed labels are loaded first, as the program's start-up does, so the
    // chrome shows the printed names a user sees (the search pill's line among them).
    explicit Reader(bool warmNeighbours, bool printLabels = false)
    {
        ReaderGallery::ensureServices();
        if (printLabels) {
            const QFuture<void> labels = MushafPrintLabels::ensureLoaded();
            waitFor([&] { return labels.isFinished(); });
        }
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Reader/qml/ReaderGalleryWindow.qml")));
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        if (!window)
            return;
        window->resize(800, 1000);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++swaps; });
        waitFor([this] {
            QList<MushafReaderScreenState*> states;
            QList<QObject*> all = window->findChildren<QObject*>();
            for (QObject* o : all)
                if (auto* s = qobject_cast<MushafReaderScreenState*>(o))
                    state = s;
            return state && state->controller();
        });
        if (state)
            state->setWarmNeighbours(warmNeighbours);
        spin(500);
    }
    QuranController* controller() const { return state ? state->controller() : nullptr; }

    // The page view showing the page, once it is in the window.
    LibyanMushafVectorPage* pageView(int page) const
    {
        QList<LibyanMushafVectorPage*> views;
        bench::collectItems(window->contentItem(), views);
        for (auto* v : views)
            if (v->asset() == mushafPageSvgAsset(page) && v->isVisible())
                return v;
        return nullptr;
    }
    bool drawn(int page) const
    {
        auto* v = pageView(page);
        return v && v->drawState() != LibyanMushafVectorPage::DrawState::Paper;
    }
    void key(int key)
    {
        bench::pressKey(window, key);
    }
    // Opens the page and waits until it is on screen.
    void open(int page)
    {
        controller()->navigateToPage(page);
        waitFor([&] { return controller()->currentPage() == page; });
        QElapsedTimer since;
        since.start();
        untilShown(page, since);
    }
    // Runs until the first swapped frame that shows the page's picture; the seconds since.
    double untilShown(int page, const QElapsedTimer& since)
    {
        return bench::secondsUntilFrameShows(window, since, [&] { return drawn(page); });
    }
    // A turn by the Left key to `next`: adds the key's own handling (it returns once the reader
    // has taken the turn) to `keyHandlingMs` and answers the seconds until the first frame that
    // shows `next`, whose polish and sync follow the new page.
    double timedTurnTo(int next, double& keyHandlingMs)
    {
        QElapsedTimer since;
        since.start();
        key(Qt::Key_Left);
        keyHandlingMs += double(since.nsecsElapsed()) / 1e6;
        return untilShown(next, since);
    }
};

inline bool ready(benchmark::State& state, Reader& reader)
{
    if (!bench::requireSamplePages(state, AssetBundle::exists(mushafPageSvgAsset(3))))
        return false;
    if (!reader.controller()) {
        state.SkipWithError("the reader screen did not start");
        return false;
    }
    return true;
}

// The times between swapped frames of a window while it is recorded, and a frame asked for
// and waited on. A window whose scene did not change swaps nothing for a frame asked for: its
// update cycle (animations, polish, sync) runs and ends with nothing to draw. The time from the
// last swap to the end of such a cycle is an idle gap, not a frame: the clock starts again when
// the idle cycle has returned, so the next frame counts from there (a key handled in between
// counts in it), and the gaps are only counted (idle_gaps, once per stretch at rest). The trace
// sees a cycle start (`afterAnimating`) and, offscreen with Qt Quick's basic loop, its swap
// within the same pass of the event loop: a cycle begun since the request and the event loop
// back without a swap is an idle one. Without this a frame waited on from a window at rest
// lasted until the next change elsewhere (a picture arriving for a neighbour, a timer): the
// spread turns' p99 of 251-268 ms was such gaps (two cycles between the swaps, one of them
// idle), and before that the whole 2 s wait showed as a p99 of about 2000 ms.
struct FrameTrace
{
    Reader& reader;
    std::vector<double> frameMs;
    int idleGaps = 0;
    QElapsedTimer sinceFrame;
    qint64 cycles = 0;
    bool atRest = false;
    QList<QMetaObject::Connection> connections;

    explicit FrameTrace(Reader& r)
        : reader(r)
    {
        connections << QObject::connect(r.window, &QQuickWindow::frameSwapped, r.window, [this] {
            if (sinceFrame.isValid())
                frameMs.push_back(double(sinceFrame.nsecsElapsed()) / 1e6);
            sinceFrame.restart();
            atRest = false;
        });
        connections << QObject::connect(r.window, &QQuickWindow::afterAnimating, r.window, [this] { ++cycles; });
    }
    ~FrameTrace()
    {
        for (const auto& c : std::as_const(connections))
            QObject::disconnect(c);
    }

    void reset()
    {
        frameMs.clear();
        idleGaps = 0;
        atRest = false;
        sinceFrame.invalidate();
    }
    void frame()
    {
        const qint64 target = reader.swaps + 1;
        const qint64 cycle = cycles;
        reader.window->requestUpdate();
        QElapsedTimer waited;
        waited.start();
        while (reader.swaps < target) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (reader.swaps >= target)
                return;
            if (cycles > cycle || waited.elapsed() >= 2000) {
                // The cycle asked for had nothing to draw: at rest since the last swap.
                if (!atRest)
                    ++idleGaps;
                atRest = true;
                sinceFrame.restart();
                return;
            }
        }
    }
    // Frames asked for for ms milliseconds.
    void framesFor(qint64 ms)
    {
        QElapsedTimer pace;
        pace.start();
        while (pace.elapsed() < ms)
            frame();
    }
    // The iteration's time is the median frame; the counters carry the frames, median, p99
    // and the longest frame (a stall that happens once a move hides in the p99 of a long trace).
    void report(benchmark::State& state) const
    {
        const auto [median, p99] = medianAndP99();
        state.SetIterationTime(median / 1000);
        state.counters["frames"] = double(frameMs.size());
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["longest_ms"] = frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
        state.counters["idle_gaps"] = idleGaps;
    }
    // The median and the 99th percentile frame time, in ms.
    std::pair<double, double> medianAndP99() const
    {
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return {0, 0};
        return {sorted[sorted.size() / 2], sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]};
    }
};

// The leaf states under the window's items (the pager's delegates have no object parent).
inline QList<MushafPageLeafState*> leafStates(QQuickWindow* window)
{
    QList<QQuickItem*> items;
    bench::collectItems(window->contentItem(), items);
    QList<MushafPageLeafState*> out;
    for (QQuickItem* item : items)
        out << item->findChildren<MushafPageLeafState*>(Qt::FindDirectChildrenOnly);
    return out;
}

} // namespace sq::bench::turns
