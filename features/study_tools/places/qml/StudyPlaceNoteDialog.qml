import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals

// The note of a saved place: "ملاحظة", one field of one to three lines holding the note,
// focused at once, at most `limit` characters as the user sees them (`fits` decides; an edit
// past it is taken back) with its counter; "إلغاء" closes with no answer, "حفظ" with the text.
KitModalRoute {
    id: dialog
    objectName: "studyNoteDialog"
    property string initial
    property var fits: null
    property var lengthOf: null
    property int limit: 140

    enterDuration: 180
    exitDuration: 150
    enterCurve: [0.215, 0.61, 0.355, 1, 1, 1]
    exitCurve: [0.55, 0.055, 0.675, 0.19, 1, 1]
    onOpened: field.forceActiveFocus()

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(380, dialog.width - 48)
        height: column.implicitHeight + 48
        radius: 24
        color: AppColors.card
        border.color: AppColors.border
        opacity: dialog.progress
        scale: 0.94 + 0.06 * dialog.progress
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Accessible.role: Accessible.Dialog
        Accessible.name: "ملاحظة"

        MouseArea { anchors.fill: parent }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 24
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: "ملاحظة"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 18
                font.weight: 800
            }
            TextArea {
                id: field
                objectName: "studyNoteField"
                property string accepted: dialog.initial
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(Math.max(contentHeight, font.pixelSize * 1.5), font.pixelSize * 4.5) + topPadding + bottomPadding
                text: dialog.initial
                placeholderText: "سطر قصير تتذكر به لماذا حفظته"
                placeholderTextColor: AppColors.textMuted
                color: AppColors.textPrimary
                wrapMode: TextEdit.Wrap
                horizontalAlignment: TextEdit.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                onTextChanged: {
                    if (dialog.fits && !dialog.fits(text)) {
                        const at = Math.max(0, cursorPosition - (text.length - accepted.length))
                        text = accepted
                        cursorPosition = Math.min(at, text.length)
                    } else {
                        accepted = text
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: AppColors.background
                    border.color: field.activeFocus ? AppColors.accent : AppColors.border
                }
            }
            Text {
                objectName: "studyNoteCounter"
                Layout.fillWidth: true
                text: Numerals.format((dialog.lengthOf ? dialog.lengthOf(field.text) : field.length) + "/" + dialog.limit)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                font.family: AppTheme.current.font.family
                font.pixelSize: 11
                color: AppColors.textSecondary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                QirfaAdaptiveButton {
                    objectName: "studyNoteCancel"
                    Layout.fillWidth: true
                    text: "إلغاء"
                    gray: true
                    pressAction: function () { dialog.finish(undefined) }
                }
                QirfaAdaptiveButton {
                    objectName: "studyNoteSave"
                    Layout.fillWidth: true
                    text: "حفظ"
                    prominent: true
                    pressAction: function () { dialog.finish(field.text) }
                }
            }
        }
    }
}
