import QtQuick
import Qirfa.Kit

// A pill of a coloured text; with an action a chevron follows the text and a tap runs it.
WordStudyPressable {
    id: chip
    property string text
    property color colour
    property bool strong: false
    implicitWidth: chipRow.implicitWidth + 18
    implicitHeight: chipRow.implicitHeight + 8
    width: implicitWidth
    height: implicitHeight
    Accessible.role: enabled_ ? Accessible.Button : Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.alpha(chip.colour, chip.strong ? 0.18 : 0.1)
        border.width: 0.6
        border.color: Qt.alpha(chip.colour, chip.strong ? 0.45 : 0.22)
    }
    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            color: chip.colour
        }
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.enabled_
            glyph: 0xF053
            size: 8
            color: chip.colour
        }
    }
}
