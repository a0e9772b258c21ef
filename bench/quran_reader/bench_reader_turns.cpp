// The reader on screen: the time from a leaf-turn key press to the first frame that shows
// the next page, warm (its neighbours precached, as in reading) and cold (the next page's
// picture never asked for before the key: neighbour warm-up off, so it is not precached and is
// compiled, decoded and drawn after the key; its leaf, built beside the view while the reader
// rested, holds no picture until then; `compiled_before` counts the turns whose
// page was compiled anyway; `key_handling_ms` is the part spent in the key's own handling, before
// any frame), and in reading order after a rest (the next page never seen, the one before it
// opened afresh and rested on: its leaf and pictures are what the rest made), beside the warm turn, and the frame time while a mouse drags the pager (frames timed from the
// window's update request to the swapped frame, a 12 px move before each, the drag already
// past its threshold), the anchor of both
// turns: one frame of the same window, its pages already drawn. Beside it, with the
// drag frame as its anchor, traces of a zoomed page gliding back to fit and of the zoom
// steps' glides, and a trace of a scripted scrub of the page ticker in the reader's
// bottom bar (open, 4 s of drag across the book, a fling, the landing): the median and 99th
// percentile frame times and the ruler's paint time per frame. And a trace of 20 leaf turns
// with the bars hidden, so each new leaf builds and shows its page chrome (chips, bookmark,
// printed foot), beside the same 20 turns with the bars shown (the chrome built but not drawn)
// as its anchor: the median and 99th percentile frame times of each. And a trace of 10 fades
// of the bars out and back in over a page, beside the drag frame as its anchor. And, in a
// 500 × 900 window, a trace of 10 selections of a page's last ayah, whose docked tray's room
// springs the page up (and back on the dismissal), beside the drag frame as its anchor.
// And in a 1000 × 560 window (the landscape scroll of a single page), a trace of 10 side fits (an ayah
// selected with its tray, the page springing beside it, then closed) and a trace of scrolling
// the page 12 px a frame, each beside the drag frame as its anchor. And in a 500 × 900 window, a
// trace of the continuous scroll auto-scrolling at level 12 over 20 pages, beside the drag frame
// as its anchor. And in a 1600 × 1000 window
// (two-page spreads), a trace of 10 openings and closings of the overview (the stage shrinking
// to its cards with the neighbours built beside it, and back), and a trace of 10 springs of the
// full-page frame from the leaves' bodies to the whole printed pages and back (t 0 → 1 → 0)
// with the bodies alone (no frame art), each beside 20 leaf turns of the same spreads as its
// anchor; and the same springs with the frame art drawn under the bodies, beside the
// bodies-alone trace; and the warm key to the next spread's first frame, beside the spread
// turns' median frame. And the memory curve: the program's resident size on page 1 (its
// anchor), every 50 pages while the keys turn through all 602 one after another, after a rest,
// and after the memory-pressure notice has trimmed the caches.
//   build/bench/quran_reader/bench_reader_turns [--benchmark_filter=...]
// Pages come from SQ_ASSET_DIR, else SQ_SAMPLE_ASSET_DIR, else the build's sample assets.
// Offscreen with Qt Quick's software renderer unless the environment says otherwise; the
// allocator set as the program sets it (two arenas, large blocks mapped apart).

#include "bench/support/quick_items.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/resident_size.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "core/async/allocator_arenas.h"
#include "features/quran/chrome/ticker/mushaf_page_ticker_model.h"
#include "features/quran/chrome/ticker/ticker_ruler.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/page_view/libyan_mushaf_vector_page.h"
#include "features/quran/page_view/sdq_full_page_frame.h"
#include "features/quran/page_view/mushaf_zoom_viewer.h"
#include "features/quran/reader/mushaf_page_leaf_state.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_auto_scroll.h"
#include "features/quran/chrome/reader_auto_scroll.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "bench/quran_reader/turn_decodes.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"
#include "features/quran/page_view/mushaf_page_raster.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using namespace sq;

