import QtQuick
import Qirfa.Theme

// A pill-shaped button that shrinks to 0.96 while pressed (100 ms, ease-in) and springs back
// (380 ms, elastic) when let go. Its action runs on release inside it; a press that leaves
// or is taken away springs back without it.
Item {
    id: button
    property var action: null
    property color fillColor: AppColors.card
    property color borderColor: "transparent"
    property string semanticsLabel: ""
    default property alias content: box.data
    readonly property alias pressed: area.pressed
    property real pressScale: 1.0

    implicitHeight: 44
    implicitWidth: box.childrenRect.width
    Accessible.role: Accessible.Button
    Accessible.name: semanticsLabel
    Accessible.onPressAction: if (typeof action === "function") action()

    Rectangle {
        id: box
        anchors.fill: parent
        radius: height / 2
        color: button.fillColor
        border.width: button.borderColor.a > 0 ? 0.85 : 0
        border.color: button.borderColor
        antialiasing: true
        clip: true
        scale: button.pressScale
    }
    NumberAnimation {
        id: pressIn
        target: button; property: "pressScale"; to: 0.96; duration: 100; easing.type: Easing.InCubic
    }
    NumberAnimation {
        id: pressOut
        target: button; property: "pressScale"; to: 1.0; duration: 380; easing.type: Easing.OutElastic
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: { pressOut.stop(); pressIn.restart() }
        onReleased: { pressIn.stop(); pressOut.restart() }
        onCanceled: { pressIn.stop(); pressOut.restart() }
        onClicked: if (typeof button.action === "function") button.action()
    }
}
