import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Quran.Shared

// A round head button: a 44 × 44 target on a 36 × 36 box of radius 10 in the accent's tint,
// holding a line glyph (or the `mark` component, given the colour). Enabled with an `onTap`,
// which receives the button (so a menu can anchor to it).
Item {
    id: button
    required property TrayCardKit kit
    property int glyph: TrayGlyphs.Maximize
    property string label: ""
    property var onTap: null
    property Component mark: null
    readonly property bool enabled_: typeof onTap === "function"
    readonly property color contentColor: kit.tinted(kit.overlay.controlContent(enabled_))

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (enabled_) onTap(button)

    Rectangle {
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 10
        color: button.kit.tinted(button.kit.overlay.controlFill(button.enabled_))
        Rectangle {
            anchors.centerIn: parent
            width: 44; height: 44; radius: 22
            color: button.kit.accent
            opacity: tap.pressed ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
        Loader {
            anchors.centerIn: parent
            active: button.mark !== null
            sourceComponent: button.mark
            onLoaded: item.color = Qt.binding(() => button.contentColor)
        }
        TrayGlyphIcon {
            anchors.centerIn: parent
            visible: button.mark === null
            glyph: button.glyph
            color: button.contentColor
            size: 18
            width: 18
            height: 18
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: button.enabled_
        onClicked: button.onTap(button)
    }
}
