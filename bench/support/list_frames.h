#pragma once

// Frames of windows made from QML text: from the making to the first frame that shows what
// is awaited, and one step of a list's scroll; and the anchor of the list benchmarks, a window
// of 480 plain text rows (98 high, 8 apart) opened at row 300.

#include "bench/support/wait_for.h"

#include <QtCore/QElapsedTimer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace sq::bench {

inline constexpr const char* kPlainRowsWindow = R"(import QtQuick
Window {
    width: 1200; height: 800; visible: true
    property alias list: list
    property int anchorIndex: 299
    readonly property bool anchored: list.indexAt(list.width * 0.75, list.contentY + 6) === anchorIndex
    ListView {
        id: list
        anchors.fill: parent
        model: 480
        spacing: 8
        delegate: Text {
            required property int index
            width: ListView.view.width
            height: 98
            text: "ثمن " + (index + 1) + " · جزء · حزب · ربع · الصفحة"
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 17
        }
        Component.onCompleted: positionViewAtIndex(anchorIndex, ListView.Beginning)
    }
})";

// The object the QML text makes (its errors printed when it makes none).
inline std::unique_ptr<QObject> createQml(QQmlEngine& engine, const char* qml)
{
    QQmlComponent component(&engine);
    component.setData(QByteArray(qml), QUrl(QStringLiteral("bench.qml")));
    std::unique_ptr<QObject> root(component.create());
    if (!root)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return root;
}

// Seconds from making the window of `qml` to its first swapped frame at which `shown` holds
// (< 0: no window, or no such frame within 20 s); the window goes afterwards.
inline double firstFrameWhere(QQmlEngine& engine, const char* qml, const std::function<bool(QQuickWindow*)>& shown)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QObject> root = createQml(engine, qml);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window)
        return -1;
    double shownAt = -1;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (shownAt < 0 && shown(window))
            shownAt = double(clock.nsecsElapsed()) / 1e9;
    });
    waitFor([&] {
        if (shownAt < 0)
            window->requestUpdate();
        return shownAt >= 0;
    }, 20000);
    QObject::disconnect(c);
    root.reset();
    spin(50);
    return shownAt;
}

// The `step`-th frame of a scroll of `list` 60 px a frame, down for 40 frames and back up, so
// the rows keep changing: seconds from the move to the swap (< 0: no frame came).
inline double scrollStepFrame(QQuickWindow* window, QQuickItem* list, int step)
{
    const double delta = (step / 40) % 2 == 0 ? 60 : -60;
    bool swapped = false;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
    QElapsedTimer clock;
    clock.start();
    list->setProperty("contentY", list->property("contentY").toDouble() + delta);
    window->requestUpdate();
    const bool came = waitFor([&] { return swapped; }, 5000);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QObject::disconnect(c);
    return came ? seconds : -1;
}

// Each iteration of `state` one step of that scroll, timed.
inline void timeScrollSteps(benchmark::State& state, QQuickWindow* window, QQuickItem* list)
{
    int step = 0;
    for (auto _ : state) {
        const double seconds = scrollStepFrame(window, list, step++);
        if (seconds < 0) {
            state.SkipWithError("no frame came");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace sq::bench
