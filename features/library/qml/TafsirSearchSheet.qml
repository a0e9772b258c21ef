import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// "بحث في التفسير": the exact text of the field searched in every passage's label and text
// (the first 80 in reading order), each result with the match in its snippet; a result
// closes the sheet with its entry index.
Item {
    id: sheet
    property QtObject source: TafsirReaderSheets.pendingSource
    readonly property alias model: rows

    objectName: "tafsirSearchSheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirSheetModel { id: rows; source: sheet.source }

    Column {
        id: head
        x: 16
        y: 8
        width: sheet.width - 32
        Text {
            width: parent.width
            text: "بحث في التفسير"
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: 600
            color: AppColors.textPrimary
        }
        Item { width: 1; height: 16 }
        TafsirSheetSearchField {
            objectName: "tafsirSearchField"
            width: parent.width
            hint: "ابحث في نص التفسير..."
            autofocus: true
            changeAction: (text) => rows.query = text
        }
    }
    TafsirSheetList {
        objectName: "tafsirSearchResults"
        x: 16
        width: sheet.width - 32
        anchors.top: head.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        rows: rows.searchRows
        emptyText: rows.query.trim().length === 0 ? "ابدأ بكتابة كلمة" : "لا توجد نتائج"
        chooseAction: (index) => Kit.close(sheet, index)
    }
}
