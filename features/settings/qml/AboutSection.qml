import QtQuick
import Qirfa.Theme

// A section of the about screen: its label over a card of the chrome's card colour.
Column {
    id: section

    property string label
    default property alias content: body.data

    width: parent ? parent.width : 0
    spacing: 8

    Text {
        x: 4
        width: section.width - 4
        text: section.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        font.weight: 900
    }
    Rectangle {
        width: section.width
        height: body.height + 32
        radius: 20
        color: AppColors.card
        Column {
            id: body
            x: 16
            y: 16
            width: parent.width - 32
        }
    }
}
