import QtQuick
import QtQuick.Controls
import Qirfa.App
import Qirfa.RtlKeys
import Qirfa.Settings
import Qirfa.Theme

// The root view: the application's window and frame. Its theme follows the active mushaf
// palette (dark palette, dark application, whatever the system says), its text runs in the
// interface language's direction, and every route sits inside one RtlTextArrowKeys.
ApplicationWindow {
    id: window

    // Shown by the host once it is placed (centred, or where it was left).
    visible: false
    title: "مصحف الصدفية"
    // Colours and type come from the active mushaf palette's chrome.
    color: AppTheme.current.scaffoldBackground
    palette.window: AppTheme.current.scaffoldBackground
    palette.windowText: AppColors.textPrimary
    palette.text: AppColors.textPrimary
    palette.base: AppColors.card
    palette.button: AppTheme.current.buttonBackground
    palette.buttonText: AppTheme.current.buttonForeground
    palette.highlight: AppColors.primary
    palette.highlightedText: AppColors.background
    palette.placeholderText: AppColors.textMuted
    palette.mid: AppColors.border

    readonly property bool rightToLeft: appState.layoutDirection === Qt.RightToLeft
    readonly property alias appState: appState
    readonly property alias routeStack: routes

    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true
    font: AppTheme.current.font

    QirfaAppState {
        id: appState
    }

    // Publishes the active palette's chrome to AppColors and hands the palette down.
    MushafTheme {
        anchors.fill: parent

        RtlTextArrowKeys {
            anchors.fill: parent

            RouteStack {
                id: routes
                anchors.fill: parent
                initialRoute: "/splash"
            }
        }
    }
}
