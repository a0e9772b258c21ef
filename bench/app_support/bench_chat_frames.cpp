// The support chat on screen over a conversation of 500 bubbles (alternating the staff's and
// the user's, some with a file): the mean frame while the list scrolls 60 px a frame (up
// through 40 frames, then back), beside an idle frame of the same window (only a one-pixel
// mark in a corner changes), in milliseconds; a frame of 60 Hz is 16.7 ms.
//   build/bench/app_support/bench_chat_frames
// Offscreen with Qt Quick's software renderer unless the environment says otherwise. The
// service is an address nobody answers: the chat's refresh fails at once as offline.

#include "bench/support/frame_trace.h"
#include "bench/support/quick_bench_main.h"
#include "bench/support/quick_items.h"
#include "bench/support/ratio_reporter.h"
#include "bench/support/wait_for.h"
#include "core/net/qt_http_client.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_store.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace sq;

namespace {

// Also the count open() waits for before anything is timed. The skip messages of both benchmarks
// spell the number out as text.
constexpr int kBubbles = 500;

// The aliases put list and mark on the root object, where the C++ side reads them with property().
// The screen takes its controller from the context property benchController, whose name must match
// the one set in open().
const char* const kWindow = R"(import QtQuick
import Qirfa.AppSupport
Window {
    width: 420; height: 800; visible: true
    property alias list: screen.list
    property alias mark: mark
    SupportScreen { id: screen; anchors.fill: parent; controller: benchController; title: "تواصل معنا" }
    Rectangle { id: mark; width: 1; height: 1; color: "black" }
})";

// Varies the bubbles by their number: even ones come from the staff, multiples of 3 get the longer
// text and multiples of 7 a file. Number 42 has all three, number 5 none. The same input comes out
// on every run, so runs can be compared.
SupportState conversation()
{
    SupportState state;
    state.threadId = QStringLiteral("t1");
    state.token = QStringLiteral("token");
    const qint64 start = 1'700'000'000'000;
    for (int i = 1; i <= kBubbles; ++i) {
        SupportMessage m;
        m.seq = i;
        m.id = QStringLiteral("m%1").arg(i);
        m.fromStaff = i % 2 == 0;
        m.atMs = start + qint64(i) * 60'000;
        m.text = QStringLiteral("عيّنة: رسالة رقم %1").arg(i)
                 + (i % 3 == 0 ? QStringLiteral("، وفيها سطر أطول قليلًا يلتف على سطرين في الفقاعة الضيقة.") : QString());
        if (i % 7 == 0) {
            SupportAttachment a;
            a.id = QStringLiteral("f%1").arg(i);
            a.name = QStringLiteral("sample-%1.txt").arg(i);
            a.type = QStringLiteral("text/plain");
            a.size = 1000 + i;
            a.kind = SupportFileKind::file;
            m.attachments.append(a);
        }
        state.messages.append(m);
    }
    state.seq = kBubbles;
    // Equal to seq, so the read mark stands at the last message.
    state.readSeq = kBubbles;
    return state;
}

// Members are destroyed in reverse order, and the order matters: the window goes first, while the
// controller it binds to and the engine that made it still exist, and the folder under the store
// goes last.
struct ChatWorld
{
    QTemporaryDir folder;
    QtHttpClient http;
    QQmlEngine engine;
    std::unique_ptr<SupportController> controller;
    std::unique_ptr<QObject> window;

