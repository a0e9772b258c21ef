import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Kit

// A small icon button: a 28 × 28 box of radius 8 in the accent's tint with an icon of the icon
// font at 12, drawn left to right.
Item {
    id: button
    required property TrayCardKit kit
    property int icon: 0
    property string semanticLabel: ""
    property var onTap: null
    property real boxSize: 28
    property real iconSize: 12
    property bool regular: false
    readonly property bool enabled_: typeof onTap === "function"

    implicitWidth: boxSize
    implicitHeight: boxSize
    Accessible.role: Accessible.Button
    Accessible.name: semanticLabel
    Accessible.onPressAction: if (enabled_) onTap()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: button.kit.tinted(button.kit.overlay.controlFill(button.enabled_) + (tap.pressed ? 0.08 : 0))
    }
    FaIcon {
        anchors.centerIn: parent
        glyph: button.icon
        regular: button.regular
        size: button.iconSize
        color: button.kit.tinted(button.enabled_ ? 1 : 0.35)
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: button.enabled_
        onClicked: button.onTap()
    }
}
