import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Reader
import Qirfa.Quran.PageView
import Qirfa.Quran.Overlays
import Qirfa.Quran.Chrome
import Qirfa.Quran.Chrome.Marks
import Qirfa.Quran.Shared
import Qirfa.Kit
import Qirfa.Quran.Menu
import Qirfa.Quran.Index
import Qirfa.QuranAudio
import Qirfa.Quran.Reflow

// The reader tab: the pager of printed pages in its layout (single pages, two-page spreads
// or the continuous scroll), the bars over it, the wheel and trackpad turns. The shell sets
// the configuration; everything the screen decides is in MushafReaderScreenState.
Item {
    id: screen

    property bool inView: true
    // False while another route (a sheet, a screen pushed over the shell) covers the reader.
    property bool routeCurrent: true
    property bool isDesktop: true
    property double bottomInset: 0
    property int chromeRevealToken: 0
    property int bookmarksRevision: 0
    // The desktop shell's content lane, when it narrows the window (else the width).
    property double contentLaneWidth: -1
    // The window's safe-area paddings (none on a desktop window).
    property real safeTop: 0
    property real safeBottom: 0
    // The phone player band's flags: armed by the listen action, expanded while its control
    // section is open. The desktop reader shows no player (the sidebar's card is it).
    property bool playerArmed: false
    property bool playerExpanded: false
    signal controlsVisibility(bool visible)
    // A named route the reader's chrome asks for (the search pill: "/quran/search").
    signal routeRequested(string route, var arguments)

    readonly property alias state: readerState
    // The bars' fade: 1 shown, 0 hidden; 160 ms, ease-out-cubic in and ease-in-cubic out.
    // At rest hidden, the page chrome follows its setting.
    property real chromeFade: readerState.controlsVisible ? 1 : 0
    Behavior on chromeFade {
        NumberAnimation { duration: 160; easing.type: readerState.controlsVisible ? Easing.OutCubic : Easing.InCubic }
    }
    onChromeFadeChanged: if (chromeFade === 0) readerState.chromeFadeReachedStart()
    readonly property Item pager: layoutLoader.item
    // The pointers down on the reader, for the pinch guard of taps and swipes.
    readonly property MushafTouches touches: screenTouches
    MushafTouches { id: screenTouches }

    MushafReaderScreenState {
        id: readerState
        inView: screen.inView
        routeCurrent: screen.routeCurrent
        isDesktop: screen.isDesktop
        // A second finger holds taps and swipes, drops the pull for search and stops the
        // zoom glide.
        multiTouch: screenTouches.multiTouch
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
    // The reader's sheets and the menu's dispatcher (ReaderSheets, ReaderMenuCommands); the
    // menu's search and the pull down open the search route.
    ReaderSheetsHost {
        screen: screen
        state: readerState
    }
    Connections {
        target: readerState
        function onSearchRequested() { screen.routeRequested("/quran/search", { returnToReader: true }) }
    }
    // The listening set-up (the tray's downloads, the band's set-up, the sidebar's headphones,
    // the broken-download toast): the reader's downloads sheet, with the bars lowered.
    Connections {
        target: readerState.selection
        function onAudioDownloadsSheetAsked() { readerState.openAudioDownloadsSheet() }
    }
    // The saved-pages sheet (ReaderPageBookmarks lowered the bars for it): a row jumps, a
    // removal reads the pages again; closing it, or its failure, puts the bars back.
    Connections {
        target: readerState.pageBookmarks
        function onSheetRequested(pages, heightFactor, serial) {
            const closed = () => readerState.pageBookmarks.sheetClosed(serial)
            PageBookmarks.show(screen, pages, readerState.controller, page => readerState.jumpToPage(page),
                               () => readerState.pageBookmarks.load(), heightFactor).then(closed, error => {
                closed()
                throw error
            })
        }
    }
    // The offer to delete leftover recordings asks here; the answer goes back to the offer.
    Connections {
        target: readerState.resumeOffers
        function onLeftoverCleanupAsked(megabytes, reciter) {
            Kit.showConfirmDeleteLeftoverRecordings(screen, megabytes, reciter).then(
                remove => readerState.resumeOffers.answerLeftoverCleanup(remove),
                () => readerState.resumeOffers.answerLeftoverCleanup(false))
        }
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
        // The overview's dimmed ground behind the cards. A tap on it beside the cards turns or
        // closes the overview as a tap on a card does.
        Rectangle {
            objectName: "overviewDim"
            anchors.fill: parent
            visible: readerState.overview.t > 0
            color: readerState.overview.dim
            TapHandler {
                enabled: readerState.overviewOpen
                onTapped: (point, button) => readerState.pageTapped(point.scenePosition)
            }
        }

        // The layout clips the pagers, whose neighbours show beyond their edges in the overview.
        Loader {
            id: layoutLoader
            anchors.fill: parent
            clip: true
            active: readerState.started && readerState.controller !== null
            // From a reflow zoom of 1.1 the continuous layout is the reflowed text.
            sourceComponent: readerState.continuousMode ? (ReflowPrefs.on ? reflowLayout : continuousLayout)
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
        // The reflowed text of the current page's surah, its column at most 820 wide and
        // centred, under the header band; its scroll moves the reader's page.
        Component {
            id: reflowLayout
            ReflowReaderView {
                id: reflowView
                objectName: "reflowColumn"
                zoom: ReflowPrefs.zoom
                mushafPalette: readerState.mushafPalette
                accent: AppColors.accent
                page: readerState.currentPage
                maxTextWidth: Math.min(width, 820)
                textTop: readerState.reflowTextTop(Qt.size(screen.width, screen.height), screen.safeTop,
                                                   readerState.pageChromeEnabled)
                topInset: textTop
                bottomInset: screen.safeBottom
                interactive: !readerState.multiTouch
                doubleTapEnabled: readerState.autoScroll.controlsAvailable
                onPageChanged: page => readerState.continuous.reflowPageChanged(page)
                onUserScrolled: readerState.continuous.userDragStarted()
                onDoubleTapped: readerState.handleAutoScrollDoubleTap()
                onTapped: point => readerState.pageTapped(point)
                // A right click or a long press on a word hands its page to the tray.
                onPressed: (surah, ayah, word, page, point) => readerState.continuous.reflowPressed(page, point, false)
                onHoldStarted: (surah, ayah, word, page, point) => readerState.continuous.reflowPressed(page, point, true)
                onHoldMoved: point => readerState.reflowHost.move(point)
                onHoldEnded: readerState.reflowHost.release()
                // The hosted leaf's tray: its room slides the text, its selection dims it.
                shift: readerState.reflowHost.slide
                dimmed: readerState.reflowHost.hasAyah
                Component.onCompleted: readerState.registerReflowColumn(reflowView)
            }
        }

        ReaderPointerInput {
            anchors.fill: parent
            screen: readerState
        }

        // The layers over the body, bottom to top (ReaderScaffold). Slots that other work
        // fills stand empty and take no pointers.
        // 2, 3: the auto-scroll edge pulse and tap glyph.
        // The pulse sits at the middle of the end edge (the left, right to left); the glyph
        // over the middle of the reader. Neither takes pointers.
        Item {
            objectName: "layerAutoScrollPulse"; anchors.fill: parent; enabled: false
            AutoScrollEdgePulse {
                objectName: "autoScrollEdgePulse"
                x: 0
                anchors.verticalCenter: parent.verticalCenter
                running: readerState.autoScroll.running
                flash: readerState.autoScroll.glyphVisible
                colour: AppColors.accent
                screenHeight: screen.height
            }
        }
        Item {
            objectName: "layerAutoScrollGlyph"; anchors.fill: parent; enabled: false
            AutoScrollTapGlyph {
                objectName: "autoScrollTapGlyph"
                anchors.centerIn: parent
                running: readerState.autoScroll.glyphShowsRunning
                shown: readerState.autoScroll.glyphVisible
                dark: readerState.mushafPalette.isDark
            }
        }
        // 4: the overview's ground strips under the status bar and the system navigation area,
        // as high as the window's safe paddings (none on a desktop window), in the paper's colour
        // moved toward the overview's ground.
        Item {
            objectName: "layerOverviewStrips"
            anchors.fill: parent
            enabled: false
            opacity: screen.chromeFade
            Rectangle {
                objectName: "overviewTopStrip"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: screen.safeTop
                color: ReaderOverview.blend(readerState.mushafPalette.paper, ReaderOverview.ground, ReaderOverview.t)
            }
            Rectangle {
                objectName: "overviewBottomStrip"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: screen.safeBottom
                color: ReaderOverview.blend(readerState.mushafPalette.paper, ReaderOverview.ground, ReaderOverview.t)
            }
        }
        // 5: the picked range's bar, above the shell's bottom inset (ReaderRangeActions); absent
        // without a range.
        Item {
            objectName: "layerRangeBar"
            anchors.fill: parent
            anchors.bottomMargin: screen.bottomInset
            Loader {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                active: readerState.started && readerState.rangeActions.range !== null
                sourceComponent: AyahRangeBar {
                    id: rangeBar
                    objectName: "readerRangeBar"
                    height: implicitHeight
                    range: readerState.rangeActions.range
                    surahName: readerState.rangeActions.surahName
                    sharing: readerState.rangeActions.shareBusy
                    copyAction: () => readerState.rangeActions.copy()
                    shareAction: () => readerState.rangeActions.share()
                    clearAction: () => readerState.rangeActions.clear()
                    Component.onCompleted: readerState.rangeActions.anchorItem = rangeBar
                }
            }
        }

        // 6: the top bar, sliding in from 8 % of its height above.
        Item {
            id: topBarHolder
            anchors.fill: parent
            opacity: screen.chromeFade
            visible: opacity > 0
            enabled: readerState.barsTakePointers
            TopBar {
                id: topBar
                objectName: "readerTopBar"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: implicitHeight
                controller: readerState.controller
                transform: Translate { y: -(1 - screen.chromeFade) * 0.08 * topBar.height }
                menuButton: Component {
                    ReaderMenuButton {
                        overviewAvailable: readerState.overviewAvailable
                        onAction: id => readerState.menuCommands.runMenuAction(id)
                    }
                }
                openIndex: () => readerState.openFahrasAtTab(0)
                onSearchRequested: (route, args) => screen.routeRequested(route, args)
            }
        }

        // 7: the bottom bar in its band (the fold is never active: the plain bar), above the
        // shell's bottom inset, sliding in from 8 % of its height below. A press anywhere on
        // the band keeps the bars 30 s more. On the desktop the ticker sits between a
        // 140-wide spacer and the zoom control.
        Item {
            id: bottomBarHolder
            anchors.fill: parent
            anchors.bottomMargin: screen.bottomInset
            opacity: screen.chromeFade
            visible: opacity > 0
            enabled: readerState.barsTakePointers
            BottomBar {
                id: bottomBar
                objectName: "readerBottomBar"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: implicitHeight
                controller: readerState.controller
                jumpToPage: page => readerState.jumpToPage(page)
                pagerPosition: readerState.pagerPosition
                // The settled page's division and sajda cue.
                cue: readerState.pageCue
                // The header of the page the ticker points at (ReaderTickerPreview).
                pageChrome: readerState.tickerPreview.chrome
                // The juz and hizb marks, loaded when the ticker first asks (ReaderTickerMarks).
                marks: readerState.tickerMarks.marks
                onMarksNeeded: readerState.tickerMarks.ensureTickerMarks()
                openSettings: () => readerState.openReaderSettingsSheet()
                openRecitationList: () => readerState.openAudioDownloadsSheet()
                // The ticker plays its cues while the reader is in view and its route current,
                // the bars shown or hidden.
                routeCurrent: screen.inView && screen.routeCurrent
                leadingAside: screen.isDesktop ? desktopSpacer : listenAction
                trailingAside: screen.isDesktop ? desktopZoom : settingsAction
                player: screen.isDesktop ? null : bandPlayer
                autoScrollRow: readerState.autoScrollRowShown ? autoScrollRowComponent : null
                transform: Translate { y: (1 - screen.chromeFade) * 0.08 * bottomBar.height }
                onHeightChanged: readerState.noteBottomBarHeight(height)
                Component.onCompleted: readerState.noteBottomBarHeight(height)
                PointHandler {
                    id: bandPress
                    onActiveChanged: if (active) readerState.bottomBandPressed()
                }
            }
            Binding {
                target: readerState
                property: "tickerOpen"
                value: bottomBar.tickerOpen
            }
            Binding {
                target: readerState.tickerPreview
                property: "previewPage"
                value: bottomBar.previewPage
            }
            Component {
                id: bandPlayer
                BottomBarQuranPlayer {
                    id: readerPlayer
                    objectName: "readerPlayer"
                    band: true
                    armed: screen.playerArmed
                    onArmedChanged: screen.playerArmed = armed
                    expanded: screen.playerExpanded
                    onExpandedChanged: screen.playerExpanded = expanded
                    readerSurah: readerState.controller ? readerState.controller.displaySurah : 0
                    readerSurahName: readerState.controller ? readerState.controller.surahName : ""
                    playHandler: () => readerState.recitation.requestPlayCurrentSurah()
                    stepHandler: step => readerState.stepRecitationFromPlayer(step)
                    onSetupRequested: readerState.selection.openAudioDownloadsSheet()
                    onSettingsRequested: readerState.openReaderSettingsSheet()
                    onToastRequested: (text, icon) => AppToast.show(screen, text, { icon: readerPlayer.toastGlyph(icon) })
                }
            }
            Component {
                id: listenAction
                BottomBarIdleAction {
                    objectName: "listenAction"
                    glyphName: "headphones"
                    label: "استمع إلى السورة"
                    armed: screen.playerArmed
                    readerSurah: readerState.controller ? readerState.controller.displaySurah : 0
                    tapAction: () => screen.playerArmed = true
                }
            }
            Component {
                id: settingsAction
                BottomBarIdleAction {
                    objectName: "readerSettingsAction"
                    glyphName: "gear"
                    label: "إعدادات القرآن"
                    listenSide: false
                    armed: screen.playerArmed
                    readerSurah: readerState.controller ? readerState.controller.displaySurah : 0
                    tapAction: () => readerState.openReaderSettingsSheet()
                }
            }
            Component {
                id: autoScrollRowComponent
                ReaderAutoScrollRow {
                    objectName: "readerAutoScrollRow"
                    dark: readerState.mushafPalette.isDark
                    running: readerState.autoScroll.running
                    level: readerState.autoScroll.level
                    toggleAction: () => readerState.toggleAutoScroll()
                    slowerAction: () => readerState.autoScroll.changeLevel(-1)
                    fasterAction: () => readerState.autoScroll.changeLevel(1)
                }
            }
            Component {
                id: desktopSpacer
                Item { width: 140; height: 34 }
            }
            Component {
                id: desktopZoom
                ReaderZoomControl {
                    controller: readerState.controller
                    zoomSource: readerState
                    activeZoom: () => readerState.activeZoomObject()
                    zoomIn: () => readerState.zoomStep(1.25)
                    zoomOut: () => readerState.zoomStep(0.8)
                    reset: () => readerState.zoomReset()
                }
            }
        }

        // 8: the fold's ticker host (only while the fold owns the corners: never here).

        // 9: the search hits' stepper, centred at the bottom while the bars are hidden, no
        // tray is open and no range is picked.
        Item {
            id: stepperHolder
            readonly property bool shown: readerState.searchStepperShown && stepper.state.visible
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

        // 10: the offer to go back to the page being read (ReaderReturnCardPlacement): toward
        // that page, 12 from the edge, above the bottom bar while it shows.
        Item {
            id: returnCardHolder
            objectName: readerState.returnCardShown ? "returnCard" : "no-return"
            readonly property bool shown: readerState.returnCardShown
            property int page: 0
            width: card.implicitWidth
            height: card.implicitHeight
            anchors.bottom: parent.bottom
            anchors.bottomMargin: readerState.returnCardBottom
            x: readerState.returnCardAtLeft ? 12 : parent.width - width - 12
            Behavior on x { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
            visible: opacity > 0
            enabled: shown
            opacity: 0
            scale: 0.86
            transformOrigin: Item.Bottom
            // A new page's card comes in from 0.86; only a change of page or of shown fades.
            function follow() {
                const newPage = shown && readerState.returnCardPage > 0 && page !== readerState.returnCardPage
                if (!newPage && shown === cardFade.shown)
                    return
                if (newPage) {
                    page = readerState.returnCardPage
                    cardFade.stop()
                    opacity = 0
                    scale = 0.86
                }
                cardFade.shown = shown
                cardFade.restart()
            }
            onShownChanged: follow()
            Connections {
                target: readerState
                function onReturnCardPageChanged() { returnCardHolder.follow() }
            }
            ParallelAnimation {
                id: cardFade
                property bool shown: false
                NumberAnimation {
                    target: returnCardHolder; property: "opacity"; to: cardFade.shown ? 1 : 0; duration: 220
                    easing.type: cardFade.shown ? Easing.OutCubic : Easing.InCubic
                }
                NumberAnimation {
                    target: returnCardHolder; property: "scale"; to: cardFade.shown ? 1 : 0.86; duration: 220
                    easing.type: cardFade.shown ? Easing.OutCubic : Easing.InCubic
                }
            }
            ReaderReturnCard {
                id: card
                objectName: "readerReturnCard"
                page: returnCardHolder.page
                thumbnailWidth: 64
                tapAction: () => readerState.returnToReading()
                dismissAction: () => readerState.dismissReturnCard()
            }
        }

        // 11: the screen tray's overlay; 12: the continuous scroll's hoisted page chrome;
        // 13: the reflow tray page; 14: the pull-down area that opens the search.
        // The tray a leaf of the continuous scroll published, over the whole screen: above
        // the bars, the stepper and the return card, so its menus and cards take the clicks.
        Item {
            objectName: "layerScreenTray"
            anchors.fill: parent
            ReaderSpreadTray {
                anchors.fill: parent
                hosts: readerState.trayHosts
                spread: false
            }
        }
        // The hoisted chrome: one page chrome over the continuous column for the current page,
        // shown with the page chrome (160 ms) and deaf to pointers while it is transparent.
        Item {
            objectName: "layerHoistedChrome"
            anchors.fill: parent
            enabled: hoisted.opacity > 0.99
            PersistentReaderChrome {
                id: hoisted
                objectName: "hoistedChrome"
                // The prayer pill fades as the overview rises.
                overviewProgress: ReaderOverview.t
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: implicitHeight
                visible: readerState.hoistedChrome && opacity > 0
                opacity: readerState.pageChromeVisible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                mode: PersistentReaderChromeState.PortraitOverlayHeader
                controller: readerState.controller
                page: readerState.currentPage
                bookmarkedPages: readerState.bookmarkedPages
                toggleBookmarkAction: () => readerState.continuous.toggleCurrentBookmark()
                openBookmarksAction: () => readerState.continuous.openBookmarks()
                surahTapAction: () => readerState.continuous.openSurahIndex()
                juzTapAction: () => readerState.continuous.openJuzIndex()
                pagePlateTapAction: () => readerState.continuous.openThumunIndex()
                hizbTapAction: () => readerState.continuous.openHizbIndex()
                windowSize: Qt.size(screen.width, screen.height)
            }
        }
        // The reflow tray page: while the reflowed text is shown, one hidden leaf of the page
        // pressed there (else the current page), made anew for each page, owns the selection
        // and the tray of its words. It takes pointers only while its tray is open.
        Item {
            id: reflowTrayLayer
            objectName: "layerReflowTray"
            anchors.fill: parent
            property Item hostedLeaf: null
            enabled: hostedLeaf !== null && hostedLeaf.selection.trayOpen
            // 0 while the reflowed text is not shown; a new value makes a new leaf.
            readonly property int trayPage: !readerState.started || !readerState.continuousMode || !ReflowPrefs.on ? 0
                : readerState.continuous.reflowTrayPage > 0 ? readerState.continuous.reflowTrayPage
                : readerState.currentPage
            Repeater {
                model: reflowTrayLayer.trayPage > 0 ? [reflowTrayLayer.trayPage] : []
                onItemAdded: (index, item) => reflowTrayLayer.hostedLeaf = item
                onItemRemoved: (index, item) => {
                    if (reflowTrayLayer.hostedLeaf === item)
                        reflowTrayLayer.hostedLeaf = null
                }
                MushafPageLeaf {
                    required property int modelData
                    objectName: "reflowTrayPage"
                    width: reflowTrayLayer.width
                    height: reflowTrayLayer.height
                    page: modelData
                    screen: readerState
                    safeTop: screen.safeTop
                    reflowHost: readerState.reflowHost
                }
            }
        }
        Item {
            objectName: "layerSearchPull"
            anchors.fill: parent
            ReaderSearchPullArea {
                x: readerState.searchPull.area.x
                y: readerState.searchPull.area.y
                width: readerState.searchPull.area.width
                height: readerState.searchPull.area.height
                visible: readerState.searchPull.enabled
                pull: readerState.searchPull
                touches: screenTouches
            }
        }
    }
}