    // Seeds the store on disk, then opens the real screen over it, so the bubbles reach the list
    // by the controller's own loading. Returns false if the QML fails or the messages do not
    // arrive in time.
    bool open()
    {
        const QString support = QDir(folder.path()).filePath(QStringLiteral("support"));
        {
            // The inner scope ends this store before the controller's own store is made over the
            // same folder.
            SupportStore seed(support);
            seed.state() = conversation();
            QFuture<void> saved = seed.save();
            // save() finishes asynchronously; the conversation has to be written before the
            // controller reads it.
            bench::waitFor([&] { return saved.isFinished(); });
        }
        SupportController::Parts parts;
        parts.api = std::make_unique<SupportApi>(http, QUrl(QStringLiteral("http://127.0.0.1:9")));
        parts.store = std::make_unique<SupportStore>(support);
        controller = std::make_unique<SupportController>(std::move(parts));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Set before create(), so the binding finds the controller when it is first evaluated.
        engine.rootContext()->setContextProperty(QStringLiteral("benchController"), controller.get());
        QQmlComponent component(&engine);
        component.setData(QByteArray(kWindow), QUrl(QStringLiteral("bench_chat.qml")));
        window.reset(component.create());
        // create() gives null when the QML has errors, such as an import that is not found; the
        // error text is then printed.
        if (!window) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        // The window exists before its messages do. Without this wait the first frames would be
        // timed over a list still filling.
        return bench::waitFor([&] { return controller->messages().size() == kBubbles; }, 20000);
    }
    QQuickWindow* quickWindow() const { return qobject_cast<QQuickWindow*>(window.get()); }
    QQuickItem* list() const { return qvariant_cast<QQuickItem*>(window->property("list")); }
};

// Made on first use, gone before the application.
std::unique_ptr<ChatWorld> g_world;
// Tells a failed opening from one not yet tried, as g_world is null in both cases; the second
// benchmark then skips at once instead of waiting again.
bool g_tried = false;

// Shared by both benchmarks, so they time the same window. Whichever runs first opens it, outside
// its timed frames.
ChatWorld* world()
{
    if (!g_tried) {
        g_tried = true;
        g_world = std::make_unique<ChatWorld>();
        if (!g_world->open())
            g_world.reset();
        else
            bench::spin(500);
    }
    return g_world.get();
}

void BM_ChatScrollFrame(benchmark::State& state)
{
    ChatWorld* w = world();
    if (!w || !w->list()) {
        state.SkipWithError("the chat did not open over its 500 bubbles");
        return;
    }
    QQuickItem* list = w->list();
    // Steps 0 to 39 move by -60 and 40 to 79 by +60: 2400 px up and the same back. The 400
    // iterations make five such round trips, so the position does not drift.
    int step = 0;
    for (auto _ : state) {
        // The list opens at the newest bubble, at the bottom: up through 40 frames, then down.
        const double delta = (step++ / 40) % 2 == 0 ? -60 : 60;
        // With UseManualTime only the value given here counts, not the rest of the loop body.
        state.SetIterationTime(bench::timedFrame(w->quickWindow(), [&] {
            list->setProperty("contentY", list->property("contentY").toDouble() + delta);
        }));
    }
}
// The iteration count and manual time become part of the reported name, which main() looks up as
// text; change them together.
BENCHMARK(BM_ChatScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_ChatIdleFrame(benchmark::State& state)
{
    ChatWorld* w = world();
    if (!w) {
        state.SkipWithError("the chat did not open over its 500 bubbles");
        return;
    }
    QObject* mark = qvariant_cast<QObject*>(w->window->property("mark"));
    int step = 0;
    for (auto _ : state) {
        // Step 0 sets white because the mark starts black, so the first frame already has a real
        // change to draw. From then on the colour flips each frame.
        const bool dark = step++ % 2 == 0;
        state.SetIterationTime(bench::timedFrame(w->quickWindow(), [&] { mark->setProperty("color", QColor(dark ? Qt::white : Qt::black)); }));
    }
}
BENCHMARK(BM_ChatIdleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    // Comes before the application is made, since Qt reads its platform settings from the
    // environment at that point.
    bench::prepareQuickBenchEnvironment("");
    QGuiApplication app(argc, argv);
    // Keeps preferences in memory, so a run neither depends on stored ones nor changes them.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ChatScrollFrame/iterations:400/manual_time", "BM_ChatIdleFrame/iterations:200/manual_time");
    // The entry is absent when a benchmark filter leaves the scroll benchmark out.
    const auto scroll = reporter.realTimes.find("BM_ChatScrollFrame/iterations:400/manual_time");
    if (scroll != reporter.realTimes.end())
        std::printf("scrolling over %d bubbles: %.2f ms a frame (a 60 Hz frame is 16.7 ms)\n", kBubbles, scroll->second);
    // A global would otherwise be destroyed after main() returns, when app is already gone and a
    // window can no longer be torn down properly.
    g_world.reset();
    benchmark::Shutdown();
    return 0;
}
