// Frame traces of the reader: the ticker's scrub, leaf turns with the bars hidden and shown,
// the bars' fades, zoom glides, the continuous auto-scroll, and the spreads (turns, the
// overview, the full-page frame's springs, the warm key to the next spread).

#include "bench/quran_reader/reader_turn_benchmarks.h"
#include "bench/quran_reader/reader_turn_fixture.h"
#include "bench/quran_reader/turn_decodes.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/chrome/reader_auto_scroll.h"
#include "features/quran/chrome/ticker/mushaf_page_ticker_model.h"
#include "features/quran/chrome/ticker/ticker_ruler.h"
#include "features/quran/page_view/mushaf_zoom_viewer.h"
#include "features/quran/page_view/sdq_full_page_frame.h"
#include "features/quran/reader/reader_auto_scroll.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

namespace sq::bench::turns {

namespace {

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

} // namespace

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

void BM_GlideToFitTrace(benchmark::State& state) { zoomGlideTrace(state, false); }
void BM_ZoomStepGlideTrace(benchmark::State& state) { zoomGlideTrace(state, true); }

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
        state.SetIterationTime(reader.timedTurnTo(next, keyHandlingMs));
        decodes.shown();
    }
    state.counters["key_handling_ms"] = benchmark::Counter(keyHandlingMs, benchmark::Counter::kAvgIterations);
    // Page decodes waiting for an idle moment when the key came, and decodes the turn ran on
    // the UI thread (from the key to the first frame); both 0 when the rest decoded the leaf ahead.
    decodes.report(state);
}

void BM_FullPageSpreadBodiesTrace(benchmark::State& state) { fullPageSpreadTrace(state, false); }
void BM_FullPageSpreadFramedTrace(benchmark::State& state) { fullPageSpreadTrace(state, true); }

} // namespace sq::bench::turns
