import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.PageView
import Qirfa.Quran.Reader
import Qirfa.Guide
import Qirfa.Quran.Overlays
import Qirfa.Quran.Chrome
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray

// One leaf of the reader: a printed page on its paper, with the layers above it in their
// fixed order. Outside a spread the page sits in its own zoom viewer under a raster view
// that publishes the settled zoom; in a spread the spread's viewer holds both leaves.
// Geometry and page data come from MushafPageLeafState.
Item {
    id: leaf

    required property int page
    required property MushafReaderScreenState screen
    // Kept hidden by its list for another page (MushafPageLeafState.pooled).
    property bool pooled: false
    property bool twoPageSpread: false
    property bool continuous: false
    property double continuousWidth: 0
    property double continuousReserve: 0
    // Half of a spread: the spread's size and this leaf's offset in it (its tray is the spread's).
    property size spreadTraySize: Qt.size(0, 0)
    property point spreadTrayOrigin: Qt.point(0, 0)
    // The window, for the phone and tablet rules.
    property size window: Qt.size(width, height)
    property bool chromeOverlayShown: screen.pageChromeVisible
    // The window's top safe-area inset (none on a desktop window).
    property real safeTop: 0
    // The reflowed text's tray host: this leaf then draws no page, only the tray of the words
    // pressed there (its selection reaches the reflowed text through the host).
    property QtObject reflowHost: null
    readonly property bool hosted: reflowHost !== null
    readonly property alias state: leafState
    readonly property var palette: MushafPaletteScope.palette
    readonly property bool dark: palette.isDark
    readonly property rect imageRect: leafState.imageRect
    // The paper: the image rectangle, or the whole printed page under the full-page frame.
    readonly property rect paperRect: leafState.paperRect

    // Set once the page's picture has been drawn (benchmarks and tests wait for it).
    signal pageDrawn()

    MushafTransformationController { id: zoom }

    MushafPageLeafState {
        id: leafState
        page: leaf.page
        pooled: leaf.pooled
        controller: leaf.screen.controller
        screen: leaf.screen
        zoom: leaf.hosted ? null : zoom
        reflowHost: leaf.reflowHost
        size: Qt.size(leaf.width, leaf.height)
        window: leaf.window
        twoPageSpread: leaf.twoPageSpread
        pageChromeEnabled: leaf.screen.pageChromeEnabled
        continuous: leaf.continuous
        continuousWidth: leaf.continuousWidth
        continuousReserve: leaf.continuousReserve
        spreadTraySize: leaf.spreadTraySize
        spreadTrayOrigin: leaf.spreadTrayOrigin
        view: leaf
    }
    readonly property LeafSelection selection: leafState.selection
    // A short window wider than tall: the page at the full width in a vertical scroll, under
    // the page chrome's header and over its footer strip; an open tray fits it beside itself.
    readonly property LeafLandscapeScroll landscape: leafState.landscape
    readonly property bool landscapeScroll: landscape.active
    readonly property real pageHeight: landscapeScroll ? landscape.layoutHeight : height
    readonly property alias landscapeView: landscapeView
    // The recited ayah's wash, which a tap nobody else takes may dismiss.
    property Item recitedWashItem: null

    // What this leaf washes: the picked range, the highlighted and the recited ayah.
    PageLeafOverlays {
        id: overlays
        leaf: leafState
    }
    readonly property alias leafOverlays: overlays

    // Who owns a pinch, the settle once a zoom rests (the page is drawn sharp again), the glide
    // back to fit, the edge turn and the double tap (LeafZoomGestures).
    readonly property LeafZoomGestures zoomGestures: leafState.zoomGestures
    readonly property bool pinching: leaf.screen.multiTouch
    onPinchingChanged: zoomGestures.touchesChanged(pinching)

    // The ground behind a page the room has moved.
    Rectangle {
        anchors.fill: parent
        visible: leaf.trayShift !== 0 && !leaf.hosted
        color: leafState.room.ground(leaf.palette.paper, leaf.selection.active, leaf.selection.pagerDrift)
    }
    // The landscape scroll: the page (the gesture surface moves in here) and the footer strip,
    // below the header's reserve, narrowed and moved right of the tray column by the side fit.
    Rectangle {
        anchors.fill: parent
        visible: leaf.landscapeScroll
        color: leaf.palette.paper
    }
    Flickable {
        id: landscapeView
        objectName: "landscapeScroll"
        anchors.fill: parent
        visible: leaf.landscapeScroll
        enabled: visible
        clip: true
        contentWidth: width
        contentHeight: leaf.landscapeScroll ? leaf.landscape.contentHeight : 0
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        // No scrolling while the zoomed page pans or two fingers pinch.
        interactive: leaf.landscapeScroll && zoom.zoom <= 1.01 && !leaf.screen.multiTouch
        onContentYChanged: leaf.landscape.scrollOffset = contentY

        Item {
            id: landscapeColumn
            y: leaf.landscape.headerReserve
            width: leaf.width
            height: leaf.landscape.layoutHeight + leaf.landscape.footerHeight
            transform: [
                Scale { xScale: leaf.landscape.contentScale; yScale: leaf.landscape.contentScale },
                Translate { x: leaf.landscape.contentShift }
            ]
            Item {
                id: landscapePage
                width: leaf.width
                height: leaf.landscape.layoutHeight
            }
            Loader {
                id: landscapeFooter
                y: leaf.landscape.layoutHeight
                width: leaf.width
                active: leaf.landscapeScroll && leaf.screen.pageChromeEnabled
                onHeightChanged: leaf.landscape.footerHeight = active ? height : 0
                onActiveChanged: leaf.landscape.footerHeight = active ? height : 0
                sourceComponent: PersistentReaderChrome {
                    objectName: "landscapeFooter"
                    // The prayer pill fades as the overview rises.
                    overviewProgress: ReaderOverview.t
                    width: leaf.width
                    height: implicitHeight
                    mode: PersistentReaderChromeState.ScrollFooter
                    leftInset: leaf.landscape.leftGap
                    rightInset: leaf.landscape.rightGap
                    controller: leaf.screen.controller
                    page: leaf.page
                    headerChrome: leafState.hasChrome ? ({ surahName: leafState.surahName, juz: leafState.juz }) : null
                    bookmarkedPages: leaf.screen.bookmarkedPages
                    pagePlateTapAction: () => leaf.screen.openFahrasAtTab(4)
                    hizbTapAction: () => leaf.screen.openFahrasAtTab(3)
                    windowSize: leaf.window
                }
            }
        }

        NumberAnimation {
            id: landscapeGlide
            target: landscapeView
            property: "contentY"
            easing.type: Easing.OutCubic
        }
        Connections {
            target: leaf.landscape
            function onScrollRequested(offset, durationMs) {
                landscapeGlide.stop()
                landscapeView.cancelFlick()
                if (durationMs <= 0) {
                    landscapeView.contentY = offset
                    return
                }
                landscapeGlide.from = landscapeView.contentY
                landscapeGlide.to = offset
                landscapeGlide.duration = durationMs
                landscapeGlide.start()
            }
        }
    }

    // The gesture surface wraps the page and its zoom viewer: a right click or a held press
    // selects, a tap nobody takes dismisses the recited wash or toggles the bars and gives the
    // reader the keys (the pager takes drags).
    LeafGestureSurface {
        id: gestures
        objectName: "gestureSurface"
        // A docked tray moves the page up so that the ayah stays in the band it leaves free
        // (the leaf's room springs the shift).
        transform: Translate { y: -leaf.trayShift }
        parent: leaf.landscapeScroll ? landscapePage : leaf
        anchors.fill: parent
        // A hosting leaf's presses come from the reflowed text.
        visible: !leaf.hosted
        enabled: !leaf.hosted
        leaf: leafState
        pinching: leaf.screen.multiTouch
        // In the overview a tap turns or closes it; no hold selects.
        overviewShown: leaf.screen.overviewOpen
        onUntakenTap: point => {
            const wash = leaf.recitedWashItem
            if (wash && wash.visible && wash.hits(leafState.bodyPoint(point)))
                overlays.dismissRecited()
            else
                leaf.screen.pageTapped(gestures.mapToItem(null, point))
        }
        Loader {
            id: rasterView
            anchors.fill: parent
            sourceComponent: leaf.hosted ? null : leaf.twoPageSpread ? bare : zoomed
        }
        // The desktop's hover glow follows a mouse or a trackpad over the page.
        HoverHandler {
            id: pageHover
            enabled: leaf.screen.isDesktop
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onPointChanged: if (hovered) leafState.hover.move(point.position, true)
            onHoveredChanged: if (!hovered) leafState.hover.clear()
        }
    }

    // The landscape header over the scroll: shown with the page chrome, fading as the page fits
    // beside the tray (and then deaf to taps).
    Loader {
        id: landscapeHeader
        width: leaf.width
        active: leaf.landscapeScroll && leaf.screen.pageChromeEnabled
        opacity: leaf.chromeOverlayShown ? 1 : 0
        enabled: leaf.chromeOverlayShown && leaf.landscape.headerTakesTaps
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        sourceComponent: PersistentReaderChrome {
            objectName: "landscapeHeader"
            // The prayer pill fades as the overview rises.
            overviewProgress: ReaderOverview.t
            width: leaf.width
            height: implicitHeight
            opacity: leaf.landscape.headerOpacity
            mode: PersistentReaderChromeState.LandscapeOverlayHeader
            leftInset: leaf.landscape.leftGap
            rightInset: leaf.landscape.rightGap
            controller: leaf.screen.controller
            page: leaf.page
            headerChrome: leafState.hasChrome ? ({ surahName: leafState.surahName, juz: leafState.juz }) : null
            bookmarkedPages: leaf.screen.bookmarkedPages
            toggleBookmarkAction: () => leaf.screen.togglePageBookmark(leaf.page)
            openBookmarksAction: () => leaf.screen.openBookmarksSheet()
            surahTapAction: () => leaf.screen.openFahrasAtTab(0)
            juzTapAction: () => leaf.screen.openFahrasAtTab(2)
            windowSize: leaf.window
        }
    }

    // The top strip over a page the room has moved up: the room's ground, opaque to 0.62 of
    // its height and fading out below, so the page does not run under the status area; it
    // comes in over the first 24 pixels of the shift. It takes no pointers.
    Rectangle {
        id: roomStrip
        objectName: "roomTopStrip"
        readonly property real amount: Math.min(Math.max(leaf.trayShift / 24, 0), 1)
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: leaf.safeTop + 14
        visible: amount > 0
        opacity: amount
        enabled: false
        readonly property color ground: leafState.room.ground(leaf.palette.paper, leaf.selection.active, leaf.selection.pagerDrift)
        gradient: Gradient {
            GradientStop { position: 0; color: roomStrip.ground }
            GradientStop { position: 0.62; color: roomStrip.ground }
            GradientStop { position: 1; color: Qt.rgba(roomStrip.ground.r, roomStrip.ground.g, roomStrip.ground.b, 0) }
        }
    }

    // The tray layer: the leaf's own tray while its selection is open (a spread or the
    // continuous scroll shows the screen's). It fades and slides down as the pager leaves.
    // The page the reader rests on keeps its tray made ahead, built while idle and kept out of
    // sight between selections, so a selection only binds its ayah; a selection before it is
    // made makes it at once.
    readonly property real trayShift: leafState.room.shift
    Loader {
        id: trayLayer
        readonly property bool open: leaf.selection.trayOpen && !leaf.twoPageSpread && !leaf.continuous
        readonly property Item openItem: open ? item : null
        anchors.fill: parent
        active: open || leafState.trayAhead
        asynchronous: !open
        opacity: 1 - leaf.selection.swipeFade
        transform: Translate { y: 46 * leaf.selection.swipeFade }
        sourceComponent: AyahActionCarouselOverlay {
            // The name of the tray on screen; a kept one waiting out of sight goes by another.
            objectName: open ? "ayahTray" : "keptAyahTray"
            open: trayLayer.open
            readonly property var selection: leaf.selection
            // Over the landscape scroll: where the anchor stands in the scrolled, narrowed page;
            // with the side fit a 360 tray column at the left.
            anchorRect: leaf.landscapeScroll && leaf.landscape.hasTrayGeometry ? leaf.landscape.trayAnchor : leaf.selection.anchorRect
            ayahLineRects: leaf.landscapeScroll ? leaf.landscape.trayLines : leaf.selection.lineRects
            panelWidth: leaf.landscapeScroll && leaf.landscape.sideFitAllowed ? 360 : 0
            surah: leaf.selection.surah
            ayah: leaf.selection.ayah
            ayahText: leaf.selection.ayahText
            surahName: leafState.surahName
            switchWordAt: (local) => leaf.selection.selectedWords.length > 0
                && leaf.selection.switchWordAt(leaf.landscapeScroll ? leaf.landscape.pagePoint(local)
                                               : leaf.hosted ? local // the reflowed text counts its slide
                                               : Qt.point(local.x, local.y + leaf.trayShift))
            dismiss: () => leaf.selection.dismiss()
            hiddenLinesAbove: leafState.room.hiddenAbove
            hiddenLinesBelow: leafState.room.hiddenBelow
            revealHiddenLines: direction => leafState.room.reveal(direction)
            roomAsked: (detent, heldHeight) => leafState.room.setTrayAsk(detent, heldHeight)
            // The room the leaf planned: the tray docks where the page moved for it.
            hostRoom: leafState.room.hostRoom
            copyText: (text, toast) => leafState.actions.copyCardText(text, toast)
            hostActions: leafState.actions
            // The selection's words: the strip, the word study card and the word's play.
            wordStrip: wordViews.strip
            wordCard: wordViews.card
            hasWordCard: wordViews.card !== null
            playableWord: leafState.wordCard.playableWord
            selectedWordText: leaf.selection.selectedWordText
            hasWordPosition: leaf.selection.selectedWordPosition > 0
            selectedWordPosition: leaf.selection.selectedWordPosition
            tafsirAyahNumbers: leaf.selection.tafsirAyahNumbers
            ayahLine: wordViews.line
            railActions: [
                { glyph: TrayGlyphs.Play, label: "تشغيل", run: () => leafState.actions.playFromSelectedAyah() },
                { glyph: TrayGlyphs.Pause, label: "إيقاف / استئناف", run: () => leafState.actions.toggleAudioPauseResume() },
                { glyph: leafState.actions.selectedSaved ? TrayGlyphs.BookmarkSaved : TrayGlyphs.Bookmark,
                  label: leafState.actions.selectedSaved ? "إزالة العلامة" : "حفظ", run: () => leafState.actions.bookmarkSelectedAyah() },
                { glyph: TrayGlyphs.Copy, label: "نسخ", run: () => leafState.actions.copySelectedAyah() },
                { glyph: TrayGlyphs.Share, label: "مشاركة", run: () => leafState.actions.shareSelectedAyahChoosing() },
                { glyph: TrayGlyphs.Highlighter, label: "تلوين", run: () => leafState.actions.quickMarkSelectedAyah(0) },
                { glyph: TrayGlyphs.Mic, label: "تسميع", run: () => leafState.actions.reciteSelectedAyah() },
                { glyph: TrayGlyphs.ListStart, label: "مقطع", run: () => leafState.actions.beginRangeFromSelection() }
            ]
        }
    }

    // The leaf's label and actions for a screen reader.
    LeafAccessibleActions {
        anchors.fill: parent
        visible: !leaf.hosted
        accessibility: leafState.accessibility
    }

    // The surah and division cards, the tafsir choices and the export's progress.
    LeafPageCardsHost {
        anchors.fill: parent
        cards: leafState.cards
        context: leaf
    }

    LeafWordViews {
        id: wordViews
        words: leafState.wordCard
        context: leaf
        tray: trayLayer.openItem
        palette: leaf.palette
        stretch: leafState.verticalStretch
    }

    // Over the band a docked tray leaves free, a vertical drag moves the page within the
    // room's limits; a tap there is the tray ground's (a word of the ayah, else closing), as
    // the drag takes the pointer from the ground below.
    Item {
        objectName: "roomDragArea"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: leafState.room.bandBottom
        visible: trayLayer.open && leafState.room.docked
        TapHandler {
            onTapped: point => {
                if (trayLayer.openItem)
                    trayLayer.openItem.groundTapped(point.position.x, point.position.y)
            }
        }
        DragHandler {
            id: roomDrag
            target: null
            xAxis.enabled: false
            property real last: 0
            onActiveChanged: {
                if (active) {
                    last = 0
                } else {
                    leafState.room.dragEnd(centroid.velocity.y)
                }
            }
            onTranslationChanged: {
                if (!active)
                    return
                leafState.room.drag(translation.y - last)
                last = translation.y
            }
        }
    }

    Component {
        id: zoomed
        MushafRasterView {
            settledView: leaf.zoomGestures.settledView
            // The window's metrics lay the viewer out again (never anew, so the zoom stays).
            MushafFitTouchSlop {
                anchors.fill: parent
                fit: zoom.zoom <= 1.01
                MushafZoomViewer {
                    anchors.fill: parent
                    controller: zoom
                    canPan: zoom.zoom > 1.01
                    panDirection: leaf.continuous ? MushafZoomViewer.Horizontal : MushafZoomViewer.Free
                    // A continuous column's slot takes no scale gesture (the column scrolls); the zoom
                    // keys and control still zoom its top slot. The landscape scroll's page may be
                    // pinched in a little before it glides back.
                    scaleEnabled: !leaf.continuous
                    minimumScale: leaf.landscapeScroll ? leaf.landscape.minimumScale : 1
                    margin: leaf.landscapeScroll ? leaf.landscape.panMargin : Math.max(72, 0.18 * Math.min(leaf.width, leaf.height))
                    // The landscape scroll takes the plain wheel.
                    wheelPans: !leaf.continuous && !leaf.landscapeScroll
                    // A framed page offers each wheel or trackpad step to the full-page frame.
                    zoomStep: leafState.framed ? (factor => leaf.screen.fullPageNudge(factor)) : null
                    onPanZoomEnded: leaf.screen.settleFullPageNudge()
                    // A pinch may go to the frame or the overview; a zoomed page panned past its edge
                    // turns the page; a zoom ending at 1.02 or less glides back to fit.
                    onGestureStarted: (focal, local) => leaf.zoomGestures.interactionStart(focal)
                    onGestureUpdated: (focal, local, scale, rotation, pointers) => leaf.zoomGestures.interactionUpdate(focal, scale, pointers)
                    onGestureEnded: (velocity, scaleVelocity) => leaf.zoomGestures.interactionEnd(scaleVelocity)
                    Loader {
                        anchors.fill: parent
                        sourceComponent: composition
                    }
                }
            }
        }
    }
    Component {
        id: bare
        Loader { sourceComponent: composition }
    }

    Component {
        id: composition
        Item {
            width: leaf.width
            height: leaf.pageHeight

            // The page: the paper ground and the page stack. The ground fades out as the overview
            // opens, leaving the page as a card on the dimmed ground.
            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(leaf.palette.paper.r, leaf.palette.paper.g, leaf.palette.paper.b,
                               1 - leaf.screen.overview.t)

                // The frame art of the whole printed page, under the page.
                SdqFullPageFrame {
                    objectName: "fullPageFrame"
                    anchors.fill: parent
                    visible: leafState.framed
                    page: leaf.page
                    geometry: leafState.fullGeometry
                    palette: leaf.palette
                    t: leafState.frameAmount
                    always: leaf.screen.fullPage ? leaf.screen.fullPage.always : false
                }

                // The page on its paper, with the user's colour marks, in the framed page layer:
                // with the full-page frame it moves to its place on the whole printed page,
                // clipped to its text block.
                SdqFramedLayer {
                    objectName: "framedPage"
                    geometry: leafState.fullGeometry
                    t: leafState.frameAmount
                    clipToBody: true

                    Rectangle {
                        id: paper
                        x: leaf.imageRect.x
                        y: leaf.imageRect.y
                        width: leaf.imageRect.width
                        height: leaf.imageRect.height
                        color: leaf.palette.paper

                        LibyanMushafAsset {
                            id: asset
                            anchors.fill: parent
                            asset: leaf.screen.pageAsset(leaf.page)
                            // A pooled leaf's page gives back its picture, snapshot and texture.
                            parked: leaf.pooled
                            filterQuality: "high"
                            placeholder: Component {
                                ErrorPlaceholder { page: leaf.page; dark: leaf.dark }
                            }
                        }
                        Connections {
                            target: asset.children.length > 0 && asset.children[0].item ? asset.children[0].item : null
                            ignoreUnknownSignals: true
                            function onPictureDrawn() { leaf.pageDrawn() }
                        }
                    }

                    // The user's colour marks, washed over the page under its chrome.
                    AyahMarkPainter {
                        objectName: "markWashes"
                        anchors.fill: parent
                        visible: markCount > 0
                        regions: leafState.regionList
                        marks: leafState.ayahMarks
                        page: leaf.page
                        pageRect: leaf.imageRect
                    }
                }

                // The spine's crease (under "reader_page_fold", never in the continuous scroll),
                // stretching to the frame's border as it comes in; the gilt fore-edge line (a
                // hairline with "reader_gold_page_edge" off), fading out with the frame.
                MushafSpreadCrease {
                    objectName: "spreadCrease"
                    anchors.fill: parent
                    visible: !leaf.continuous && leaf.screen.pageFold
                    // It fades out as the overview opens (the page becomes a card).
                    overview: leaf.screen.overview.t
                    page: leaf.page
                    imageRect: leaf.imageRect
                    palette: leaf.palette
                    geometry: leafState.fullGeometry
                    t: leafState.frameAmount
                }
                MushafBindingEdgeLine {
                    anchors.fill: parent
                    visible: leaf.screen.goldPageEdge || leaf.screen.pageFold
                    imageRect: leaf.imageRect
                    odd: leaf.page % 2 === 1
                    palette: leaf.palette
                    gilt: leaf.screen.goldPageEdge
                    t: leafState.framed ? leafState.frameAmount : 0
                }
            }

            // The desktop's glow over the ayah under the pointer (the leaf's hover). It moves with
            // the body under the full-page frame.
            SdqFramedLayer {
                geometry: leafState.fullGeometry
                t: leafState.frameAmount
                AyahHoverGlowItem {
                    objectName: "hoverGlow"
                    anchors.fill: parent
                    // Hidden with nothing glowing: an idle painted item is still redrawn
                    // with the page. The target stays until its fade-out is over.
                    visible: leaf.screen.isDesktop && leafState.hover.surah > 0
                    page: leaf.page
                    pageRect: leaf.imageRect
                    colour: AppColors.accent
                    target: leafState.hover.target
                    strength: leafState.hover.strength
                }
            }

            // The page chrome, shown while the bars are hidden and deaf to input meanwhile. Its
            // bookmark saves and unsaves the page and opens the saved-pages sheet; the surah chip
            // opens the index at the surahs, the juz chip at the juz, the page plate and the hizb
            // label at the thumuns.
            PersistentReaderChrome {
                objectName: "pageChrome"
                // The prayer pill fades as the overview rises.
                overviewProgress: ReaderOverview.t
                anchors.fill: parent
                // The landscape scroll has its own header and footer strip; the continuous
                // scroll one chrome over its column (the screen's hoisted chrome).
                readonly property bool own: !leaf.landscapeScroll && !(leaf.continuous && leaf.screen.hoistedChrome)
                opacity: leaf.chromeOverlayShown && own ? 1 : 0
                enabled: leaf.chromeOverlayShown && own
                Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
                controller: leaf.screen.controller
                page: leaf.page
                headerChrome: leafState.hasChrome ? ({ surahName: leafState.surahName, juz: leafState.juz }) : null
                pageRect: leaf.imageRect
                spread: leaf.twoPageSpread
                bookmarkedPages: leaf.screen.bookmarkedPages
                toggleBookmarkAction: () => leaf.screen.togglePageBookmark(leaf.page)
                openBookmarksAction: () => leaf.screen.openBookmarksSheet()
                surahTapAction: () => leaf.screen.openFahrasAtTab(0)
                juzTapAction: () => leaf.screen.openFahrasAtTab(2)
                pagePlateTapAction: () => leaf.screen.openFahrasAtTab(4)
                hizbTapAction: () => leaf.screen.openFahrasAtTab(3)
                windowSize: leaf.window
            }

            // The selection scrim: raised while an ayah is selected, cleared as the pager
            // is swiped away from the tray's page.
            Rectangle {
                objectName: "selectionScrim"
                anchors.fill: parent
                visible: !leaf.twoPageSpread && !leaf.continuous && opacity > 0
                color: Qt.rgba(0, 0, 0, 0.14)
                property real raised: leaf.selection.active ? 1 : 0
                Behavior on raised { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                opacity: raised * (1 - leaf.selection.swipeFade)
            }

            // The washes over the page, bottom to top: the picked range, the highlighted ayah
            // (a replayed fade for each new highlight), the recited ayah and its recited word;
            // they move with the body under the full-page frame (not clipped).
            SdqFramedLayer {
                objectName: "framedOverlays"
                geometry: leafState.fullGeometry
                t: leafState.frameAmount
                AyahRangeHighlightItem {
                    objectName: "rangeWash"
                    anchors.fill: parent
                    visible: overlays.rangeShown
                    regions: overlays.rangeRegions
                    page: leaf.page
                    pageRect: leaf.imageRect
                    colour: AppColors.accent
                }
                AyahHighlightItem {
                    objectName: "highlightWash"
                    // Only as large as the ayah's wash: its pixmap, repainted through the fade
                    // of every selection, is the lines' and not the page's.
                    readonly property rect bounds: washBounds(overlays.highlightRegion, leaf.page, leaf.imageRect)
                    x: bounds.x
                    y: bounds.y
                    width: bounds.width
                    height: bounds.height
                    visible: overlays.highlightKey !== ""
                    region: overlays.highlightRegion
                    page: leaf.page
                    pageRect: Qt.rect(leaf.imageRect.x - bounds.x, leaf.imageRect.y - bounds.y,
                                      leaf.imageRect.width, leaf.imageRect.height)
                    colour: AppColors.accent
                    fadeDuration: overlays.highlightFadeMs
                    fadeKey: overlays.highlightKey
                }
                AyahHighlightItem {
                    id: recitedWash
                    objectName: "recitedWash"
                    anchors.fill: parent
                    visible: overlays.recitedKey !== ""
                    region: overlays.recitedRegion
                    page: leaf.page
                    pageRect: leaf.imageRect
                    colour: AppColors.accent
                    baseAlpha: overlays.recitedBaseAlpha
                    peakAlpha: overlays.recitedPeakAlpha
                    fadeDuration: overlays.recitedFadeMs
                    fadeKey: overlays.recitedKey
                    Component.onCompleted: leaf.recitedWashItem = recitedWash
                }
                // The recited word's frame, which lowers the recited wash while it frames a word.
                RecitationWordFrame {
                    id: recitedWord
                    objectName: "recitedWordFrame"
                    anchors.fill: parent
                    wordIndexLoader: leafState.wordIndexLoader
                    page: leaf.page
                    pageRect: leaf.imageRect
                    colour: leaf.palette.gold
                    palette: leaf.palette
                    onActiveChanged: overlays.wordFrameActive = active
                }
                // The selected words' ink, faded in for each new first word.
                SelectedWordInkPainter {
                    id: wordInk
                    objectName: "selectedWordInk"
                    anchors.fill: parent
                    visible: leaf.selection.wordInkShown
                    selection: leaf.selection
                    imageRect: leaf.imageRect
                    dark: leaf.dark
                    property string fadeKey: leaf.selection.wordInkKey
                    onFadeKeyChanged: inkFade.restart()
                    NumberAnimation on opacity { id: inkFade; from: 0; to: 1; duration: 180; easing.type: Easing.OutQuad }
                }
            }
        }
    }
}
