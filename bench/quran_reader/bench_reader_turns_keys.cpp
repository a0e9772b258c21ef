// The reader's turns by key from one page to the next: warm, cold and in reading order after
// a rest; the drag frame, their anchor; and the memory curve through the whole book.

#include "bench/quran_reader/reader_turn_benchmarks.h"
#include "bench/quran_reader/reader_turn_fixture.h"
#include "bench/quran_reader/turn_decodes.h"
#include "bench/support/resident_size.h"
#include "features/quran/page_view/mushaf_page_raster.h"
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"

#include <QtGui/QMouseEvent>

namespace sq::bench::turns {

namespace {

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
        state.SetIterationTime(reader.timedTurnTo(next, keyHandlingMs));
        decodes.shown();
    }
    // Turns whose next page was compiled before the key (all when warm, none when cold).
    state.counters["compiled_before"] = compiledBefore;
    state.counters["key_handling_ms"] = benchmark::Counter(keyHandlingMs, benchmark::Counter::kAvgIterations);
    // As the spread's turn reports them: decodes waiting for an idle moment when the key came,
    // and decodes run on the UI thread from the key to the first frame.
    decodes.report(state);
}

} // namespace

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
        state.SetIterationTime(reader.timedTurnTo(next, keyHandlingMs));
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

// Turns through every page from 1 to 602 by key, each shown before the next key, and reads the
// resident size on the way, after a rest of 1.5 s (`rss_end_MB`, the page cache's quiet trim has
// run by then) and after the memory-pressure notice. What the process held before this reader
// was made is said beside it (`rss_before_reader_MB`, and the pictures the page cache kept,
// `pictures_before_reader`): in a whole run the readers of the benchmarks before it are gone, but
// the process caches they filled and the heap the allocator keeps are not.
void BM_MemoryCurve(benchmark::State& state)
{
    const double before = residentMegabytes();
    const int picturesBefore = int(LibyanMushafSvg::stats().residentKeys.size());
    Reader reader(true);
    state.counters["rss_before_reader_MB"] = before;
    state.counters["pictures_before_reader"] = picturesBefore;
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

} // namespace sq::bench::turns
