import QtQuick
import QtQuick.Controls
import Qirfa.Settings
import Qirfa.Theme

ApplicationWindow {
    id: window
    width: 1280
    height: 860
    visible: true
    title: "مصحف الصدفية"

    // The interface is Arabic, right to left, for the whole run.
    readonly property bool rightToLeft: true
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    // Colours and type come from the active mushaf palette's chrome.
    color: AppTheme.current.scaffoldBackground
    font: AppTheme.current.font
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

    MushafTheme {
        anchors.fill: parent

        Label {
            anchors.centerIn: parent
            text: window.title
            font: AppTheme.current.displayLarge.font
            color: AppColors.textPrimary
            textFormat: Text.PlainText
        }
    }
}
