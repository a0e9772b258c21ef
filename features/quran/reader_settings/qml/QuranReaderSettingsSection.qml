import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A titled card of rows; the rows are parted by SettingsHairline items.
Column {
    id: section
    property string title
    default property alias rows: card.data

    width: parent ? parent.width : 0
    spacing: 8

    Text {
        width: parent.width
        leftPadding: 4
        rightPadding: 4
        text: section.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: Font.Black
    }
    Rectangle {
        width: parent.width
        height: card.implicitHeight
        radius: 18
        color: AppColors.card
        clip: true
        Column {
            id: card
            width: parent.width
        }
    }
}
