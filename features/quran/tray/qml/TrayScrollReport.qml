import QtQuick
import Qirfa.Quran.Tray

// Beside each of a card's Flickables: reports its viewport for the page (which schedules a
// fit when it is new, shallower or changed), and, on a card that can be dragged, hands a pull
// past the content's top to the tray's drag and the finger's release to its end.
QtObject {
    id: report
    required property AyahTrayOverlayState overlay
    required property Flickable flickable
    property int page: 0
    property int depth: 0
    property bool handOff: overlay.grabAllowed && !overlay.cardAbove
    property real lastY: 0

    function tell() {
        if (flickable.height > 0)
            overlay.recordScrollMetrics(page, depth, flickable.height)
    }
    readonly property Connections watch: Connections {
        target: report.flickable
        function onHeightChanged() { report.tell() }
        function onContentHeightChanged() { report.tell() }
        function onMovementEnded() { report.overlay.scheduleFit() }
        function onContentYChanged() {
            const f = report.flickable
            const past = f.contentY < f.originY
            if (report.handOff && f.dragging && past) {
                const amount = report.lastY - f.contentY
                if (amount > 0)
                    report.overlay.bodyPulled(amount)
            }
            report.lastY = f.contentY
        }
        function onDraggingChanged() {
            if (!report.flickable.dragging)
                report.overlay.bodyReleased()
        }
    }
    Component.onCompleted: { lastY = flickable.contentY; tell() }
}
