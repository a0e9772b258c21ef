import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.TrayTools

// The ayah tray's mode row: "درج الآية", compact or full, and what the chosen
// mode does.
Column {
    id: setting

    property bool dividerAbove: false

    width: parent ? parent.width : 0
    topPadding: 14
    bottomPadding: 14
    spacing: 8

    TrayModeSettingState { id: screenState }

    Rectangle {
        width: parent.width - 64
        x: setting.LayoutMirroring.enabled ? 0 : 64
        y: 0
        height: 0.6
        visible: setting.dividerAbove
        color: AppColors.border
    }
    Text {
        x: 16
        width: setting.width - 32
        text: "درج الآية"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 15
        font.weight: 600
    }
    QirfaAdaptiveSegmentedControl {
        objectName: "tray-mode"
        x: 16
        width: setting.width - 32
        controlHeight: 36
        labels: ["مختصر", "كامل"]
        selectedIndex: screenState.selectedIndex
        tintColor: AppColors.accent
        selectedLabelColor: "white"
        onActivated: index => screenState.choose(index)
    }
    Text {
        x: 16
        width: setting.width - 32
        text: screenState.explanation
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
    }
}
