import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Chrome.Marks

// The full tray's first card: the today head, then every shown tool as a tile (those with
// something for the ayah first, each part in the user's order) with "اختيار الأدوات", the
// ayah's actions under "أدوات" and the quick colour row.
TrayCarouselCard {
    id: card
    property Component wordStrip: null
    readonly property var toolRows: { overlay.toolsRevision; AppColors.chrome; return overlay.actionRows() }
    readonly property bool saved: overlay.bookmarked
    readonly property bool hasNote: { overlay.tray.trayRevision; return overlay.tray.noteText.length > 0 }

    function plain(glyph, title, subtitle, action) {
        return { tool: -1, glyph: glyph, title: title, subtitle: subtitle, action: action, dimmed: false,
                 dark: AppColors.isDark, ink: AppColors.textPrimary, muted: AppColors.textSecondary,
                 line: AppColors.border, chevron: true }
    }
    readonly property var studyRows: toolRows.concat([
        plain(TrayGlyphs.Sliders, "اختيار الأدوات", "ما يظهر في هذا الدرج من أدوات الدراسة", "choose")])
    readonly property var actionRows: [
        plain(TrayGlyphs.TextSelect, "تحديد عدة آيات", "إلى آية أخرى، لنسخها ومشاركتها نصًّا أو صورة", "beginRangeFromSelection"),
        plain(TrayGlyphs.Copy, "نسخ الآية", "نسخ النص فقط", "copySelectedAyah"),
        plain(TrayGlyphs.Mic, "سمّع من هنا", "يتابعك من هذه الآية حتى تتوقف", "reciteSelectedAyah"),
        plain(TrayGlyphs.Share, "مشاركة", "النص مع مرجع الآية", "shareSelectedAyahChoosing"),
        plain(saved ? TrayGlyphs.BookmarkSaved : TrayGlyphs.Bookmark, saved ? "إزالة العلامة" : "حفظ علامة",
              saved ? "إزالة الآية من المحفوظات" : "إضافة الآية إلى المحفوظات", "bookmarkSelectedAyah"),
        plain(TrayGlyphs.Highlighter, "تلوين وملاحظة",
              hasNote ? "تعديل اللون والملاحظة المحفوظة" : "ظلّل الآية بلون، وأضف عليها ملاحظة إن شئت", "markSelectedAyah")
    ]

    function tap(row) {
        if (row.action === "choose")
            TrayToolSheets.choose(card)
        else if (row.action)
            kit.runHost(row.action)
        else
            overlay.openTool(row.tool)
    }

    TrayTodayHead {
        id: head
        width: parent.width
        kit: card.kit
        wordStrip: card.wordStrip
    }
    Flickable {
        id: list
        objectName: "trayFirstCardList"
        anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom }
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Column {
            id: column
            width: list.width
            TraySectionLabel { text: "دراسة الآية" }
            TrayToolGrid {
                objectName: "trayActionsTools"
                width: column.width - 24
                source: card.studyRows
                columns: 3
                tap: row => card.tap(row)
            }
            TraySectionLabel { text: "أدوات" }
            TrayToolGrid {
                objectName: "trayActionsActions"
                width: column.width - 24
                source: card.actionRows
                columns: 3
                tap: row => card.tap(row)
            }
            Item {
                objectName: "trayQuickColours"
                width: column.width
                height: 48
                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "تلوين سريع"
                    textFormat: Text.PlainText
                    font.family: "ThmanyahSans"
                    font.pixelSize: 13
                    font.weight: 700
                    color: AppColors.textSecondary
                }
                AyahMarkSwatches {
                    objectName: "trayQuickSwatches"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    size: 22
                    selected: { card.overlay.tray.trayRevision; return card.overlay.tray.markColour }
                    pickAction: index => card.overlay.quickMark(index)
                }
            }
            Item { width: 1; height: 8 }
        }
    }
    TrayFadedToolList {
        anchors.fill: list
        list: list
        ground: card.kit.card
        dark: card.kit.dark
        arrowColor: card.kit.accent
        fadeHeight: 40
        minRest: 24
    }
    TrayScrollReport { overlay: card.overlay; flickable: list; page: card.page }
}
