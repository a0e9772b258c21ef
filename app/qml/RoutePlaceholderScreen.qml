import QtQuick
import Qirfa.Theme

// The screen of a route whose own screen no room supplies yet: empty, with its name.
Rectangle {
    id: root

    property string routeName: ""
    property string screenName: ""

    color: AppColors.background

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.routeName
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font: AppTheme.current.headlineMedium.font
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.screenName
            textFormat: Text.PlainText
            color: AppColors.textMuted
            font: AppTheme.current.bodyMedium.font
        }
    }
}
