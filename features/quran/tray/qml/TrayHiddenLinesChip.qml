import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Tray

// How many of the ayah's lines lie hidden under the tray, with an arrow towards them; a tap
// moves the page to show them. It fades and grows in from 0.9 over 220 ms as it changes.
Item {
    id: chip
    required property TrayCardKit kit
    readonly property var model_: kit.overlay.hiddenLinesChip
    readonly property bool shown: model_.shown === true

    implicitWidth: pill.width
    implicitHeight: pill.height
    opacity: shown ? 1 : 0
    scale: shown ? 1 : 0.9
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 220; easing.type: chip.shown ? Easing.OutCubic : Easing.InCubic } }
    Behavior on scale { NumberAnimation { duration: 220; easing.type: chip.shown ? Easing.OutCubic : Easing.InCubic } }
    Accessible.role: Accessible.Button
    Accessible.name: model_.spoken || ""
    Accessible.onPressAction: kit.overlay.revealHiddenLines()

    Rectangle {
        id: pill
        objectName: chip.shown ? (chip.model_.down ? "hidden-lines-below" : "hidden-lines-above") : "no-hidden-lines"
        width: content.implicitWidth + 18
        height: 24
        radius: 12
        color: chip.kit.tinted(chip.kit.dark ? 0.16 : 0.1)
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 5
            layoutDirection: Qt.RightToLeft
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: chip.model_.down ? 0xF063 : 0xF062
                size: 10.5
                color: chip.kit.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.model_.phrase || ""
                textFormat: Text.PlainText
                font.family: "ThmanyahSans"
                font.pixelSize: Math.round(11.5)
                font.weight: 800
                color: chip.kit.accent
            }
        }
        MouseArea { anchors.fill: parent; enabled: chip.shown; onClicked: chip.kit.overlay.revealHiddenLines() }
    }
}
