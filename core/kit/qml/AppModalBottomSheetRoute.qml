import QtQuick
import Qirfa.Kit

// The route of a fixed-height sheet: `heightFraction()` of the route's height, full column
// width, at the bottom, wearing the sheet chrome. It neither snaps nor resizes, but a drag
// down moves it and, released far or fast enough (KitRules.sheetDragDismisses), carries it
// away; otherwise it glides back. A press on the sheet never reaches the barrier. Not
// `dismissible`: neither a drag, the barrier nor Escape closes it; only `finish` does.
KitModalRoute {
    id: route
    property bool dismissible: true
    barrierDismissible: dismissible
    escapeDismisses: dismissible
    property Component contentComponent: null
    property var heightFraction: function () { return 0.6 }
    // How far the user has dragged the sheet down, in pixels.
    property real dragOffset: 0
    readonly property Item sheet: chrome

    // The drag, for the gesture below and for tests.
    function dragBy(dy) {
        if (!dismissible)
            return
        back.stop()
        dragOffset = Math.max(0, dragOffset + dy)
    }
    function release(velocity) {
        if (!dismissible)
            return
        if (KitRules.sheetDragDismisses(dragOffset, chrome.height, velocity)) {
            route.dismiss()
            return
        }
        back.from = dragOffset
        back.start()
    }

    NumberAnimation {
        id: back
        target: route
        property: "dragOffset"
        to: 0
        duration: 200
        easing.type: Easing.OutCubic
    }

    Item {
        width: Math.min(640, route.width)
        height: route.height
        anchors.horizontalCenter: parent.horizontalCenter
        transform: Translate { y: (1 - route.progress) * chrome.height + route.dragOffset }
        SheetLiquidChrome {
            id: chrome
            width: parent.width
            height: route.height * route.heightFraction()
            anchors.bottom: parent.bottom
            // The sheet's own surface: a press on it never reaches the barrier below (which
            // would close the sheet), and a drag on it, where the content does not take the
            // drag itself, moves the sheet (drag-to-dismiss).
            MouseArea {
                id: grip
                anchors.fill: parent
                property real lastY: 0
                property real lastAt: 0
                property real velocity: 0
                onPressed: mouse => {
                    lastY = mapToItem(null, mouse.x, mouse.y).y
                    lastAt = Date.now()
                    velocity = 0
                }
                onPositionChanged: mouse => {
                    const y = mapToItem(null, mouse.x, mouse.y).y
                    const now = Date.now()
                    if (now > lastAt)
                        velocity = (y - lastY) * 1000 / (now - lastAt)
                    route.dragBy(y - lastY)
                    lastY = y
                    lastAt = now
                }
                onReleased: route.release(Date.now() - lastAt > 100 ? 0 : velocity)
                onCanceled: route.release(0)
            }
            Loader {
                anchors.fill: parent
                sourceComponent: route.contentComponent
            }
        }
    }
}
