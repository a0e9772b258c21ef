import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// "محفوظات التفسير": the book's saved passages in reading order, each with a one-line snippet;
// one closes the sheet with its entry index. None saved: the empty state.
Column {
    id: sheet
    property QtObject source: TafsirReaderSheets.pendingSource
    readonly property alias model: rows

    objectName: "tafsirBookmarksSheet"
    width: parent ? parent.width : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 24
    spacing: 4

    TafsirSheetModel { id: rows; source: sheet.source }

    Text {
        width: sheet.width
        bottomPadding: 12
        text: "محفوظات التفسير"
        horizontalAlignment: Text.AlignHCenter
        font.family: AppTheme.current.font.family
        font.pixelSize: 20
        font.weight: 600
        color: AppColors.textPrimary
    }
    Repeater {
        model: rows.savedRows
        TafsirSheetTile {
            required property var modelData
            x: 16
            width: sheet.width - 32
            glyph: Icons.glyph("bookmarkOutline")
            glyphRegular: true
            title: modelData.title
            subtitle: modelData.subtitle
            tapAction: () => Kit.close(sheet, modelData.index)
        }
    }
    TafsirSheetEmptyState {
        objectName: "bookmarksEmpty"
        x: 16
        width: sheet.width - 32
        topPadding: 32
        visible: rows.savedRows.length === 0
        glyph: Icons.glyph("bookBookmark")
        title: "لا توجد آيات محفوظة"
        message: "اضغط علامة الحفظ أثناء قراءة الآية لإضافتها هنا."
    }
}
