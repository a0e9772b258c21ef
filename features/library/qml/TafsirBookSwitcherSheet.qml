import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// "اختر التفسير": one row per book, 4 apart, the current one tinted and ticked; a tap closes
// the sheet with that book. After the last, "تفاسير أخرى للتنزيل" closes it with the marker
// book that asks for the packs screen.
Column {
    id: sheet
    property var books: TafsirBookSwitcher.pendingBooks
    property string currentId: TafsirBookSwitcher.pendingCurrent

    objectName: "tafsirBookSwitcher"
    width: parent ? parent.width : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 24
    spacing: 4

    Text {
        width: sheet.width
        bottomPadding: 12
        text: "اختر التفسير"
        horizontalAlignment: Text.AlignHCenter
        font.family: AppTheme.current.font.family
        font.pixelSize: 20
        font.weight: 600
        color: AppColors.textPrimary
    }
    Repeater {
        model: sheet.books || []
        TafsirBookRow {
            required property var modelData
            objectName: "switcherBook-" + modelData.id
            x: 16
            width: sheet.width - 32
            book: modelData
            selected: modelData.id === sheet.currentId
            tapAction: () => Kit.close(sheet, modelData)
        }
    }
    Item {
        objectName: "switcherMoreBooks"
        x: 16
        width: sheet.width - 32
        height: 48
        Accessible.role: Accessible.Button
        Accessible.name: "تفاسير أخرى للتنزيل"
        Row {
            anchors.centerIn: parent
            spacing: 8
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.glyph("download")
                size: 14
                color: AppColors.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "تفاسير أخرى للتنزيل"
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: Font.Bold
                color: AppColors.accent
            }
        }
        TapHandler {
            onTapped: Kit.close(sheet, { id: TafsirSwitcherSupport.moreBooksId(), type: "tafsirBook", title_ar: "", status: "available" })
        }
    }
}
