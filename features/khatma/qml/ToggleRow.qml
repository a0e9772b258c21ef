import QtQuick
import Qirfa.Theme

// A switch row: the radio mark, a bold title over a small secondary subtitle.
PressableBox {
    id: row
    property string title
    property string subtitle
    property bool on: false
    property color accent: AppColors.accent
    property color borderColor: Qt.rgba(accent.r, accent.g, accent.b, 0.46)
    implicitHeight: column.implicitHeight + 24
    spokenName: title
    selected: on
    color: AppColors.surface
    border.width: 1
    border.color: borderColor
    Row {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        RadioMark {
            anchors.verticalCenter: parent.verticalCenter
            on: row.on
            accent: row.accent
        }
        Column {
            id: column
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 34
            spacing: 2
            Text {
                width: parent.width
                text: row.title
                font.pixelSize: 14
                font.bold: true
                wrapMode: Text.Wrap
                color: AppColors.textPrimary
            }
            Text {
                width: parent.width
                text: row.subtitle
                font.pixelSize: 11
                wrapMode: Text.Wrap
                color: AppColors.textSecondary
            }
        }
    }
}
