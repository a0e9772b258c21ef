import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// "إعدادات التفسير": the text size on the study ladder, the line spacing (±0.04 within its
// limits) and justification; each change is kept in the sheet's copy and reported at once;
// "تم" closes it.
Column {
    id: sheet
    property var settings: TafsirReaderSheets.pendingSettings
    property var changedAction: TafsirReaderSheets.pendingChanged

    objectName: "tafsirSettingsSheet"
    width: parent ? parent.width : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 24

    TafsirSheetModel { id: labels }

    function update(next) {
        sheet.settings = next
        if (typeof sheet.changedAction === "function")
            sheet.changedAction(next)
    }

    Text {
        width: sheet.width
        bottomPadding: 16
        text: "إعدادات التفسير"
        horizontalAlignment: Text.AlignHCenter
        font.family: AppTheme.current.font.family
        font.pixelSize: 20
        font.weight: 600
        color: AppColors.textPrimary
    }
    TafsirScaleControl {
        objectName: "settingsTextSize"
        x: 16
        width: sheet.width - 32
        title: "حجم النص"
        value: sheet.settings ? labels.textSizeLabel(sheet.settings.fontScale) : ""
        shrinkAction: sheet.settings && sheet.settings.fontScale > 0.861 ? () => sheet.update(sheet.settings.stepped(-1)) : null
        growAction: sheet.settings && sheet.settings.fontScale < 1.499 ? () => sheet.update(sheet.settings.stepped(1)) : null
    }
    Item { width: 1; height: 8 }
    TafsirScaleControl {
        objectName: "settingsLineSpacing"
        x: 16
        width: sheet.width - 32
        title: "تباعد السطور"
        value: sheet.settings ? labels.lineSpacingLabel(sheet.settings.lineHeightScale) : ""
        shrinkAction: () => sheet.update(sheet.settings.withLineHeightScale(sheet.settings.lineHeightScale - 0.04))
        growAction: () => sheet.update(sheet.settings.withLineHeightScale(sheet.settings.lineHeightScale + 0.04))
    }
    Item {
        objectName: "settingsJustify"
        x: 16
        width: sheet.width - 32
        height: 56
        Text {
            anchors.left: parent.left
            anchors.right: justify.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "محاذاة مضبوطة للتفسير"
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            color: AppColors.textPrimary
        }
        QirfaAdaptiveSwitch {
            id: justify
            objectName: "settingsJustifySwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            value: sheet.settings ? sheet.settings.justifyText : true
            onSwitched: (on) => sheet.update(sheet.settings.withJustifyText(on))
        }
    }
    Item { width: 1; height: 16 }
    QirfaAdaptiveButton {
        objectName: "settingsDone"
        x: 16
        width: sheet.width - 32
        height: 48
        prominent: true
        text: "تم"
        pressAction: () => Kit.close(sheet)
    }
}
