import QtQuick
import Qirfa.Quran.Tray

// The grabbers' gesture: a tap, or a vertical drag reported as deltas (down positive) and
// ended with its velocity in pixels per second. A drag the system takes away ends with 0
// when `endOnCancel` is set.
MouseArea {
    id: area
    property bool endOnCancel: true
    readonly property bool dragging: internal.dragging
    signal tapped()
    signal dragUpdated(real dy)
    signal dragEnded(real velocity)

    QtObject {
        id: internal
        property bool dragging: false
        property real lastY: 0
        property real pressY: 0
    }
    AyahTrayDragTracker { id: tracker }

    preventStealing: internal.dragging
    onPressed: (mouse) => {
        internal.dragging = false
        internal.pressY = mouse.y
        internal.lastY = mouse.y
        tracker.start(mapToItem(null, mouse.x, mouse.y).y, Date.now())
    }
    onPositionChanged: (mouse) => {
        const y = mapToItem(null, mouse.x, mouse.y).y
        tracker.add(y, Date.now())
        if (!internal.dragging && Math.abs(mouse.y - internal.pressY) >= Qt.styleHints.startDragDistance) {
            internal.dragging = true
            internal.lastY = mouse.y
        }
        if (internal.dragging) {
            const dy = mouse.y - internal.lastY
            internal.lastY = mouse.y
            if (dy !== 0)
                area.dragUpdated(dy)
        }
    }
    onReleased: (mouse) => {
        if (!internal.dragging)
            return
        tracker.add(mapToItem(null, mouse.x, mouse.y).y, Date.now())
        internal.dragging = false
        area.dragEnded(tracker.velocity())
    }
    onClicked: if (!internal.dragging) area.tapped()
    onCanceled: {
        if (!internal.dragging)
            return
        internal.dragging = false
        if (area.endOnCancel)
            area.dragEnded(0)
    }
}
