import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.App

// The screen of a route whose own screen no room supplies yet: empty, with its name, and a
// way back (the back button, Escape) so it is never a dead end.
Rectangle {
    id: root

    property string routeName: ""
    property string screenName: ""

    color: AppColors.background
    focus: true
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Keys.onEscapePressed: (event) => {
        event.accepted = true
        AppNavigator.pop()
    }

    GlassBackButton {
        objectName: "routeBack"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        backAction: () => AppNavigator.pop()
    }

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
