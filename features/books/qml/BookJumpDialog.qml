import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Books

// "الانتقال إلى صفحة": a printed page number (Western or Arabic-Indic digits) between the
// book's first and last folio; another number leaves the dialog open.
Popup {
    id: dialog
    property BookReaderState readerState: null
    signal chosen(int page)

    objectName: "bookJumpDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(340, (parent ? parent.width : 340) - 32)
    modal: true
    focus: true
    padding: 20
    onOpened: { field.text = ""; field.forceActiveFocus() }

    function go() {
        const page = readerState ? readerState.jumpTarget(field.text) : 0
        if (page > 0) {
            dialog.close()
            dialog.chosen(page)
        }
    }

    background: Rectangle { radius: 18; color: AppColors.card; border.color: AppColors.border }
    contentItem: Column {
        spacing: 14
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Text {
            text: "الانتقال إلى صفحة"
            font.family: AppTheme.current.font.family
            font.pixelSize: 17
            font.weight: Font.DemiBold
            color: AppColors.textPrimary
        }
        TextField {
            id: field
            objectName: "bookJumpField"
            width: parent.width
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9٠-٩]*/ }
            placeholderText: "رقم الصفحة (" + Numerals.format(String(readerState ? readerState.firstFolio : 1)) + " إلى "
                             + Numerals.format(String(readerState ? readerState.lastFolio : 1)) + ")"
            font.family: AppTheme.current.font.family
            onAccepted: dialog.go()
        }
        Row {
            spacing: 8
            layoutDirection: Qt.RightToLeft
            anchors.left: parent.left
            Button { objectName: "bookJumpGo"; text: "انتقال"; onClicked: dialog.go() }
            Button { objectName: "bookJumpCancel"; text: "إلغاء"; flat: true; onClicked: dialog.close() }
        }
    }
}
