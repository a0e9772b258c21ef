// The reader on screen: the time from a leaf-turn key press to the first frame that shows
// the next page, warm (its neighbours precached, as in reading) and cold (the next page
// never asked for before: neighbour warm-up off, so it is neither precached nor built ahead
// and is compiled, decoded and drawn after the key; `compiled_before` counts the turns whose
// page was compiled anyway), and the frame time while a mouse drags the pager (frames timed from the
// window's update request to the swapped frame, a 12 px move before each).
//   build/bench/quran_reader/bench_reader_turns [--benchmark_filter=...]
// Pages come from SQ_ASSET_DIR, else SQ_SAMPLE_ASSET_DIR, else the build's sample assets.
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/page_view/libyan_mushaf_vector_page.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <functional>

using namespace sq;

namespace {

using bench::spin;
using bench::waitFor;

template <class T>
void collect(QQuickItem* item, QList<T*>& out)
{
    if (auto* t = qobject_cast<T*>(item))
        out.append(t);
    for (QQuickItem* child : item->childItems())
        collect(child, out);
}

struct Reader
{
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    MushafReaderScreenState* state = nullptr;
    qint64 swaps = 0;

    explicit Reader(bool warmNeighbours)
    {
        ReaderGallery::ensureServices();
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
        collect(window->contentItem(), views);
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
        double shownAt = -1;
        const auto check = [&] {
            if (shownAt < 0 && drawn(page))
                shownAt = double(since.nsecsElapsed()) / 1e9;
        };
        const QMetaObject::Connection c = QObject::connect(window, &QQuickWindow::frameSwapped, window, check);
        window->requestUpdate();
        waitFor([&] { return shownAt >= 0; });
        QObject::disconnect(c);
        return shownAt >= 0 ? shownAt : double(since.nsecsElapsed()) / 1e9;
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
    Reader reader(warm);
    if (!ready(state, reader))
        return;
    // Far from the pages seen before, so a cold page is compiled afresh.
    reader.open(warm ? 100 : 300);
    int compiledBefore = 0;
    for (auto _ : state) {
        // Reading pace: the neighbours have time to warm (or, cold, nothing is warmed).
        spin(warm ? 1200 : 150);
        const int next = reader.controller()->currentPage() + 1;
        if (LibyanMushafSvg::stats().compiledPaths.contains(mushafPageSvgAsset(next)))
            ++compiledBefore;
        QElapsedTimer since;
        since.start();
        reader.key(Qt::Key_Left);
        state.SetIterationTime(reader.untilShown(next, since));
    }
    // Turns whose next page was compiled before the key (all when warm, none when cold).
    state.counters["compiled_before"] = compiledBefore;
}

void BM_KeyToNextPageWarm(benchmark::State& state) { keyToNextPage(state, true); }
void BM_KeyToNextPageCold(benchmark::State& state) { keyToNextPage(state, false); }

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
    for (auto _ : state) {
        at.rx() += step;
        if (at.x() > 760 || at.x() < 40)
            step = -step;
        mouse(QEvent::MouseMove, at, Qt::LeftButton);
        QElapsedTimer since;
        since.start();
        const qint64 target = reader.swaps + 1;
        w->requestUpdate();
        waitFor([&] { return reader.swaps >= target; }, 2000);
        state.SetIterationTime(double(since.nsecsElapsed()) / 1e9);
        ++frames;
    }
    mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    state.counters["frames"] = frames;
}

} // namespace

BENCHMARK(BM_KeyToNextPageWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KeyToNextPageCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DragFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv)
{
    return sq::bench::runQuickBenchmarks(argc, argv, SQ_DEFAULT_ASSET_DIR, Qt::RightToLeft);
}
