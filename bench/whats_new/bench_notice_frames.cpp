// The release notes' sheet on screen over its frame (the glow drifting, the rows in place):
// the mean frame while the glow's drift moves one step a frame, beside an idle frame of the
// same window (only a one-pixel mark in a corner changes), in milliseconds; a frame of 60 Hz
// is 16.7 ms. The glow's paints are counted: one per drifting frame.
//   build/bench/whats_new/bench_notice_frames
// Offscreen with Qt Quick's software renderer unless the environment says otherwise.

#include "bench/support/quick_bench_main.h"
#include "bench/support/quick_items.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/platform/reduced_motion.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace sq;

namespace {

const char* const kWindow = R"(import QtQuick
import Qirfa.WhatsNew
Window {
    width: 480; height: 780; visible: true
    property alias sheet: sheet
    property alias mark: mark
    WhatsNewTheme {
        id: look
        accent: "#8a6d2f"; onAccent: "white"; primary: "#8a6d2f"
        textPrimary: "#1d1a14"; textSecondary: "#6b6254"
    }
    WhatsNewSheet {
        id: sheet
        anchors.fill: parent
        theme: look
        release: ({ version: "0.1.0+1", label: "0.1.0", items: [
            { icon: "quran", title: "عيّنة: القارئ", subtitle: "الصفحات", body: "عيّنة: سطر أول من نص العنصر." },
            { icon: "volume", title: "عيّنة: التلاوة", subtitle: "", body: "عيّنة: سطر ثان يلتف على سطرين في عرض الورقة الضيق." },
            { icon: "search", title: "عيّنة: البحث", subtitle: "أسرع", body: "عيّنة: سطر ثالث." },
            { icon: "moon", title: "عيّنة: الليل", subtitle: "", body: "" } ] })
        previous: [ { version: "0.0.9+1", label: "0.0.9", items: [ { icon: "star", title: "عيّنة", subtitle: "", body: "" } ] } ]
    }
    Rectangle { id: mark; width: 1; height: 1; color: "black" }
})";

struct SheetWorld
{
    QQmlEngine engine;
    std::unique_ptr<QObject> window;

    bool open()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(QByteArray(kWindow), QUrl(QStringLiteral("bench_notice.qml")));
        window.reset(component.create());
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        // Made with animations off: the rows in place and the glow's own drift stopped, so each
        // drifting frame below moves it by hand and the idle frame changes nothing else.
        return bench::waitFor([&] { return sheet()->property("entrance").toDouble() >= 980; }, 5000);
    }
    QQuickWindow* quickWindow() const { return qobject_cast<QQuickWindow*>(window.get()); }
    QQuickItem* sheet() const { return qvariant_cast<QQuickItem*>(window->property("sheet")); }
    QQuickItem* glow() const { return qvariant_cast<QQuickItem*>(sheet()->property("glow")); }
};

std::unique_ptr<SheetWorld> g_world;
bool g_tried = false;

SheetWorld* world()
{
    if (!g_tried) {
        g_tried = true;
        g_world = std::make_unique<SheetWorld>();
        if (!g_world->open())
            g_world.reset();
        else
            bench::spin(300);
    }
    return g_world.get();
}

int g_driftPaints = 0;
int g_driftFrames = 0;

void BM_NoticeDriftFrame(benchmark::State& state)
{
    SheetWorld* w = world();
    if (!w || !w->glow()) {
        state.SkipWithError("the sheet did not open");
        return;
    }
    QQuickItem* glow = w->glow();
    const int paintsBefore = glow->property("paints").toInt();
    int step = 0;
    for (auto _ : state) {
        // One frame of the 18 s cycle at 60 Hz.
        const double drift = std::fmod(0.2 + (++step) / (18.0 * 60.0), 1.0);
        state.SetIterationTime(bench::timedFrame(w->quickWindow(), [&] { glow->setProperty("drift", drift); }));
    }
    g_driftPaints = glow->property("paints").toInt() - paintsBefore;
    g_driftFrames = step;
}
BENCHMARK(BM_NoticeDriftFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_NoticeIdleFrame(benchmark::State& state)
{
    SheetWorld* w = world();
    if (!w) {
        state.SkipWithError("the sheet did not open");
        return;
    }
    QObject* mark = qvariant_cast<QObject*>(w->window->property("mark"));
    int step = 0;
    for (auto _ : state) {
        const bool dark = step++ % 2 == 0;
        state.SetIterationTime(bench::timedFrame(w->quickWindow(), [&] { mark->setProperty("color", QColor(dark ? Qt::white : Qt::black)); }));
    }
}
BENCHMARK(BM_NoticeIdleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    bench::prepareQuickBenchEnvironment("");
    QGuiApplication app(argc, argv);
    ReducedMotion::setOverride(true);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_NoticeDriftFrame/iterations:300/manual_time", "BM_NoticeIdleFrame/iterations:200/manual_time");
    const auto drift = reporter.realTimes.find("BM_NoticeDriftFrame/iterations:300/manual_time");
    if (drift != reporter.realTimes.end())
        std::printf("the glow drifting: %.2f ms a frame (a 60 Hz frame is 16.7 ms); %d paints in %d frames\n",
                    drift->second, g_driftPaints, g_driftFrames);
    g_world.reset();
    benchmark::Shutdown();
    return 0;
}
