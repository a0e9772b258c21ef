// A frame of the glass share menu half way through its opening over the reader at 1280 × 860
// (the barrier at half its dim, the card at half its fade and scale, the reader under it),
// beside the kit's adaptive sheet half way through its own opening over the same reader (the
// anchor, measured in the same run). Each frame is timed from the window's update request to
// the swapped frame; both repaint the whole window.
//   build/bench/quran_overlays/bench_menu_opening
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/quick_items.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/assets/asset_bundle.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_gallery.h"
#include "features/quran/share/share_menus.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

using namespace sq;

namespace {

using bench::spin;
using bench::waitFor;

// Opens a kit adaptive sheet of three 60-high rows (the size of the menu's) and answers the
// topmost route.
const char* const kSheetOpener = R"(import QtQuick
import Qirfa.Kit
QtObject {
    property Component body: Component {
        Column {
            width: parent ? parent.width : 0
            Repeater { model: 3; Rectangle { width: parent.width; height: 60; color: "transparent" } }
        }
    }
    function open(context) { Kit.showAdaptiveSheet(context, 0.5, { builder: body, minSize: 0.36, maxSize: 0.8 }) }
    function top() { return KitWindow.topRoute() }
})";

struct Reader
{
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QQuickItem* screen = nullptr;
    std::unique_ptr<QObject> sheetOpener;

    bool load()
    {
        ReaderGallery::ensureServices();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/Reader/qml/ReaderGalleryWindow.qml")));
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        if (!window)
            return false;
        window->resize(1280, 860);
        MushafReaderScreenState* reader = nullptr;
        waitFor([&] {
            reader = window->findChild<MushafReaderScreenState*>();
            return reader && reader->controller();
        });
        if (!reader)
            return false;
        reader->controller()->navigateToPage(50);
        spin(2000);
        // The reader screen, made by the engine: the menus are shown over it.
        screen = window->findChild<QQuickItem*>(QStringLiteral("readerScreen"));
        QQmlComponent opener(&engine);
        opener.setData(kSheetOpener, QUrl(QStringLiteral("qrc:/bench/sheet_opener.qml")));
        sheetOpener.reset(opener.create());
        return screen && sheetOpener;
    }

    QObject* topRoute() const
    {
        QVariant top;
        QMetaObject::invokeMethod(sheetOpener.get(), "top", Q_RETURN_ARG(QVariant, top));
        return top.value<QObject*>();
    }

    // Opens the route, waits until it stands, holds it half way, times frames, closes it.
    void frames(benchmark::State& state, bool menu)
    {
        if (menu)
            showAyahShareSheet(screen, QRectF(1196, 710, 44, 44), false);
        else
            QMetaObject::invokeMethod(sheetOpener.get(), "open", Q_ARG(QVariant, QVariant::fromValue(screen)));
        QObject* route = nullptr;
        if (!waitFor([&] { return (route = topRoute()) && route->property("progress").toDouble() >= 1; }, 5000)) {
            state.SkipWithError("the route did not open");
            return;
        }
        spin(100);
        route->setProperty(menu ? "linear" : "progress", 0.5);
        bench::timeForcedFrames(state, window, screen);
        QMetaObject::invokeMethod(route, "dismiss");
        waitFor([&] { return topRoute() == nullptr; }, 5000);
        spin(100);
    }
};

std::unique_ptr<Reader> g_reader;

Reader* reader(benchmark::State& state)
{
    if (!bench::requireSamplePages(state, AssetBundle::exists(mushafPageSvgAsset(3))))
        return nullptr;
    if (!g_reader) {
        g_reader = std::make_unique<Reader>();
        if (!g_reader->load()) {
            g_reader.reset();
            state.SkipWithError("the reader window did not load");
            return nullptr;
        }
    }
    return g_reader.get();
}

void BM_GlassMenuOpeningFrame(benchmark::State& state)
{
    if (Reader* r = reader(state))
        r->frames(state, true);
}
void BM_AdaptiveSheetOpeningFrame(benchmark::State& state)
{
    if (Reader* r = reader(state))
        r->frames(state, false);
}
BENCHMARK(BM_AdaptiveSheetOpeningFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlassMenuOpeningFrame)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runReaderFrameBenchmarks(argc, argv, SQ_DEFAULT_ASSET_DIR,
                                           "BM_GlassMenuOpeningFrame/iterations:120/manual_time",
                                           "BM_AdaptiveSheetOpeningFrame/iterations:120/manual_time", [] { g_reader.reset(); });
}
