// The page view on screen: the frame time of a zoom glide (1 to 3 and back, 300 ms each,
// frames timed from the window's update request to the swapped frame), and the time from
// asking for a page to its first drawn frame, with a cold cache (the page compiled, decoded
// and drawn), a warm one (the picture resident) and after a palette switch (decoded again).
//   build/bench/quran_page_view/bench_page_view [--benchmark_filter=...]
// Pages come from SQ_ASSET_DIR, else SQ_SAMPLE_ASSET_DIR, else the build's sample assets.
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/sample_pages.h"
#include "core/assets/asset_bundle.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/page_view/libyan_mushaf_vector_page.h"
#include "features/quran/page_view/mushaf_page_raster.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/page_view/mushaf_zoom_viewer.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sq;

namespace {

const MushafPalette& darkPalette()
{
    for (const MushafPalette& p : MushafPalettes::all()) {
        if (p.isDark())
            return p;
    }
    return MushafPalettes::defaultLight();
}

bool havePages(benchmark::State& state)
{
    return bench::requireSamplePages(state, AssetBundle::exists(mushafPageSvgAsset(3)));
}

// Times each frame from the update request that starts it to its swap.
class FrameClock : public QObject
{
public:
    explicit FrameClock(QQuickWindow* window)
        : m_window(window)
    {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_started.isValid())
                m_lastFrameNs = m_started.nsecsElapsed();
            m_started.invalidate();
            ++m_frames;
        });
    }
    // Runs the event loop until the next frame has been swapped; its time in seconds.
    double nextFrame()
    {
        const int target = m_frames + 1;
        m_window->requestUpdate();
        QElapsedTimer guard;
        guard.start();
        while (m_frames < target && guard.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return double(m_lastFrameNs) / 1e9;
    }
    int frames() const { return m_frames; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && !m_started.isValid())
            m_started.start();
        return false;
    }

private:
    QQuickWindow* m_window;
    QElapsedTimer m_started;
    qint64 m_lastFrameNs = 0;
    int m_frames = 0;
};

struct Screen
{
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    MushafRasterView* rasterView = nullptr;
    MushafZoomViewer* viewer = nullptr;
    MushafTransformationController controller;
    std::unique_ptr<FrameClock> clock;

    Screen()
    {
        window->resize(700, 900);
        rasterView = new MushafRasterView(window->contentItem());
        rasterView->setSize(QSizeF(700, 900));
        viewer = new MushafZoomViewer(rasterView);
        viewer->setSize(QSizeF(700, 900));
        viewer->setController(&controller);
        window->show();
        clock = std::make_unique<FrameClock>(window.get());
        clock->nextFrame();
    }
    LibyanMushafVectorPage* addPage(int page, const MushafPalette& palette)
    {
        auto* view = new LibyanMushafVectorPage;
        view->setPalette(palette);
        view->setSize(QSizeF(638, 900));
        view->setX(31);
        view->setParentItem(viewer->contentItem());
        view->setAsset(mushafPageSvgAsset(page));
        return view;
    }
};

// Waits for the first frame that shows the page's picture; seconds since `since`.
double untilDrawn(LibyanMushafVectorPage* view, const QElapsedTimer& since)
{
    bool drawn = false;
    QMetaObject::Connection c = QObject::connect(view, &LibyanMushafVectorPage::pictureDrawn, [&] { drawn = true; });
    while (!drawn && since.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    QObject::disconnect(c);
    return double(since.nsecsElapsed()) / 1e9;
}

void BM_ZoomGlideFrame(benchmark::State& state)
{
    if (!havePages(state))
        return;
    Screen screen;
    LibyanMushafVectorPage* page = screen.addPage(50, MushafPalettes::defaultLight());
    QElapsedTimer since;
    since.start();
    untilDrawn(page, since);
    // Let the resting snapshot arrive first, as it would before a reader zooms.
    while (page->drawState() != LibyanMushafVectorPage::DrawState::Snapshot && since.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    MushafZoomGlide glide;
    bool in = true;
    int glides = 0;
    for (auto _ : state) {
        if (!glide.isGliding()) {
            QMatrix4x4 target;
            if (in)
                target = MushafZoomViewer::zoomedMatrix(QMatrix4x4(), QPointF(350, 450), QSizeF(700, 900), 3.0);
            glide.to(&screen.controller, target, [&screen] { screen.rasterView->settle(screen.controller.zoom()); });
            in = !in;
            ++glides;
        }
        state.SetIterationTime(screen.clock->nextFrame());
    }
    state.counters["glides"] = glides;
}

void firstFrame(benchmark::State& state, bool cold, bool recolour)
{
    if (!havePages(state))
        return;
    Screen screen;
    int page = 3;
    for (auto _ : state) {
        if (cold) {
            LibyanMushafSvg::resetForTests();
            mushafRasterEvictAll();
        }
        const int p = 3 + (page++ % 600);
        LibyanMushafVectorPage* view = nullptr;
        if (!cold) {
            // Resident (warm) or compiled and resident in another palette (recolour).
            QFuture<void> warm = LibyanMushafSvg::warm(mushafPageSvgAsset(p), libyanMushafInks(MushafPalettes::defaultLight()));
            while (!warm.isFinished())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (recolour) {
                view = screen.addPage(p, MushafPalettes::defaultLight());
                QElapsedTimer shown;
                shown.start();
                untilDrawn(view, shown);
            }
        }
        QElapsedTimer since;
        since.start();
        if (recolour)
            view->setPalette(darkPalette());
        else
            view = screen.addPage(p, MushafPalettes::defaultLight());
        if (recolour) {
            // Until the frame that shows the recoloured page (the old one stays meanwhile).
            const QString key = LibyanMushafSvg::cacheKeyFor(mushafPageSvgAsset(p), libyanMushafInks(darkPalette()));
            while (!(view->heldKey() == key && view->showsHeldPicture()) && since.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            state.SetIterationTime(double(since.nsecsElapsed()) / 1e9);
        } else {
            state.SetIterationTime(untilDrawn(view, since));
        }
        delete view;
    }
}

void BM_FirstFrameColdCache(benchmark::State& state) { firstFrame(state, true, false); }
void BM_FirstFrameWarmCache(benchmark::State& state) { firstFrame(state, false, false); }
void BM_FirstFrameAfterPaletteSwitch(benchmark::State& state) { firstFrame(state, false, true); }

} // namespace

BENCHMARK(BM_ZoomGlideFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_FirstFrameColdCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FirstFrameWarmCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_FirstFrameAfterPaletteSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    return sq::bench::runQuickBenchmarks(argc, argv, SQ_DEFAULT_ASSET_DIR);
}
