import QtQuick
import Qirfa.Theme

// The number at the start of a picker row.
Rectangle {
    property string text: ""
    width: 38
    height: 38
    radius: 19
    color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, AppColors.isDark ? 0.18 : 0.12)
    border.width: 1
    border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, AppColors.isDark ? 0.42 : 0.30)
    Text {
        anchors.centerIn: parent
        text: parent.text
        textFormat: Text.PlainText
        color: AppColors.accent
        font.pixelSize: 13
        font.weight: Font.Black
    }
}
