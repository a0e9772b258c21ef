import QtQuick

// A horizontal row of chips that fades the edge beyond which more than half a pixel of
// content is hidden, over min(36, 45% of the row). It keeps the two distances on every
// scroll and redraws its fades only when one of them switches on or off.
Item {
    id: row
    required property Flickable flickable
    property color ground: "white"
    property real before: 0
    property real after: 0
    property bool beforeShown: false
    property bool afterShown: false
    readonly property real fadeWidth: Math.min(36, 0.45 * width)

    function measure() {
        before = Math.max(0, flickable.contentX - flickable.originX)
        after = Math.max(0, flickable.originX + flickable.contentWidth - flickable.width - flickable.contentX)
        if ((before > 0.5) !== beforeShown)
            beforeShown = before > 0.5
        if ((after > 0.5) !== afterShown)
            afterShown = after > 0.5
    }
    Connections {
        target: row.flickable
        function onContentXChanged() { row.measure() }
        function onContentWidthChanged() { row.measure() }
        function onWidthChanged() { row.measure() }
    }
    Component.onCompleted: measure()

    // Right to left: the end side (what lies after) is the left edge.
    Rectangle {
        objectName: "fadedRowEnd"
        visible: row.afterShown
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: row.fadeWidth
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: row.ground }
            GradientStop { position: 1; color: Qt.rgba(row.ground.r, row.ground.g, row.ground.b, 0) }
        }
    }
    Rectangle {
        objectName: "fadedRowStart"
        visible: row.beforeShown
        anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
        width: row.fadeWidth
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(row.ground.r, row.ground.g, row.ground.b, 0) }
            GradientStop { position: 1; color: row.ground }
        }
    }
}
