import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The method picker's content: "طريقة الحساب" over the 21 methods, the current one checked
// (as it was when the sheet opened). A tap chooses and closes at once.
Column {
    id: sheet

    property var rows: []
    property var chooseAction: null

    objectName: "method-picker"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    width: parent ? parent.width : 0
    topPadding: 8

    Text {
        x: 24
        width: sheet.width - 48
        bottomPadding: 8
        text: "طريقة الحساب"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 20
        font.weight: 600
    }
    Repeater {
        model: sheet.rows
        MethodOptionRow {
            required property var modelData
            width: sheet.width
            option: modelData
            tapAction: function () {
                if (sheet.chooseAction)
                    sheet.chooseAction(modelData.id)
                Kit.close(sheet, modelData.id)
            }
        }
    }
    Item { width: 1; height: 16 }
}
