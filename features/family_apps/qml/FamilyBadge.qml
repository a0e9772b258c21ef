import QtQuick
import Qirfa.Theme

// A fully rounded badge: neutral ("هذا التطبيق") or accent ("تجريبي").
Rectangle {
    id: badge

    property string text
    property bool accent: false

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: accent ? AppColors.chrome.accentWash(AppColors.isDark ? 0.18 : 0.13)
                  : AppColors.chrome.inkWash(AppColors.isDark ? 0.10 : 0.06)

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        color: badge.accent ? AppColors.accent : AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        font.weight: 700
    }
}
