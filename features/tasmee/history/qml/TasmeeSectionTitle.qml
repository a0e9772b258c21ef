import QtQuick
import Qirfa.Theme

// A section of the history: a bold title over a small secondary line.
Column {
    property string title
    property string line
    spacing: 2
    Text {
        width: parent.width
        text: parent.title
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 16
        font.weight: Font.Bold
    }
    Text {
        width: parent.width
        text: parent.line
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }
}
