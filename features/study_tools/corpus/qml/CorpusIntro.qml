import QtQuick
import Qirfa.Theme

// A list screen's introduction, 13 high in the secondary ink.
Text {
    width: parent ? parent.width : 0
    bottomPadding: 12
    textFormat: Text.PlainText
    wrapMode: Text.WordWrap
    horizontalAlignment: Text.AlignLeft
    font.family: AppTheme.current.font.family
    font.pixelSize: 13
    color: AppColors.textSecondary
}
