import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// The tafsir under the ayahs: the whole mushaf ayah by ayah in one scroll, each passage of the
// chosen book under the ayah it ends on, under a top bar with the place at the top and the
// book's chip. The list is made at the anchor ayah (and again at every book switch, so the
// ayah at the top keeps its height), building only the ayahs near the screen. No book: the
// way to the tafsir packs. The rules are TafsirUnderAyahsScreenState's.
Rectangle {
    id: screen
    property int surah: 1
    property int ayah: 1
    property string bookId: ""
    property TafsirUnderAyahsOpener opener: null
    // The window's safe areas (none on the desktop).
    property real safeTop: 0
    property real safeBottom: 0
    readonly property alias screenState: sst
    readonly property ListView list: listLoader.item
    property bool alive: true
    property bool awaitingPacks: false

    objectName: "tafsirUnderAyahsScreen"
    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Component.onDestruction: alive = false

    TafsirUnderAyahsScreenState {
        id: sst
        surah: screen.surah
        ayah: screen.ayah
        bookId: screen.bookId
        opener: screen.opener
        topInset: screen.safeTop + 64
        onGenerationChanged: {
            listLoader.sourceComponent = null
            listLoader.sourceComponent = ayahList
        }
    }

    // Back from the packs screen: the books are read again.
    StackView.onActivated: {
        if (awaitingPacks) {
            awaitingPacks = false
            sst.packsClosed()
        }
    }

    function chooseBook() {
        if (!sst.canChooseBook || sst.switching)
            return
        sst.selectionClick()
        TafsirBookSwitcher.show(screen, sst.currentBookId).then(book => {
            if (book && screen.alive)
                sst.switchToBook(book, screen.placeOffset())
        })
    }
    // How far below the screen's top the place's item stands (under the bar when off screen).
    function placeOffset() {
        const view = screen.list
        const item = view ? view.itemAtIndex(sst.placeIndex) : null
        return item ? item.y - view.contentY : sst.topInset
    }
    function openPacks() {
        awaitingPacks = LibraryScreens.openLibraryPacks(screen, "tafsir")
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        // Its size is the screen's, not its content's.
        implicitWidth: 0
        implicitHeight: 0
        fadeTop: false
        surroundingBottom: screen.safeBottom
        windowBottom: screen.safeBottom

        BusyIndicator {
            objectName: "tafsirUnderLoading"
            anchors.centerIn: parent
            visible: sst.loading
            running: visible
            palette.dark: AppColors.accent
        }
        Loader {
            id: listLoader
            anchors.fill: parent
            active: !sst.loading && sst.showsAyahs
            sourceComponent: ayahList
        }
        TafsirUnderNoBook {
            objectName: "tafsirUnderNoBook"
            anchors.centerIn: parent
            width: parent.width
            visible: !sst.loading && !sst.showsAyahs
            packsAction: () => screen.openPacks()
        }
    }

    Component {
        id: ayahList
        ListView {
            id: view
            objectName: "tafsirUnderList"
            model: sst.total
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 800
            // The place's ayah is the first whose bottom lies below the bar.
            readonly property int topIndex: indexAt(width / 2, contentY + sst.topInset + 1)
            // The ayah at the top and how far below the screen's top it stands: ayahs above it
            // that grow once their surah is read push nothing down (the list gives them room
            // above instead), as the scroll itself moves only under the reader's hand.
            property int pinIndex: -1
            property real pinOffset: 0
            property bool restoring: false
            function pin() {
                const item = topIndex >= 0 ? itemAtIndex(topIndex) : null
                if (item) {
                    pinIndex = topIndex
                    pinOffset = item.y - contentY
                }
            }
            function restore() {
                const item = pinIndex >= 0 ? itemAtIndex(pinIndex) : null
                if (!item)
                    return
                const wanted = item.y - pinOffset
                if (Math.abs(wanted - contentY) > 0.5) {
                    restoring = true
                    contentY = wanted
                    restoring = false
                }
            }
            function itemResized() { Qt.callLater(view.restore) }
            onTopIndexChanged: if (topIndex >= 0) sst.noteTopIndex(topIndex)
            onContentYChanged: if (!restoring && pinIndex >= 0) pin()
            header: Item { width: 1; height: sst.topInset }
            footer: Item { width: 1; height: screen.safeBottom + 120 }
            delegate: TafsirUnderAyahItem {
                width: view.width
                screenState: sst
                sideMargin: sst.sideMargin(view.width)
                printContext: screen
                onHeightChanged: view.itemResized()
            }
            Component.onCompleted: {
                positionViewAtIndex(sst.anchorIndex, ListView.Beginning)
                contentY = Math.max(originY, contentY - sst.anchorOffset)
                pinIndex = sst.anchorIndex
                pinOffset = sst.anchorOffset
            }
        }
    }

    TafsirUnderTopBar {
        objectName: "tafsirUnderTopBar"
        width: parent.width
        topInset: screen.safeTop
        title: sst.placeTitle
        label: sst.placeLabel
        book: sst.hasBook ? sst.book : null
        chipAction: sst.canChooseBook ? (() => screen.chooseBook()) : null
    }

    // A book switch: the page dimmed and held until the new book's surah is read.
    Rectangle {
        objectName: "tafsirUnderSwitching"
        anchors.fill: parent
        visible: sst.switching
        color: KitRules.opacity(AppTheme.current.scaffoldBackground, 0.6)
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            palette.dark: AppColors.accent
        }
    }
}
