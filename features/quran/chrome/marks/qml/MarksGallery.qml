import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Registry
import Qirfa.Quran.Chrome
import Qirfa.Quran.Chrome.Marks

// A test-mode sheet of the saved pages and ayah marks views, right to left, in one palette
// (`paletteId`): the saved-pages sheet with 3 and with 12 pages (the second filtered by
// `query`) and with none, the return card at rest and mid-drag, the swatches with one
// selected, the strip below and above its button, and the range bar idle and sharing.
Rectangle {
    id: gallery
    property string paletteId: "default_light"
    property string query: "٥"
    readonly property var mushafPalette: MushafThemeCatalog.paletteById(paletteId)
    // The registered reader controller, when there is one: the rows' header values.
    readonly property var controller: Services.isRegistered("QuranController") ? Services.find("QuranController") : null
    readonly property var threePages: [3, 50, 106]
    readonly property var twelvePages: [1, 5, 15, 50, 77, 106, 150, 205, 255, 305, 450, 585]
    property int picks: 0
    property int lastPick: 2
    property int clears: 0

    readonly property alias threeSheet: threeSheet
    readonly property alias twelveSheet: twelveSheet
    readonly property alias emptySheet: emptySheet
    readonly property alias restingCard: restingCard
    readonly property alias draggedCard: draggedCard
    readonly property alias swatches: swatches
    readonly property alias hoverTop: hoverTop
    readonly property alias hoverLow: hoverLow
    readonly property alias idleBar: idleBar
    readonly property alias sharingBar: sharingBar

    width: 1180
    height: 900
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component.onCompleted: {
        applyPalette()
        if (controller) {
            for (const page of twelvePages)
                controller.resolveChromeForLibyanPage(page)
        }
        draggedCard.state.panBy(30, 12)
        hoverTop.show()
        hoverLow.show()
    }
    onPaletteIdChanged: applyPalette()
    function applyPalette() {
        AppColors.chrome = MushafThemeCatalog.chromeOf(mushafPalette)
    }

    component Caption: Text {
        color: AppColors.textSecondary
        font: ReaderChromeLayout.font(12, 600)
        textFormat: Text.PlainText
    }
    component SheetFrame: Rectangle {
        width: 360
        height: 560
        radius: 24
        color: AppColors.background
        border.color: AppColors.border
        clip: true
    }

    MushafPaletteScope {
        anchors.fill: parent
        mushafPalette: gallery.mushafPalette

        // The strip above the others: its button at y 40 (opens below) and lower down (above).
        Row {
            id: sheets
            x: 20
            y: 96
            spacing: 16
            SheetFrame {
                PageBookmarksSheet {
                    id: threeSheet
                    width: parent.width
                    request: ({ pages: gallery.threePages, controller: gallery.controller })
                }
            }
            SheetFrame {
                PageBookmarksSheet {
                    id: twelveSheet
                    width: parent.width
                    request: ({ pages: gallery.twelvePages, controller: gallery.controller })
                    Component.onCompleted: searchField.field.input.text = gallery.query
                }
            }
            Column {
                spacing: 16
                SheetFrame {
                    height: 260
                    PageBookmarksSheet {
                        id: emptySheet
                        width: parent.width
                        request: ({ pages: [], controller: null })
                    }
                }
                Caption { text: "بطاقة العودة: ساكنة، ثم في منتصف السحب" }
                Row {
                    spacing: 40
                    ReaderReturnCard { id: restingCard; page: 2 }
                    ReaderReturnCard { id: draggedCard; page: 245 }
                }
            }
        }

        Column {
            x: 20
            y: sheets.y + 580
            width: parent.width - 40
            spacing: 12
            Caption { text: "ألوان العلامات (المحدد: " + gallery.lastPick + ")" }
            AyahMarkSwatches {
                id: swatches
                selected: gallery.lastPick
                pickAction: (index) => { gallery.picks++; gallery.lastPick = index }
            }
            Caption { text: "شريط المقطع: خامل، ثم أثناء المشاركة" }
            Row {
                spacing: 16
                AyahRangeBar {
                    id: idleBar
                    width: 520
                    range: ({ surah: 2, fromAyah: 5, toAyah: 7 })
                    surahName: "البقرة"
                    copyAction: () => {}
                    shareAction: () => {}
                    clearAction: () => gallery.clears++
                }
                AyahRangeBar {
                    id: sharingBar
                    width: 520
                    range: ({ surah: 2, fromAyah: 255, toAyah: 255 })
                    surahName: "البقرة"
                    sharing: true
                    copyAction: () => {}
                    shareAction: () => {}
                    clearAction: () => gallery.clears++
                }
            }
        }

        Row {
            x: 20
            y: 30
            spacing: 40
            Caption { text: "الشريط تحت زره (أعلى الشاشة)"; anchors.verticalCenter: parent.verticalCenter }
            AyahMarkSwatchHover {
                id: hoverTop
                selected: gallery.lastPick
                pickAction: (index) => { gallery.picks++; gallery.lastPick = index }
                HighlighterButton {}
            }
        }
        Row {
            x: 640
            y: sheets.y + 610
            spacing: 40
            Caption { text: "الشريط فوق زره"; anchors.verticalCenter: parent.verticalCenter }
            AyahMarkSwatchHover {
                id: hoverLow
                selected: gallery.lastPick
                pickAction: (index) => { gallery.picks++; gallery.lastPick = index }
                HighlighterButton {}
            }
        }
    }

    component HighlighterButton: Rectangle {
        width: 40
        height: 40
        radius: 20
        color: AppColors.card
        border.color: AppColors.border
        FaIcon { anchors.centerIn: parent; glyph: 0xF591; size: 16; color: AppColors.textPrimary }
    }
}
