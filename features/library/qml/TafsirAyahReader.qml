import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// The per-ayah tafsir reader: one page per entry, moved by swiping, by the arrow keys (left
// the next entry, right the previous; held keys repeat) and by the toolbar; the top bar with
// search and the bookmark, the toolbar with the position, and a blocking layer while another
// book loads. It takes the keyboard focus when it opens.
FocusScope {
    id: ayahReader
    // The screen whose book and data it starts with (null: `readerState.start` from C++).
    property TafsirReaderScreenState screenState: null
    property int startIndex: 0
    property real topInset: 0
    property real bottomInset: 0
    readonly property alias readerState: st
    readonly property Item pager: pagerLoader.item

    focus: true
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirAyahReaderState {
        id: st
        screen: ayahReader.screenState
        startIndex: ayahReader.startIndex
        onMoveRequested: (index) => { if (pagerLoader.item) pagerLoader.item.moveTo(index) }
        onToast: (text, icon, ms) => {
            const options = { icon: Icons.glyph(icon), iconRegular: Icons.regular(icon) }
            if (ms > 0)
                options.duration = ms
            AppToast.show(ayahReader, text, options)
        }
    }

    function openSearch() {
        TafsirReaderSheets.search(ayahReader, st).then(index => {
            if (typeof index === "number")
                st.jumpToIndex(index)
        })
    }
    function openContents() {
        TafsirReaderSheets.contents(ayahReader, st).then(index => {
            if (typeof index === "number")
                st.jumpToIndex(index)
        })
    }
    function openSettings() {
        TafsirReaderSheets.settings(ayahReader, st.settings, (settings) => st.adoptSettings(settings))
    }
    function switchBook() {
        if (st.switching)
            return
        TafsirBookSwitcher.show(ayahReader, st.bookId).then(book => {
            if (book && book.id)
                st.switchToBook(book.id)
        })
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Left) {
            st.goToRelativeAyah(1)
            event.accepted = true
        } else if (event.key === Qt.Key_Right) {
            st.goToRelativeAyah(-1)
            event.accepted = true
        }
    }
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: AppTheme.current.scaffoldBackground
    }

    Item {
        id: body
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: toolbar.top
        anchors.bottomMargin: -toolbar.height + ayahReader.bottomInset

        Loader {
            id: pagerLoader
            anchors.fill: parent
            // A new book builds a new pager.
            property int generation: st.generation
            onGenerationChanged: { active = false; active = true }
            sourceComponent: pagerComponent
        }

        TafsirTopFadeBar {
            objectName: "tafsirTopBar"
            width: parent.width
            topInset: ayahReader.topInset
            entryId: st.entryId
            surahTitle: st.surahTitle
            ayahLabel: st.ayahLabel
            bookmarked: st.bookmarked
            heard: st.heardIndex >= 0 && st.heardIndex === st.currentIndex
            searchAction: () => ayahReader.openSearch()
            bookmarkAction: () => st.toggleBookmark()
        }

        Rectangle {
            objectName: "tafsirSwitchLayer"
            anchors.fill: parent
            visible: st.switching
            color: KitRules.opacity(AppTheme.current.scaffoldBackground, 0.6)
            z: 20
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                preventStealing: true
                onWheel: (wheel) => wheel.accepted = true
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: st.switching
                palette.dark: AppColors.accent
            }
        }
    }

    TafsirBottomToolbar {
        id: toolbar
        objectName: "tafsirToolbar"
        anchors.bottom: parent.bottom
        width: parent.width
        bottomInset: ayahReader.bottomInset
        positionLabel: st.positionLabel
        previousAction: () => st.goToRelativeAyah(-1)
        nextAction: () => st.goToRelativeAyah(1)
        contentsAction: () => ayahReader.openContents()
        settingsAction: () => ayahReader.openSettings()
    }

    Component {
        id: pagerComponent
        ListView {
            id: view
            objectName: "tafsirPager"
            orientation: ListView.Horizontal
            layoutDirection: Qt.RightToLeft
            snapMode: ListView.SnapOneItem
            boundsBehavior: Flickable.StopAtBounds
            interactive: !st.switching
            // No pages before the view has a size: pages of no width would all be made at once.
            model: view.width > 0 && view.height > 0 ? st.count : 0
            cacheBuffer: 0
            reuseItems: false
            delegate: TafsirPage {
                width: view.width
                height: view.height
                reader: st
                topInset: ayahReader.topInset
                bottomInset: toolbar.height
                switchAction: () => ayahReader.switchBook()
            }
            // The page an index is shown at, animated over 420 ms.
            function moveTo(index) {
                motion.stop()
                const from = view.contentX
                view.positionViewAtIndex(index, ListView.Beginning)
                const to = view.contentX
                if (from === to)
                    return
                view.contentX = from
                motion.from = from
                motion.to = to
                motion.restart()
            }
            NumberAnimation {
                id: motion
                target: view
                property: "contentX"
                duration: 420
                easing.type: Easing.OutCubic
            }
            onMovementEnded: st.pageChanged(view.indexAt(view.contentX + view.width / 2, view.height / 2))
            onCountChanged: if (count > 0) positionViewAtIndex(st.currentIndex, ListView.Beginning)
        }
    }
}
