import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Shared
import Qirfa.Quran.Chrome

// A test-mode sheet of the reader chrome's blocks and the shared reader controls, right to
// left, in one palette (`paletteId`).
Rectangle {
    id: gallery
    property string paletteId: "default_light"
    readonly property var mushafPalette: MushafThemeCatalog.paletteById(paletteId)
    readonly property bool pageIsDark: ReaderShared.pageOverlayIsDark(mushafPalette)
    readonly property var ink: ReaderChromeLayout.inkOf(mushafPalette, pageIsDark)
    property int taps: 0
    property int seekedTo: -1
    property bool altMode: false

    readonly property alias textPill: textPill
    readonly property alias surahPill: surahPill
    readonly property alias juzPill: juzPill
    readonly property alias emptyPill: emptyPill
    readonly property alias wrapClosed: wrapClosed
    readonly property alias wrapHalf: wrapHalf
    readonly property alias pressButton: pressButton
    readonly property alias disabledRow: disabledRow
    readonly property alias scrubRow: scrubRow
    readonly property alias searchField: searchField
    readonly property alias waqafat: waqafat
    readonly property alias modeSlot: modeSlot

    width: 1100
    height: 860
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component.onCompleted: applyPalette()
    onPaletteIdChanged: applyPalette()
    function applyPalette() {
        AppColors.chrome = MushafThemeCatalog.chromeOf(mushafPalette)
    }

    component Caption: Text {
        color: AppColors.textSecondary
        font: ReaderChromeLayout.font(12, 600)
        textFormat: Text.PlainText
    }
    component Heading: Text {
        color: AppColors.textPrimary
        font: ReaderChromeLayout.font(15, 800)
        textFormat: Text.PlainText
    }

    MushafPaletteScope {
        anchors.fill: parent
        mushafPalette: gallery.mushafPalette

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 14

            Heading { text: "أحبار الشريط: " + gallery.mushafPalette.label }
            Row {
                spacing: 10
                Repeater {
                    model: [["النص", gallery.ink.text], ["التعبئة", gallery.ink.fill], ["الحد", gallery.ink.stroke]]
                    delegate: Rectangle {
                        required property var modelData
                        width: 120; height: 36; radius: 8
                        color: gallery.mushafPalette.paper
                        border.color: AppColors.border
                        Rectangle { anchors.fill: parent; anchors.margins: 4; radius: 6; color: modelData[1] }
                        Caption { anchors.centerIn: parent; text: modelData[0]; color: gallery.pageIsDark ? "white" : "black" }
                    }
                }
            }

            Heading { text: "حبوب الشريط" }
            Rectangle {
                width: 620; height: 40; radius: 10
                color: gallery.mushafPalette.paper
                Row {
                    anchors.centerIn: parent
                    spacing: 12
                    ReaderChromePill { id: textPill; text: "الصفحة ٣"; color: gallery.ink.text; tapAction: () => gallery.taps++; tourKey: "reader.pagePill" }
                    ReaderChromePill { id: surahPill; text: "سورة البقرة"; surahNumber: 2; juzNumber: 1; color: gallery.ink.text; tapAction: () => gallery.taps++ }
                    ReaderChromePill { id: juzPill; text: "الجزء الأول"; juzNumber: 1; color: gallery.ink.text }
                    ReaderChromePill { id: emptyPill; text: ""; tapAction: () => gallery.taps++ }
                    Caption { text: "(حبة فارغة قبل هذا)"; anchors.verticalCenter: parent.verticalCenter }
                }
            }

            Heading { text: "غلاف الحافة: النظرة العامة مغلقة، ثم في منتصفها" }
            Row {
                spacing: 16
                ReaderChromeEdgeWrap {
                    id: wrapClosed
                    width: 420; height: 48
                    color: ReaderSolidChromePalette.topActionFill
                    contentInsets: ({ left: 12, top: 8, right: 12, bottom: 8 })
                    borderColor: AppColors.accent
                    borderWidth: 2
                    overviewGround: "#202020"
                    overviewT: 0
                    Caption { text: "t = 0"; anchors.verticalCenter: parent.verticalCenter }
                }
                ReaderChromeEdgeWrap {
                    id: wrapHalf
                    width: 420; height: 48
                    color: ReaderSolidChromePalette.topActionFill
                    contentInsets: ({ left: 12, top: 8, right: 12, bottom: 8 })
                    borderColor: AppColors.accent
                    borderWidth: 2
                    overviewGround: "#202020"
                    overviewT: 0.5
                    Caption { text: "t = 0.5"; anchors.verticalCenter: parent.verticalCenter }
                }
            }

            Heading { text: "الأزرار" }
            Row {
                spacing: 16
                ReaderTopIconButton { icon: Fa.ellipsis; label: "القائمة"; tapAction: () => gallery.taps++; tourKey: "reader.menu" }
                ReaderLandscapeChromeAction { icon: Fa.bookmark; label: "علامة"; color: gallery.ink.text; tapAction: () => gallery.taps++ }
                PressScaleButton {
                    id: pressButton
                    width: 160
                    fillColor: AppColors.accentFill
                    borderColor: AppColors.border
                    semanticsLabel: "استمع"
                    action: () => gallery.taps++
                    Text {
                        anchors.centerIn: parent
                        text: "استمع"
                        color: AppColors.onAccentFill
                        font: ReaderChromeLayout.font(14, 700)
                    }
                }
                ReaderModeSlot {
                    id: modeSlot
                    width: 200
                    key: gallery.altMode ? "reader-search" : "reader-normal"
                    sourceComponent: gallery.altMode ? searchMode : normalMode
                }
            }
            Component { id: normalMode; Rectangle { width: 180; height: 36; radius: 18; color: AppColors.card; Caption { anchors.centerIn: parent; text: "الوضع العادي" } } }
            Component { id: searchMode; Rectangle { width: 180; height: 52; radius: 12; color: AppColors.accentFill; Caption { anchors.centerIn: parent; text: "وضع البحث" } } }

            Heading { text: "شريط التقدم: معطل، ثم قابل للسحب" }
            MiniPlayerProgressRow {
                id: disabledRow
                width: 520
                fallbackProgress: 0.3
            }
            MiniPlayerProgressRow {
                id: scrubRow
                width: 520
                position: 754000
                duration: 3605000
                seekAction: ms => gallery.seekedTo = ms
            }

            Heading { text: "حقل البحث" }
            QuranAudioPickerSearchField {
                id: searchField
                width: 420
                hintText: "ابحث باسم السورة أو رقمها"
            }

            Heading { text: "نص الوقفات" }
            WaqafatText {
                id: waqafat
                width: 900
                note: "قال تعالى {الحمد لله رب العالمين} ثم قال <img src=\"x.png\"> و <a href=\"y\">رابط</a>"
            }
        }
    }
}
