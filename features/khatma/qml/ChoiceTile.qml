import QtQuick
import Qirfa.Theme

// A 40-high choice: the radio mark and a bold one-line label scaled to fit.
PressableBox {
    id: tile
    property string label
    property color accent: AppColors.accent
    property color borderColor: Qt.rgba(accent.r, accent.g, accent.b, 0.46)
    implicitHeight: 40
    spokenName: label
    color: AppColors.surface
    border.width: 1
    border.color: selected ? accent : borderColor
    Row {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8
        RadioMark {
            anchors.verticalCenter: parent.verticalCenter
            on: tile.selected
            accent: tile.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32
            text: tile.label
            font.pixelSize: 14
            font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
            color: AppColors.textPrimary
        }
    }
}
