import QtQuick
import Qirfa.Theme
import Qirfa.Guide
import Qirfa.Quran.Shared
import Qirfa.Quran.Chrome

// The chrome that stays with the printed page: the surah chip, the juz chip, the page bookmark,
// the next-prayer pill and the printed page foot, placed by `mode` (over one page, as a header
// over a scroll, or as the foot under a page in a scroll). PersistentReaderChromeState decides
// what shows; the reader supplies the actions, each called with nothing.
Item {
    id: chrome

    property var controller: null
    property int page: 0
    property var bookmarkedPages: []
    property var toggleBookmarkAction: null
    property var openBookmarksAction: null
    property var surahTapAction: null
    property var juzTapAction: null
    property var pagePlateTapAction: null
    property var hizbTapAction: null
    property bool spread: false
    property int mode: PersistentReaderChromeState.Overlay
    // The reader's overview animation, 0..1; the pill fades out as it rises.
    property real overviewProgress: 0
    // A MushafPageChrome or {surahName, juz}; null when the page view has none.
    property var headerChrome: null
    property rect pageRect: Qt.rect(0, 0, 0, 0)
    property real leftInset: 0
    property real rightInset: 0
    // The window, for the tablet scale; the safe area (none on the desktop).
    property size windowSize: Qt.size(Window.width, Window.height)
    property real safeTop: 0
    property real safeLeft: 0
    property real safeBottom: 0

    readonly property var palette: MushafPaletteScope.palette
    readonly property bool pageIsDark: ReaderShared.pageOverlayIsDark(palette)
    readonly property var ink: ReaderChromeLayout.inkOf(palette, pageIsDark)
    readonly property real s: ReaderChromeLayout.tabletScale(windowSize.width, windowSize.height)
    readonly property real e: ReaderChromeLayout.edgePadding(windowSize.width, windowSize.height)
    readonly property real chipHeight: 24 * s
    readonly property bool overlay: mode === PersistentReaderChromeState.Overlay
    readonly property bool footerMode: mode === PersistentReaderChromeState.ScrollFooter
    readonly property real rowBottom: state.backdrop ? 18 * s + 8 : 8
    readonly property alias state: chromeState
    readonly property alias chipRow: chipRow
    readonly property alias foot: foot
    readonly property alias prayerPill: prayerPill
    readonly property alias surahChip: surahChip
    readonly property alias juzChip: juzChip
    readonly property alias startBookmark: startBookmark
    readonly property alias endBookmark: endBookmark

    PersistentReaderChromeState {
        id: chromeState
        controller: chrome.controller
        page: chrome.page
        mode: chrome.mode
        spread: chrome.spread
        headerChrome: chrome.headerChrome
        bookmarkedPages: chrome.bookmarkedPages
        pageRect: chrome.overlay ? chrome.pageRect : Qt.rect(0, 0, 0, 0)
        availableWidth: Math.max(0, chrome.width - 28 * chrome.s - chrome.safeLeft)
        tabletScale: chrome.s
        safeLeft: chrome.safeLeft
    }

    visible: chromeState.shown
    implicitHeight: overlay ? 0
        : footerMode ? 8 + foot.height + (windowSize.width > windowSize.height && s === 1
                                          ? Math.max(4, safeBottom) : safeBottom + e)
        : safeTop + e + chipHeight + rowBottom
    // Positions are explicit: the groups' own rows run right to left.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function run(action) {
        if (typeof action !== "function") return
        ReaderChromeLayout.selectionClick()
        action()
    }

    // Under a header over a scroll: the page fades out under the chips.
    Rectangle {
        visible: chromeState.backdrop
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(chrome.palette.paper.r, chrome.palette.paper.g, chrome.palette.paper.b, chrome.pageIsDark ? 0.96 : 0.98) }
            GradientStop { position: 0.42; color: Qt.rgba(chrome.palette.paper.r, chrome.palette.paper.g, chrome.palette.paper.b, chrome.pageIsDark ? 0.72 : 0.82) }
            GradientStop { position: 1; color: Qt.rgba(chrome.palette.paper.r, chrome.palette.paper.g, chrome.palette.paper.b, 0) }
        }
    }

    ReaderTopChipRow {
        id: chipRow
        visible: chromeState.chipRow
        fitSlots: chrome.overlay
        centreShown: chromeState.prayerPill && prayerPill.model.shown
        x: chrome.overlay ? 14 * chrome.s + chrome.safeLeft : chrome.leftInset
        y: chrome.overlay ? chrome.e : chrome.safeTop + chrome.e
        width: chrome.overlay ? chromeState.availableWidth : Math.max(0, chrome.width - chrome.leftInset - chrome.rightInset)
        height: chrome.chipHeight

        startGroup: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 6
            ReaderChromePill {
                id: surahChip
                visible: chromeState.surahChip
                anchors.verticalCenter: parent.verticalCenter
                GuideTarget.key: visible ? "reader.surahChip" : ""
                text: chromeState.surahChipText
                surahNumber: chromeState.surahChipNumber
                color: chrome.ink.text
                tapAction: function () { chrome.run(chrome.surahTapAction) }
            }
            ReaderPageBookmarkButton {
                id: startBookmark
                visible: chromeState.bookmarkInStart
                anchors.verticalCenter: parent.verticalCenter
                side: chrome.chipHeight
                bookmarked: chromeState.bookmarked
                ink: chrome.ink
                toggleAction: chrome.toggleBookmarkAction
                openBookmarksAction: chrome.openBookmarksAction
            }
        }
        endGroup: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 6
            ReaderPageBookmarkButton {
                id: endBookmark
                visible: chromeState.bookmarkInEnd
                anchors.verticalCenter: parent.verticalCenter
                side: chrome.chipHeight
                bookmarked: chromeState.bookmarked
                ink: chrome.ink
                toggleAction: chrome.toggleBookmarkAction
                openBookmarksAction: chrome.openBookmarksAction
            }
            ReaderChromePill {
                id: juzChip
                visible: chromeState.juzChip
                anchors.verticalCenter: parent.verticalCenter
                GuideTarget.key: visible ? "reader.juzChip" : ""
                text: chromeState.juzChipText
                juzNumber: chromeState.juz
                color: chrome.ink.text
                tapAction: function () { chrome.run(chrome.juzTapAction) }
            }
        }
        centre: ReaderPrayerPill {
            id: prayerPill
            visible: chipRow.centreShown
            GuideTarget.key: visible ? "reader.prayerPill" : ""
            textColor: chrome.ink.text
            fill: chrome.ink.fill
            stroke: chrome.ink.stroke
            opacity: chromeState.prayerPillFades ? 1 - Math.max(0, Math.min(1, chrome.overviewProgress)) : 1
        }
    }

    ReaderPrintedPageFoot {
        id: foot
        visible: chromeState.foot
        page: chrome.page
        pageIsDark: chrome.pageIsDark
        tabletScale: chrome.s
        footWidth: chrome.overlay ? chromeState.footWidth : width
        showPageNumber: chromeState.pageNumber
        pageTapAction: chrome.pagePlateTapAction
        hizbTapAction: chrome.hizbTapAction
        x: chrome.overlay ? 14 * chrome.s + chrome.safeLeft + chromeState.footLeftInset : chrome.leftInset
        width: chrome.overlay
            ? Math.max(0, chromeState.availableWidth - chromeState.footLeftInset - chromeState.footRightInset)
            : Math.max(0, chrome.width - chrome.leftInset - chrome.rightInset)
        y: chrome.overlay ? chrome.height - chrome.e - height : 8
    }
}
