import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books

// The printed book page by page as printed, in the active mushaf palette: a bar (back, the
// title, the current page's label, the search, contents and jump buttons) over a right-to-left
// pager of the pack's pages, each in a zoom view of its own (1 to 5; swipes turn no page while
// one is enlarged, a double tap returns it). The rules are BookReaderState's.
Rectangle {
    id: screen
    // 0: the page last shown.
    property int page: 0
    property real safeTop: 0
    property real safeBottom: 0
    readonly property alias readerState: rs
    readonly property var mushafPalette: MushafPaletteScope.palette
    readonly property ListView pager: pagerLoader.item
    readonly property alias jumpDialog: jump
    readonly property alias contentsSheet: contents
    readonly property var searchScreen: searchLoader.item
    property bool zoomed: false

    objectName: "bookReaderScreen"
    color: Qt.tint(mushafPalette.paper, KitRules.opacity(mushafPalette.ink, mushafPalette.isDark ? 0.10 : 0.07))
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    BookReaderState {
        id: rs
        requestedPage: screen.page
    }
    Component.onCompleted: rs.start()

    function openSearch() {
        searchLoader.active = true
    }

    function goTo(page) {
        if (!pager)
            return
        pager.currentIndex = Math.max(0, Math.min(rs.pageCount - 1, page - 1))
        pager.positionViewAtIndex(pager.currentIndex, ListView.Beginning)
    }

    Rectangle {
        id: bar
        objectName: "bookReaderBar"
        width: parent.width
        height: screen.safeTop + 60
        color: AppColors.surface
        z: 2
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppColors.border }

        Row {
            x: 12
            y: screen.safeTop + 10
            width: parent.width - 24
            height: 40
            spacing: 8
            GlassBackButton { objectName: "bookReaderBack"; size: 38; anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 38 - 8 - (buttons.visible ? buttons.width + 8 : 0)
                Text {
                    objectName: "bookReaderTitle"
                    width: parent.width
                    text: rs.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: AppColors.textPrimary
                    Accessible.name: rs.title
                }
                Text {
                    objectName: "bookReaderPageLine"
                    visible: rs.available
                    width: parent.width
                    text: rs.pageLabel + (rs.author !== "" ? " · " + rs.author : "")
                    elide: Text.ElideRight
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                    color: AppColors.textSecondary
                }
            }
            Row {
                id: buttons
                visible: rs.available
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                SolidChromeIconButton {
                    objectName: "bookReaderSearch"
                    size: 36; iconSize: 15; glyph: 0xF002
                    pressAction: () => screen.openSearch()
                    ToolTip.text: "البحث في الكتاب"
                    Accessible.name: "البحث في الكتاب"
                }
                SolidChromeIconButton {
                    objectName: "bookReaderContents"
                    size: 36; iconSize: 15; glyph: 0xF03A
                    pressAction: () => contents.open()
                    ToolTip.text: "الفهرس"
                    Accessible.name: "الفهرس"
                }
                SolidChromeIconButton {
                    objectName: "bookReaderJump"
                    size: 36; iconSize: 15; glyph: 0xF292
                    pressAction: () => jump.open()
                    ToolTip.text: "الانتقال إلى صفحة"
                    Accessible.name: "الانتقال إلى صفحة"
                }
            }
        }
    }

    Text {
        objectName: "bookReaderMissing"
        visible: !rs.loading && !rs.available
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "الكتاب غير موجود على الجهاز. نزّله من قائمة الكتب."
        font.family: AppTheme.current.font.family
        font.pixelSize: 15
        color: AppColors.textSecondary
    }

    Loader {
        id: pagerLoader
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        active: !rs.loading && rs.available
        sourceComponent: ListView {
            id: list
            objectName: "bookReaderPager"
            orientation: ListView.Horizontal
            layoutDirection: Qt.RightToLeft
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            interactive: !screen.zoomed
            clip: true
            model: rs.pageCount
            currentIndex: rs.startPage - 1
            cacheBuffer: width
            Component.onCompleted: positionViewAtIndex(currentIndex, ListView.Beginning)
            onCurrentIndexChanged: {
                rs.currentPage = currentIndex + 1
                screen.zoomed = false
            }
            delegate: BookReaderPage {
                width: list.width
                height: list.height
                page: index + 1
                current: ListView.isCurrentItem
                pageWidth: rs.pageWidth
                pageHeight: rs.pageHeight
                mushafPalette: screen.mushafPalette
                bottomInset: screen.safeBottom
                onZoomedChanged: if (current) screen.zoomed = zoomed
            }
        }
    }

    // The search over the reader; a chosen hit turns the reader to its page.
    Loader {
        id: searchLoader
        anchors.fill: parent
        z: 3
        active: false
        sourceComponent: BookSearchScreen {
            mushafPalette: screen.mushafPalette
            safeTop: screen.safeTop
            safeBottom: screen.safeBottom
            onClosed: page => {
                searchLoader.active = false
                if (page > 0)
                    screen.goTo(page)
            }
        }
    }

    BookJumpDialog {
        id: jump
        readerState: rs
        onChosen: page => screen.goTo(page)
    }
    BookContentsSheet {
        id: contents
        readerState: rs
        mushafPalette: screen.mushafPalette
        onChosen: page => screen.goTo(page)
    }
}
