import QtQuick
import Qirfa.Theme

// A page whose screen is still to come: its title under the app bar and a line saying so.
ScreenFrame {
    id: page
    objectName: "placeholder-page"

    Text {
        width: parent.width
        topPadding: 40
        text: "تأتي هذه الصفحة في إصدار قادم."
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
    }
}
