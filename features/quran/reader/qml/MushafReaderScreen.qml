import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Reader
import Qirfa.Quran.PageView
import Qirfa.Quran.Overlays

// The reader tab: the pager of printed pages in its layout (single pages, two-page spreads
// or the continuous scroll), the bars over it, the wheel and trackpad turns. The shell sets
// the configuration; everything the screen decides is in MushafReaderScreenState.
Item {
    id: screen

    property bool inView: true
    property bool isDesktop: true
    property double bottomInset: 0
    property int chromeRevealToken: 0
    property int bookmarksRevision: 0
    // The desktop shell's content lane, when it narrows the window (else the width).
    property double contentLaneWidth: -1
    signal controlsVisibility(bool visible)

    readonly property alias state: readerState
    readonly property Item pager: layoutLoader.item
    // The pointers down on the reader, for the pinch guard of taps and swipes.
    readonly property MushafTouches touches: screenTouches
    MushafTouches { id: screenTouches }

    MushafReaderScreenState {
        id: readerState
        inView: screen.inView
        isDesktop: screen.isDesktop
        bottomInset: screen.bottomInset
        chromeRevealToken: screen.chromeRevealToken
        bookmarksRevision: screen.bookmarksRevision
        guideContext: screen
        onControlsVisibilityReported: visible => screen.controlsVisibility(visible)
    }

    function reconcile() {
        if (width > 0 && height > 0)
            readerState.reconcileLayout(Qt.size(width, height), 0, 0, 0, 0, contentLaneWidth)
    }
    onWidthChanged: reconcile()
    onHeightChanged: reconcile()
    onContentLaneWidthChanged: reconcile()
    Connections {
        target: readerState
        function onSettingsChanged() { screen.reconcile() }
        // The page keys reach the reader through the focus chain above it.
        function onKeyFocusRequested() { screen.forceActiveFocus(Qt.MouseFocusReason) }
    }
    Component.onCompleted: {
        readerState.start()
        reconcile()
    }
    Component.onDestruction: readerState.tearDown()

    // Counts every touch over the body without taking it from the views.
    MushafTouchCounter {
        anchors.fill: parent
        touches: screenTouches
    }

    MushafPaletteScope {
        anchors.fill: parent
        mushafPalette: readerState.mushafPalette

        Rectangle {
            anchors.fill: parent
            color: readerState.mushafPalette.paper
        }

        Loader {
            id: layoutLoader
            anchors.fill: parent
            active: readerState.started && readerState.controller !== null
            sourceComponent: readerState.continuousMode ? continuousLayout
                           : readerState.spreadMode ? spreadLayout : singleLayout
        }
        Component {
            id: singleLayout
            ReaderPager { screen: readerState; spread: false }
        }
        Component {
            id: spreadLayout
            ReaderPager { screen: readerState; spread: true }
        }
        Component {
            id: continuousLayout
            ReaderContinuousList { screen: readerState }
        }

        ReaderPointerInput {
            anchors.fill: parent
            screen: readerState
        }

        ReaderBars {
            anchors.fill: parent
            anchors.bottomMargin: screen.bottomInset
            controller: readerState.controller
            shown: readerState.controlsVisible
            pagerPosition: readerState.pagerPosition
            onJumpRequested: page => readerState.jumpToPage(page)
        }
    }
}
