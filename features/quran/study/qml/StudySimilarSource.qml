import QtQuick
import Qirfa.Theme

// A block's source line in the similar-ayahs card: very small, centred, muted.
Text {
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
    topPadding: 2
    bottomPadding: 6
    font.family: AppTheme.current.font.family
    font.pixelSize: 10
    color: AppColors.textSecondary
    opacity: 0.55
}