namespace {

using bench::residentMegabytes;
using bench::spin;
using bench::waitFor;

struct Reader
{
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
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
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
};

bool ready(benchmark::State& state, Reader& reader)
{
    if (!bench::requireSamplePages(state, AssetBundle::exists(mushafPageSvgAsset(3))))
        return false;
    if (!reader.controller()) {
        state.SkipWithError("the reader screen did not start");
        return false;
    }
    return true;
}

void keyToNextPage(benchmark::State& state, bool warm)
{
    Reader reader(warm, true);
    if (!ready(state, reader))
        return;
    // Far from the pages seen before, so a cold page is compiled afresh.
    reader.open(warm ? 100 : 300);
    int compiledBefore = 0;
    double keyHandlingMs = 0;
    bench::TurnDecodes decodes;
    for (auto _ : state) {
        // Reading pace: the neighbours have time to warm (or, cold, nothing is warmed).
        spin(warm ? 1200 : 150);
        const int next = reader.controller()->currentPage() + 1;
        if (LibyanMushafSvg::stats().compiledPaths.contains(mushafPageSvgAsset(next)))
            ++compiledBefore;
        decodes.key();
        QElapsedTimer since;
        since.start();
        reader.key(Qt::Key_Left);
        // Where the time goes: the key's own handling (it returns once the reader has taken
        // the turn), then the first frame, whose polish and sync follow the new page.
        keyHandlingMs += double(since.nsecsElapsed()) / 1e6;
        state.SetIterationTime(reader.untilShown(next, since));
        decodes.shown();
    }
    // Turns whose next page was compiled before the key (all when warm, none when cold).
    state.counters["compiled_before"] = compiledBefore;
    state.counters["key_handling_ms"] = benchmark::Counter(keyHandlingMs, benchmark::Counter::kAvgIterations);
    // As the spread's turn reports them: decodes waiting for an idle moment when the key came,
    // and decodes run on the UI thread from the key to the first frame.
    decodes.report(state);
}

void BM_KeyToNextPageWarm(benchmark::State& state) { keyToNextPage(state, true); }
void BM_KeyToNextPageCold(benchmark::State& state) { keyToNextPage(state, false); }

// Key to the next page's first frame in reading order, the next page never seen before: each
// turn starts from a page opened afresh (eight pages past the last one, so no picture of the
// turn before is near), left to rest for 1.2 s, as a reader reads it. What the page comes to
// have is what the rest made: its leaf built ahead and the pages around it warmed once the
// reader rested. Beside the warm turn. `seen_before` counts the turns whose page was compiled
// before its previous page was opened (none).
void BM_KeyToNextPageInOrderAfterIdle(benchmark::State& state)
{
    Reader reader(true, true);
    if (!ready(state, reader))
        return;
    int from = 400;
    int seenBefore = 0;
    double keyHandlingMs = 0;
    for (auto _ : state) {
        const int next = from + 1;
        if (LibyanMushafSvg::stats().compiledPaths.contains(mushafPageSvgAsset(next)))
            ++seenBefore;
        reader.open(from);
        spin(1200);
        QElapsedTimer since;
        since.start();
        reader.key(Qt::Key_Left);
        keyHandlingMs += double(since.nsecsElapsed()) / 1e6;
        state.SetIterationTime(reader.untilShown(next, since));
        from += 8;
    }
    state.counters["seen_before"] = seenBefore;
    state.counters["key_handling_ms"] = benchmark::Counter(keyHandlingMs, benchmark::Counter::kAvgIterations);
}

void BM_DragFrame(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.open(200);
    spin(1200);
    QQuickWindow* w = reader.window;
    const QPointF start(200, 500);
    QPointF at = start;
    auto mouse = [w](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    int frames = 0;
    double step = 12;
    // Past the drag threshold first, untimed: a move below it draws nothing, and its wait for
    // a frame that never comes would count as a frame of two seconds.
    for (int i = 0; i < 4; ++i) {
        at.rx() += step;
        mouse(QEvent::MouseMove, at, Qt::LeftButton);
        const qint64 target = reader.swaps + 1;
        w->requestUpdate();
        waitFor([&] { return reader.swaps >= target; }, 2000);
    }
    for (auto _ : state) {
        at.rx() += step;
        if (at.x() > 760 || at.x() < 40)
            step = -step;
        mouse(QEvent::MouseMove, at, Qt::LeftButton);
        QElapsedTimer since;
        since.start();
        const qint64 target = reader.swaps + 1;
        w->requestUpdate();
        if (waitFor([&] { return reader.swaps >= target; }, 2000))
            ++frames;
        state.SetIterationTime(double(since.nsecsElapsed()) / 1e9);
    }
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    // Moves that swapped a frame (all of them, once the drag runs).
    state.counters["frames"] = frames;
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

// Frame times of the window from one swapped frame to the next while the scrub runs; each
// frame is asked for after the ticker's step, so a still window cannot stall the trace.
void BM_TickerScrubTrace(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.open(200);
    spin(1200);
    auto* ticker = reader.window->findChild<MushafPageTickerModel*>();
    if (!ticker) {
        state.SkipWithError("no page ticker in the reader");
        return;
    }
    FrameTrace trace(reader);
    const auto frame = [&] { trace.frame(); };
    for (auto _ : state) {
        trace.reset();
        TickerRuler::resetPaintStats();
        ticker->pointerDown();
        ticker->dragStart();
        QElapsedTimer script;
        script.start();
        double sent = 0;
        // 4 s across the book and back: 300 pages out, then back to the start.
        while (script.elapsed() < 4000) {
            const double t = double(script.elapsed()) / 4000;
            const double wanted = 18 + 300 * 14 * (t < 0.5 ? 2 * t : 2 - 2 * t);
            ticker->dragUpdate(wanted - sent);
            sent = wanted;
            frame();
        }
        ticker->pointerUp();
        ticker->dragEnd(40 * 14);
        QElapsedTimer landing;
        landing.start();
        while ((ticker->settling() || ticker->positionAnimating()) && landing.elapsed() < 3000)
            frame();
        for (int i = 0; i < 10; ++i)
            frame();
        const auto [median, p99] = trace.medianAndP99();
        const double frames = double(trace.frameMs.size());
        const TickerRuler::PaintStats paints = TickerRuler::paintStats();
        state.SetIterationTime(median / 1000);
        state.counters["frames"] = frames;
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["ruler_paints"] = double(paints.paints);
        state.counters["ruler_paint_us_per_frame"] = frames == 0 ? 0 : double(paints.nanos) / 1e3 / frames;
    }
}

// Frame times from one swapped frame to the next over 20 leaf turns, a turn every 250 ms with
// frames asked for in between; the bars hidden (each leaf's chrome on screen) or shown; in the
// default window or a wider one (spreads).
void turnsTrace(benchmark::State& state, bool barsHidden, QSize window = QSize())
{
    Reader reader(true, true);
    if (!ready(state, reader))
        return;
    if (!window.isEmpty()) {
        reader.window->resize(window);
        spin(500);
    }
    reader.open(120);
    if (barsHidden)
        reader.state->hideControls();
    else
        reader.state->showControls();
    spin(1200);
    FrameTrace trace(reader);
    for (auto _ : state) {
        trace.reset();
        bench::TurnDecodes decodes;
        for (int turn = 0; turn < 20; ++turn) {
            decodes.key();
            reader.key(Qt::Key_Left);
            trace.framesFor(250);
            decodes.shown();
        }
        trace.report(state);
        state.counters["pages_turned"] = reader.controller()->currentPage() - 120;
        // Per turn: page decodes waiting for an idle moment when the key came, decodes run on
        // the UI thread and in the decode worker.
        decodes.report(state, true);
    }
}

void BM_TurnsTraceBarsHidden(benchmark::State& state) { turnsTrace(state, true); }
void BM_TurnsTraceBarsShown(benchmark::State& state) { turnsTrace(state, false); }
void BM_SpreadTurnsTrace(benchmark::State& state) { turnsTrace(state, false, QSize(1600, 1000)); }

// Frame times over 10 openings of the overview on a spread and its closings (each 400 ms), with
// frames asked for while it moves. A window at rest swaps no frame, so the time between the end
// of one move and the start of the next is not a frame.
void BM_OverviewOpenTrace(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.window->resize(1600, 1000);
    spin(500);
    reader.open(120);
    spin(1200);
    if (!reader.state->spreadMode() || !reader.state->overviewAvailable()) {
        state.SkipWithError("the window shows no spread with an overview");
        return;
    }
    FrameTrace trace(reader);
    int opened = 0;
    std::vector<double> firstFrames;
    for (auto _ : state) {
        trace.reset();
        const auto move = [&](bool open) {
            trace.sinceFrame.invalidate();
            // The opening's first frame: from the call to its swap.
            QElapsedTimer first;
            first.start();
            const QMetaObject::Connection c = QObject::connect(reader.window, &QQuickWindow::frameSwapped, reader.window, [&] {
                if (open && first.isValid())
                    firstFrames.push_back(double(first.nsecsElapsed()) / 1e6);
                first.invalidate();
            });
            reader.state->setOverview(open);
            QElapsedTimer moving;
            moving.start();
            while (reader.state->overview()->animating() && moving.elapsed() < 1000)
                trace.frame();
            QObject::disconnect(c);
        };
        for (int open = 0; open < 10; ++open) {
            move(true);
            if (reader.state->overview()->t() == 1)
                ++opened;
            move(false);
        }
        trace.report(state);
    }
    // The openings that had come to rest at t = 1, and their first frames (the call to the swap).
    state.counters["opened"] = opened;
    std::sort(firstFrames.begin(), firstFrames.end());
    state.counters["first_frame_median_ms"] = firstFrames.empty() ? 0 : firstFrames[firstFrames.size() / 2];
    state.counters["first_frame_longest_ms"] = firstFrames.empty() ? 0 : firstFrames.back();
}

// Frame times over 10 fades of the bars out and back in over a page (each 160 ms, with the
// bars sliding and the page chrome shown at rest hidden), frames asked for for 400 ms after
// each toggle.
void BM_BarsFadeTrace(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.open(120);
    reader.state->showControls();
    spin(1200);
    FrameTrace trace(reader);
    for (auto _ : state) {
        trace.reset();
        for (int fade = 0; fade < 20; ++fade) {
            reader.state->toggleControls();
            trace.framesFor(400);
        }
        trace.report(state);
    }
}

QList<MushafPageLeafState*> leafStates(QQuickWindow* window);

// Frame times while zooms glide: 10 glides back to fit of page 120 let go at zoom 2 (the leaf's
// zoom gestures, 300 ms), and 10 zoom steps' glides (1.25 about the centre, three in a row,
// then back to fit unrecorded), frames asked for for 400 ms after each.
void zoomGlideTrace(benchmark::State& state, bool steps)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.open(120);
    spin(1500);
    // The pager's delegates have no object parent: the leaves are found under the items.
    MushafPageLeafState* leaf = nullptr;
    for (auto* candidate : leafStates(reader.window))
        if (candidate->page() == 120 && candidate->dataLoaded())
            leaf = candidate;
    auto* zoom = leaf ? qobject_cast<MushafTransformationController*>(leaf->zoom()) : nullptr;
    if (!zoom || zoom->viewport().isEmpty()) {
        state.SkipWithError("page 120 has no zoomed leaf");
        return;
    }
    FrameTrace trace(reader);
    for (auto _ : state) {
        std::vector<double> gliding;
        for (int glide = 0; glide < 10; ++glide) {
            if (!steps) {
                const QSizeF v = zoom->viewport();
                zoom->setValue(MushafZoomViewer::zoomedMatrix({}, {v.width() / 2, v.height() / 2}, v, 2));
                trace.framesFor(300); // the raster settles at 2
            } else if (glide % 3 == 0) {
                reader.state->zoomReset();
                trace.framesFor(400);
            }
            trace.reset();
            if (steps)
                reader.state->zoomStep(MushafReaderScreenState::kZoomInStep);
            else
                leaf->zoomGestures()->glideToFit();
            trace.framesFor(400);
            gliding.insert(gliding.end(), trace.frameMs.begin(), trace.frameMs.end());
        }
        trace.frameMs = gliding;
        trace.report(state);
    }
}

void BM_GlideToFitTrace(benchmark::State& state) { zoomGlideTrace(state, false); }
void BM_ZoomStepGlideTrace(benchmark::State& state) { zoomGlideTrace(state, true); }

// Frame times while the room's spring moves the page: 10 selections of the last ayah of page
// 120 in a 500 × 900 window (the tray docks, the page springs up), each dismissed again, with
// frames asked for for 600 ms after each.
void BM_RoomSpringTrace(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.window->resize(500, 900);
    reader.open(120);
    spin(1500);
    QList<QQuickItem*> items;
    bench::collectItems(reader.window->contentItem(), items);
    MushafPageLeafState* leaf = nullptr;
    for (QQuickItem* item : std::as_const(items)) {
        for (auto* candidate : item->findChildren<MushafPageLeafState*>(Qt::FindDirectChildrenOnly)) {
            if (candidate->page() == 120 && candidate->dataLoaded() && !candidate->regions().isEmpty())
                leaf = candidate;
        }
    }
    if (!leaf) {
        state.SkipWithError("page 120 has no leaf with its regions");
        return;
    }
    const LibyanAyahRegion low = leaf->regions().last();
    FrameTrace trace(reader);
    int shifted = 0;
    for (auto _ : state) {
        trace.reset();
        for (int select = 0; select < 10; ++select) {
            leaf->selection()->selectAyahByKey(low);
            trace.framesFor(600);
            if (leaf->room()->shift() > 0)
                ++shifted;
            leaf->selection()->dismiss();
            trace.framesFor(600);
        }
        trace.report(state);
    }
    // The selections whose page had moved up.
    state.counters["shifted"] = shifted;
}

// The leaf states under the window's items (the pager's delegates have no object parent).
QList<MushafPageLeafState*> leafStates(QQuickWindow* window)
{
    QList<QQuickItem*> items;
    bench::collectItems(window->contentItem(), items);
    QList<MushafPageLeafState*> out;
    for (QQuickItem* item : items)
        out << item->findChildren<MushafPageLeafState*>(Qt::FindDirectChildrenOnly);
    return out;
}

// From an ayah's selection on page 120 (800 × 1000, one page) to the first swapped frame that
// shows its tray (springing in, its presence above nothing), 20 selections of ayahs across the
// page at reading pace: each tray dismissed, gone, and the page left to rest 1.2 s before the
// next. `select_ms` is the selection's own call (a tray made in it counts there and in the
// frame). The clock stops at the swap; whether the tray shows is read after it. `rss_rest_MB`:
// the resident size at rest before the first selection; `made_ahead`: the selections whose
// tray was the one the page kept made ahead (the others built theirs).
void BM_SelectToTrayFrame(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.open(120);
    spin(1500);
    MushafPageLeafState* leaf = nullptr;
    for (auto* candidate : leafStates(reader.window))
        if (candidate->page() == 120 && candidate->dataLoaded() && !candidate->regions().isEmpty())
            leaf = candidate;
    if (!leaf || !leaf->view()) {
        state.SkipWithError("page 120 has no leaf with its regions");
        return;
    }
    // The tray on screen ("ayahTray"), or the one the page keeps made ahead ("keptAyahTray").
    const auto named = [&](QLatin1String name) -> QQuickItem* {
        QList<QQuickItem*> items;
        bench::collectItems(leaf->view(), items);
        for (QQuickItem* item : std::as_const(items))
            if (item->objectName() == name)
                return item;
        return nullptr;
    };
    const auto tray = [&] { return named(QLatin1String("ayahTray")); };
    spin(1200);
    state.counters["rss_rest_MB"] = residentMegabytes();
    const QList<LibyanAyahRegion> regions = leaf->regions();
    int selection = 0;
    double selectMs = 0;
    int missed = 0;
    int madeAhead = 0;
    for (auto _ : state) {
        spin(1200);
        QQuickItem* kept = named(QLatin1String("keptAyahTray"));
        QElapsedTimer since;
        since.start();
        double shownAt = -1;
        const QMetaObject::Connection c = QObject::connect(reader.window, &QQuickWindow::frameSwapped, reader.window, [&] {
            const double at = double(since.nsecsElapsed()) / 1e9;
            QQuickItem* t = shownAt < 0 ? tray() : nullptr;
            if (t && t->property("presence").toDouble() > 0)
                shownAt = at;
        });
        leaf->selection()->selectAyahByKey(regions.at((selection++ * 5) % regions.size()));
        selectMs += double(since.nsecsElapsed()) / 1e6;
        reader.window->requestUpdate();
        if (!waitFor([&] { return shownAt >= 0; }, 5000))
            ++missed;
        QObject::disconnect(c);
        state.SetIterationTime(shownAt >= 0 ? shownAt : double(since.nsecsElapsed()) / 1e9);
        if (kept && kept == tray())
            ++madeAhead;
        leaf->selection()->dismiss();
        waitFor([&] { return tray() == nullptr; }, 5000);
    }
    state.counters["select_ms"] = benchmark::Counter(selectMs, benchmark::Counter::kAvgIterations);
    state.counters["missed"] = missed;
    state.counters["made_ahead"] = madeAhead;
}

// The current page's leaf in the landscape scroll, once it has its regions and layout.
MushafPageLeafState* landscapeLeaf(Reader& reader)
{
    MushafPageLeafState* found = nullptr;
    waitFor([&] {
        const int page = reader.controller()->currentPage();
        for (auto* leaf : leafStates(reader.window))
            if (leaf->page() == page && leaf->landscape()->active() && leaf->regionCount() > 0)
                found = leaf;
        return found != nullptr;
    });
    return found;
}

Reader* landscapeReader(benchmark::State& state, Reader& reader)
{
    if (!ready(state, reader))
        return nullptr;
    reader.window->resize(1000, 560);
    spin(500);
    reader.open(150);
    reader.state->hideControls();
    spin(1200);
    return &reader;
}

// Frame times over 10 side fits: an ayah selected with its tray (the page narrows and moves
// right of the tray column on its spring, the header fades), 900 ms of frames, then closed
// and 900 ms more.
void BM_LandscapeSideFitTrace(benchmark::State& state)
{
    Reader reader(true);
    if (!landscapeReader(state, reader))
        return;
    MushafPageLeafState* leaf = landscapeLeaf(reader);
    if (!leaf) {
        state.SkipWithError("no landscape leaf");
        return;
    }
    FrameTrace trace(reader);
    int fitted = 0;
    for (auto _ : state) {
        trace.reset();
        for (int fit = 0; fit < 10; ++fit) {
            const LibyanAyahRegion region = leaf->regions().at((fit * 7) % leaf->regions().size());
            leaf->selection()->selectAyahByKey(region);
            trace.framesFor(900);
            if (leaf->landscape()->sideFit() == 1)
                ++fitted;
            leaf->selection()->dismiss();
            trace.framesFor(900);
        }
        trace.report(state);
    }
    state.counters["fitted"] = fitted;
}

// Frame times while the landscape page scrolls 12 px a frame down to its end and back.
void BM_LandscapeScrollTrace(benchmark::State& state)
{
    Reader reader(true);
    if (!landscapeReader(state, reader))
        return;
    MushafPageLeafState* leaf = landscapeLeaf(reader);
    QQuickItem* view = nullptr;
    if (leaf && leaf->view())
        for (auto* item : leaf->view()->findChildren<QQuickItem*>())
            if (item->objectName() == QLatin1String("landscapeScroll"))
                view = item;
    if (!view) {
        state.SkipWithError("no landscape scroll");
        return;
    }
    FrameTrace trace(reader);
    for (auto _ : state) {
        trace.reset();
        const double end = view->property("contentHeight").toDouble() - view->height();
        double y = 0;
        double step = 12;
        for (int frame = 0; frame < 300; ++frame) {
            y += step;
            if (y > end || y < 0) {
                step = -step;
                y = std::clamp(y, 0.0, end);
            }
            view->setProperty("contentY", y);
            trace.frame();
        }
        trace.report(state);
    }
}

// The continuous scroll at 500 × 900 (slots of about 740 px), auto-scrolling at level 12 from
// page 300 until 20 pages have gone by: each frame the auto-scroll takes its longest step
// (0.12 s of 96 px/s), so the column moves, the slots are built and the current page follows
// as in a run, only faster. The trace's median and 99th percentile frame times.
void BM_AutoScrollTrace(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    SettingsController* settings = ServiceRegistry::global().tryFind<SettingsController>();
    if (!settings) {
        state.SkipWithError("no settings");
        return;
    }
    reader.window->resize(500, 900);
    settings->setReaderSinglePage(true);
    waitFor([&] { return reader.state->continuousMode() && reader.state->scrollControllerIfAny(); }, 3000);
    spin(500);
    reader.open(300);
    reader.state->hideControls();
    ReaderAutoScroll* autoScroll = reader.state->autoScroll();
    autoScroll->changeLevel(kReaderAutoScrollMaxLevel - autoScroll->level());
    spin(1500);
    FrameTrace trace(reader);
    for (auto _ : state) {
        trace.reset();
        const int from = reader.controller()->currentPage();
        int frames = 0;
        while (reader.controller()->currentPage() < from + 20 && frames < 5000) {
            autoScroll->advance(ReaderAutoScroll::kMaxStepSeconds);
            trace.frame();
            ++frames;
        }
        trace.report(state);
        state.counters["pages"] = reader.controller()->currentPage() - from;
    }
    settings->setReaderSinglePage(false);
}

// The reader as a two-page spread at 1600 × 1000 (the spread turns' window), the bars shown, on
// the spread of page 121.
Reader* spreadReader(benchmark::State& state, Reader& reader)
{
    if (!ready(state, reader))
        return nullptr;
    reader.window->resize(1600, 1000);
    spin(500);
    reader.open(121);
    reader.state->showControls();
    spin(1500);
    if (!reader.state->spreadMode()) {
        state.SkipWithError("no spread at 1600 x 1000");
        return nullptr;
    }
    return &reader;
}

// Frame times while the full-page frame springs both leaves of the spread to the whole
// printed pages and back: 10 times t 0 → 1 and 1 → 0, frames asked for while each spring runs;
// with the frame art drawn, or the bodies alone (no composition answers a picture).
void fullPageSpreadTrace(benchmark::State& state, bool framed)
{
    if (!framed) {
        SdqFullPageFrame::setComposer([](int, const SdqFrameInks&, const SdqFrameLayout&) {
            return QtFuture::makeReadyFuture(SdqFramePicture());
        });
    }
    Reader reader(true);
    if (!spreadReader(state, reader))
        return;
    SdqFullPageController* frame = reader.state->fullPage();
    if (!frame) {
        state.SkipWithError("no full-page controller");
        return;
    }
    FrameTrace trace(reader);
    int reached = 0;
    for (auto _ : state) {
        trace.reset();
        for (int round = 0; round < 10; ++round) {
            // Frames while the spring runs (a window at rest swaps no frame).
            const auto spring = [&](bool full) {
                frame->animateTo(full);
                QElapsedTimer running;
                running.start();
                while (frame->animating() && running.elapsed() < 1500)
                    trace.frame();
            };
            spring(true);
            if (frame->value() == 1)
                ++reached;
            spring(false);
        }
        trace.report(state);
    }
    // The springs that came to rest at the full page (within 1.5 s).
    state.counters["reached_full"] = reached;
    SdqFullPageFrame::setComposer({});
}

// Key to the next leaf's first frame in the spread, warm, at reading pace: the leaf after it is
// built (or its delegate made over for it) while the reader reads; `key_handling_ms` as above.
void BM_KeyToNextSpreadWarm(benchmark::State& state)
{
    Reader reader(true, true);
    if (!spreadReader(state, reader))
        return;
    double keyHandlingMs = 0;
    bench::TurnDecodes decodes;
    for (auto _ : state) {
        spin(1200);
        // The next leaf's first page (a spread shows the odd page as the current one).
        const int next = reader.controller()->currentPage() + 2;
        decodes.key();
        QElapsedTimer since;
        since.start();
        reader.key(Qt::Key_Left);
        keyHandlingMs += double(since.nsecsElapsed()) / 1e6;
        state.SetIterationTime(reader.untilShown(next, since));
        decodes.shown();
    }
    state.counters["key_handling_ms"] = benchmark::Counter(keyHandlingMs, benchmark::Counter::kAvgIterations);
    // Page decodes waiting for an idle moment when the key came, and decodes the turn ran on
    // the UI thread (from the key to the first frame); both 0 when the rest decoded the leaf ahead.
    decodes.report(state);
}

void BM_FullPageSpreadBodiesTrace(benchmark::State& state) { fullPageSpreadTrace(state, false); }
void BM_FullPageSpreadFramedTrace(benchmark::State& state) { fullPageSpreadTrace(state, true); }

// Turns through every page from 1 to 602 by key, each shown before the next key, and reads the
// resident size on the way, after a rest of 1.5 s (`rss_end_MB`, the page cache's quiet trim has
// run by then) and after the memory-pressure notice.
void BM_MemoryCurve(benchmark::State& state)
{
    Reader reader(true);
    if (!ready(state, reader))
        return;
    reader.open(1);
    spin(1500);
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        state.counters["rss_p1_MB"] = residentMegabytes();
        double peak = 0;
        while (reader.controller()->currentPage() < 602) {
            const int next = reader.controller()->currentPage() + 1;
            QElapsedTimer since;
            since.start();
            reader.key(Qt::Key_Left);
            reader.untilShown(next, since);
            const double rss = residentMegabytes();
            peak = std::max(peak, rss);
            if (next % 50 == 0 || next == 602)
                state.counters[QStringLiteral("rss_p%1_MB").arg(next, 3, 10, QLatin1Char('0')).toStdString()] = rss;
        }
        spin(1500);
        state.counters["rss_end_MB"] = residentMegabytes();
        state.counters["rss_peak_MB"] = peak;
        const LibyanMushafSvg::Stats held = LibyanMushafSvg::stats();
        state.counters["pictures_at_end"] = held.residentKeys.size();
        state.counters["streams_MB_at_end"] = double(held.compiledBytes) / (1024 * 1024);
        state.counters["snapshot_MB_at_end"] = double(mushafRasterBudgetStats().bytes) / (1024 * 1024);
        MushafMemoryPressure::instance()->simulate();
        spin(1000);
        state.counters["rss_trimmed_MB"] = residentMegabytes();
        state.counters["pictures_after_trim"] = LibyanMushafSvg::stats().residentKeys.size();
        state.counters["snapshot_MB_after_trim"] = double(mushafRasterBudgetStats().bytes) / (1024 * 1024);
        state.SetIterationTime(double(run.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_KeyToNextPageWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyToNextPageCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyToNextPageInOrderAfterIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
// The real time is the trace's median frame time.
BENCHMARK(BM_TickerScrubTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_TurnsTraceBarsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TurnsTraceBarsHidden)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_BarsFadeTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GlideToFitTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ZoomStepGlideTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_RoomSpringTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelectToTrayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LandscapeSideFitTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LandscapeScrollTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AutoScrollTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the trace's median frame time.
BENCHMARK(BM_SpreadTurnsTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OverviewOpenTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_KeyToNextSpreadWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FullPageSpreadBodiesTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullPageSpreadFramedTrace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// The real time is the whole turn through the book.
BENCHMARK(BM_MemoryCurve)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    sq::limitAllocatorArenas(2);
    sq::fixAllocatorMmapThreshold(sq::kAllocatorMmapThreshold);
    sq::bench::prepareQuickBenchEnvironment(SQ_DEFAULT_ASSET_DIR);
    QGuiApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_KeyToNextPageWarm/iterations:20/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_KeyToNextPageCold/iterations:20/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_KeyToNextPageInOrderAfterIdle/iterations:20/manual_time",
                        "BM_KeyToNextPageWarm/iterations:20/manual_time");
    reporter.printRatio("BM_KeyToNextSpreadWarm/iterations:20/manual_time",
                        "BM_SpreadTurnsTrace/iterations:1/manual_time");
    reporter.printRatio("BM_TickerScrubTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_TurnsTraceBarsHidden/iterations:1/manual_time",
                        "BM_TurnsTraceBarsShown/iterations:1/manual_time");
    reporter.printRatio("BM_BarsFadeTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_GlideToFitTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_ZoomStepGlideTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_RoomSpringTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_SelectToTrayFrame/iterations:20/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_LandscapeSideFitTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_LandscapeScrollTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_AutoScrollTrace/iterations:1/manual_time", "BM_DragFrame/iterations:200/manual_time");
    reporter.printRatio("BM_OverviewOpenTrace/iterations:1/manual_time", "BM_SpreadTurnsTrace/iterations:1/manual_time");
    reporter.printRatio("BM_FullPageSpreadBodiesTrace/iterations:1/manual_time",
                        "BM_SpreadTurnsTrace/iterations:1/manual_time");
    reporter.printRatio("BM_FullPageSpreadFramedTrace/iterations:1/manual_time",
                        "BM_FullPageSpreadBodiesTrace/iterations:1/manual_time");
    benchmark::Shutdown();
    return 0;
}
