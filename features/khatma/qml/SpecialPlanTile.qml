import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One special plan: the radio mark, an extra-bold title over its description, its icon at the
// end; selected: accent at 8 % with a 1.4-wide accent border.
PressableBox {
    id: tile
    property string title
    property string description
    property int icon: 0
    property color accent: AppColors.accent
    property color borderColor: Qt.rgba(accent.r, accent.g, accent.b, 0.46)
    implicitHeight: Math.max(column.implicitHeight, 24) + 24
    spokenName: title
    color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.08) : AppColors.surface
    border.width: selected ? 1.4 : 1
    border.color: selected ? accent : borderColor
    Behavior on color { ColorAnimation { duration: 160 } }
    Row {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        RadioMark {
            anchors.verticalCenter: parent.verticalCenter
            on: tile.selected
            accent: tile.accent
        }
        Column {
            id: column
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 34 - 30
            spacing: 3
            Text {
                width: parent.width
                text: tile.title
                font.pixelSize: 14
                font.weight: Font.ExtraBold
                color: AppColors.textPrimary
            }
            Text {
                width: parent.width
                text: tile.description
                font.pixelSize: 12
                lineHeight: 1.5
                wrapMode: Text.Wrap
                color: AppColors.textSecondary
            }
        }
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: tile.icon
            size: 20
            color: tile.accent
        }
    }
}
