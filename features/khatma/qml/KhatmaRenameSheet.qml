import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

// "اسم الختمة": one field, focused and filled with the title; "حفظ" closes with the trimmed
// text, "إلغاء" with nothing.
Rectangle {
    id: sheet
    property string initialText
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Component.onCompleted: field.forceActiveFocus()
    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12
        Text { text: "اسم الختمة"; font.pixelSize: 16; font.bold: true; color: AppColors.textPrimary }
        Rectangle {
            width: parent.width
            height: 44
            radius: 14
            color: AppColors.surface
            border.width: 1
            border.color: AppColors.border
            TextInput {
                id: field
                objectName: "renameField"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: TextInput.AlignVCenter
                // Mirrored: the right.
                horizontalAlignment: TextInput.AlignLeft
                font.pixelSize: 14
                color: AppColors.textPrimary
                text: sheet.initialText
                onAccepted: Kit.close(sheet, text.trim())
            }
        }
        Row {
            spacing: 8
            AdaptiveFilledButton {
                objectName: "renameSave"
                width: 110
                implicitHeight: 44
                radius: 12
                label: "حفظ"
                fill: AppColors.chrome.tint(KhatmaStyle.green)
                action: () => Kit.close(sheet, field.text.trim())
            }
            AdaptiveFilledButton {
                objectName: "renameCancel"
                width: 110
                implicitHeight: 44
                radius: 12
                label: "إلغاء"
                fill: AppColors.surface
                textColor: AppColors.textPrimary
                action: () => Kit.close(sheet, undefined)
            }
        }
    }
}
