#pragma once

// The anchor of the list scrolling benchmarks: a window of 480 plain text rows (98 high, 8
// apart) opened at row 300, and the frame of one scroll step of any list, from the move to
// the swap.

#include "bench/support/wait_for.h"

#include <QtCore/QElapsedTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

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

} // namespace sq::bench
