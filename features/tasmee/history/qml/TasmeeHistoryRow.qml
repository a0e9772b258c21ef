import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The history's tappable row: a card of radius 12 with a thin border in the row's colour (the
// chrome's border when it has none) at 60 %, a press wash; `content` holds what it shows. With
// a `dragTarget` the press drags it sideways (0 to `dragMaximum`); a press that moved is no tap.
Item {
    id: row
    property color borderColour: "transparent"
    property var tapAction: null
    default property alias content: body.data
    property real padding: 12
    property Item dragTarget: null
    property real dragMaximum: 0
    readonly property bool dragging: press.drag.active
    signal dragReleased()

    implicitHeight: body.childrenRect.height + 2 * padding
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (typeof row.tapAction === "function") row.tapAction()

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 12
        color: AppColors.card
        border.width: 1
        border.color: Qt.alpha(row.borderColour.a > 0 ? row.borderColour : AppColors.border, 0.6)
        KitRipple {
            anchors.fill: parent
            radius: 12
            pressed: press.pressed
        }
    }
    Item {
        id: body
        x: row.padding
        y: row.padding
        width: row.width - 2 * row.padding
    }
    MouseArea {
        id: press
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        drag.target: row.dragTarget
        drag.axis: Drag.XAxis
        drag.minimumX: 0
        drag.maximumX: row.dragMaximum
        drag.threshold: 8
        // In the scene: the row may move with the press.
        property real pressX: 0
        onPressed: mouse => { pressX = mapToItem(null, mouse.x, 0).x }
        onClicked: mouse => {
            if (Math.abs(mapToItem(null, mouse.x, 0).x - pressX) < drag.threshold && typeof row.tapAction === "function")
                row.tapAction()
        }
        onReleased: row.dragReleased()
    }
}
