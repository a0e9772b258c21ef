// The reader's selections and their trays: the room's spring under a docked tray, the
// selection to its tray's first frame, and the landscape scroll's side fits and scrolling.

#include "bench/quran_reader/reader_turn_benchmarks.h"
#include "bench/quran_reader/reader_turn_fixture.h"
#include "bench/support/resident_size.h"

namespace sq::bench::turns {

namespace {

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

} // namespace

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

} // namespace sq::bench::turns
