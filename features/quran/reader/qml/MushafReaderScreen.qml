import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Reader
import Qirfa.Quran.PageView
import Qirfa.Quran.Overlays
import Qirfa.Quran.Chrome
import Qirfa.Quran.Shared
import Qirfa.Kit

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
    // A named route the reader's chrome asks for (the search pill: "/quran/search").
    signal routeRequested(string route, var arguments)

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

        // The bars, shown and faded with the controls: the top bar, and above the shell's
        // bottom inset the bottom bar with the ticker (on the desktop beside a 140-wide
        // spacer and the zoom control).
        Item {
            id: bars
            anchors.fill: parent
            anchors.bottomMargin: screen.bottomInset
            readonly property bool shown: readerState.controlsVisible
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 160; easing.type: bars.shown ? Easing.OutCubic : Easing.InCubic } }

            TopBar {
                id: topBar
                objectName: "readerTopBar"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: implicitHeight
                controller: readerState.controller
                menuButton: Component {
                    ReaderTopIconButton { icon: Fa.ellipsis; label: "القائمة" }
                }
                onSearchRequested: (route, args) => screen.routeRequested(route, args)
            }
            BottomBar {
                id: bottomBar
                objectName: "readerBottomBar"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: implicitHeight
                controller: readerState.controller
                jumpToPage: page => readerState.jumpToPage(page)
                pagerPosition: readerState.pagerPosition
                // Hidden bars take the ticker's panel and cue with them.
                routeCurrent: bars.shown
                leadingAside: screen.isDesktop ? desktopSpacer : null
                trailingAside: screen.isDesktop ? desktopZoom : null
            }
            Component {
                id: desktopSpacer
                Item { width: 140; height: 34 }
            }
            Component {
                id: desktopZoom
                ReaderZoomControl {
                    controller: readerState.controller
                    activeZoom: () => readerState.activeZoomObject()
                    zoomIn: () => readerState.zoomStep(1.25)
                    zoomOut: () => readerState.zoomStep(0.8)
                    reset: () => readerState.zoomReset()
                }
            }
        }

        // The search hits' stepper, centred at the bottom while the bars are hidden.
        Item {
            id: stepperHolder
            readonly property bool shown: !readerState.controlsVisible && stepper.state.visible
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: screen.bottomInset + ReaderChromeLayout.edgePadding(screen.width, screen.height)
            width: stepper.implicitWidth
            height: stepper.implicitHeight
            opacity: shown ? 1 : 0
            visible: opacity > 0
            enabled: shown
            Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
            ReaderSearchStepper {
                id: stepper
                objectName: "readerSearchStepper"
                anchors.fill: parent
                controller: readerState.controller
                pageIsDark: ReaderShared.pageOverlayIsDark(readerState.mushafPalette)
                s: ReaderChromeLayout.tabletScale(screen.width, screen.height)
            }
        }
    }
}
