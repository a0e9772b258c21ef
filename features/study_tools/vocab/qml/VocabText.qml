import QtQuick
import Qirfa.Theme

// The round's running text: the sans family, medium, line height 1.45, from the start edge.
Text {
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignLeft
    wrapMode: Text.WordWrap
    color: AppColors.textPrimary
    font.family: AppTheme.current.font.family
    font.pixelSize: 15
    font.weight: Font.Medium
    lineHeight: 1.45
}
