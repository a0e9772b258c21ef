import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools
import Qirfa.Kit

// The ayah tray on screen. It covers the host's area: a background that dismisses (a tap is
// first offered to `switchWordAt`), the rail layer and the detail layer with the cards in
// their carousel, placed where the build puts them in its form (wide spread, side panel,
// column or dock, phone landscape). The grabber steps, drags and flicks a dock away.
Item {
    id: tray
    // Whether the tray is up. A host that keeps its tray between selections closes it instead
    // of destroying it: it rests out of sight and springs in anew when opened again. Resting,
    // it stays a visible item at no opacity, taking no input, so its cards stay built and laid
    // out and its nodes made: opening it draws what is there.
    property bool open: true
    opacity: open ? 1 : 0
    enabled: open
    // Nor does a screen reader find it while it waits: the tray stands in the accessible
    // tree as one pane, which its nil opacity marks unseen, and so all in it.
    Accessible.role: Accessible.Pane
    // The selection's geometry, in this item's coordinates.
    property rect anchorRect
    property var ayahLineRects: []
    property int surah: 0
    property int ayah: 0
    property string ayahText: ""
    property string surahName: ""
    property bool inSpread: false
    property bool compact: TrayTools.compact
    property real panelWidth: 0
    property real topInset: 0
    property real bottomInset: 0
    // The window's size (its shape decides where the rail goes); the window's own by default.
    property size windowSize: tray.Window.window ? Qt.size(tray.Window.window.width, tray.Window.window.height)
                                                 : Qt.size(0, 0)
    // No longer read: the quick rail calls the host's actions itself.
    property var railActions: []
    // A selected word that can be played (the play menu and the hold), its text and whether
    // its position in the ayah is known (the printed word then stands in the card).
    property bool playableWord: false
    property string selectedWordText: ""
    property bool hasWordPosition: selectedWordPosition > 0
    // The host's facts of the selection: the ayah's Hafs numbers, the first selected word's
    // position (0: none) and the ayah's bare printed line (null: none).
    property var tafsirAyahNumbers: []
    property int selectedWordPosition: 0
    property Component ayahLine: null
    property Component wordStrip: null
    // The host's word study card (it takes `back` and `close`), shown as the word study tool.
    property Component wordCard: null
    // The host: a word switch at a global point (true when taken), the dismissal, the copy.
    property var switchWordAt: null
    property var dismiss: null
    property var copyText: null
    // The host's ayah actions (copy, share, bookmark, mark, recite, range, quick colour).
    property QtObject hostActions: null
    property bool isBookmarked: hostActions && hostActions.selectedSaved === true
    property bool hasWordCard: false
    // The ayah's lines hidden under a dock (the host counts them) and the host's page move.
    property int hiddenLinesAbove: 0
    property int hiddenLinesBelow: 0
    property var revealHiddenLines: null
    // Told the tray's detent and held height (null: none) when either moves, so the host
    // plans its page's room for them.
    property var roomAsked: null
    // The room the host planned (empty: none, the tray places itself by its anchor).
    property var hostRoom: ({})

    readonly property alias overlay: state
    // How far the host moves its page up so a docked tray leaves the ayah in view.
    readonly property real pageShift: state.docked ? state.pageShift : 0
    readonly property alias kit: cardKit
    // The presence: 0 out of sight .. 1 in place (the spring-in).
    property real presence: 0
    // The carousel's fractional page and its page width: a rail joined on top of the first
    // card moves with that card (right to left: towards the right as later cards come in).
    property real carouselPageValue: 0
    property real carouselPageWidth: 0
    // How the quick rail follows the first card (the rules' tie): the joined rail slides with
    // it, the free pill fades, and neither takes taps once the carousel has moved away.
    readonly property var firstCardTie: { state.railJoinedOnTop; state.railInsideFirstCard; state.fullTray; return state.railWithFirstCard(carouselPageValue, carouselPageWidth) }
    readonly property real withFirstCard: firstCardTie.shift
    readonly property real withFirstCardOpacity: firstCardTie.opacity
    readonly property bool withFirstCardHits: firstCardTie.hits

    AyahTrayOverlayState {
        id: state
        open: tray.open
        areaSize: Qt.size(tray.width, tray.height)
        windowSize: tray.windowSize
        anchorRect: tray.anchorRect
        ayahLineRects: tray.ayahLineRects
        surah: tray.surah
        ayah: tray.ayah
        ayahText: tray.ayahText
        surahName: tray.surahName
        inSpread: tray.inSpread
        hostRoom: tray.hostRoom
        tafsirAyahNumbers: tray.tafsirAyahNumbers
        selectedWordPosition: tray.selectedWordPosition
        ayahLine: tray.ayahLine
        compact: tray.compact
        panelWidth: tray.panelWidth
        topInset: tray.topInset
        bottomInset: tray.bottomInset
        marks: tray.hostActions
        bookmarked: tray.isBookmarked
        hasWordCard: tray.hasWordCard
        hiddenLinesAbove: tray.hiddenLinesAbove
        hiddenLinesBelow: tray.hiddenLinesBelow
        onRevealHiddenLinesRequested: direction => { if (typeof tray.revealHiddenLines === "function") tray.revealHiddenLines(direction) }
        onRoomAskChanged: if (typeof tray.roomAsked === "function") tray.roomAsked(state.detent, state.heldHeight)
        onQuickMarkFailed: AppToast.show(tray, "تعذّر حفظ اللون")
        onSpringInRequested: tray.springIn()
        // Opened again: the box reports its height to the new opening's fit.
        onReopened: state.setMeasuredBoxHeight(box.height)
        onCloseRequested: (slideOut, velocity) => tray.leave()
    }
    TrayRailState {
        id: railState
        overlay: state
        host: tray.hostActions
        playableWord: tray.playableWord
        selectedWordText: tray.selectedWordText
        onCopyRequested: (text, toast) => { if (typeof tray.copyText === "function") tray.copyText(text, toast) }
        onChooseToolsRequested: TrayToolSheets.choosePinned(tray)
    }
    TrayListeningState {
        id: listenState
        rail: railState
        hasWordPosition: tray.hasWordPosition
    }
    TrayCardKit {
        id: cardKit
        overlay: state
        copyText: tray.copyText
        host: tray.hostActions
        rail: railState
        listening: listenState
    }

    function springIn() {
        if (state.reducedMotion) {
            presence = 1
            return
        }
        presence = 0
        entrance.restart()
    }
    function leave() {
        sheet.sheetSwitch.setExitDocked(state.docked && !state.cardAbove)
        sheet.shown = false
    }
    NumberAnimation {
        id: entrance
        target: tray
        property: "presence"
        to: 1
        duration: 450
        easing: state.motionEasing
    }
    // The rest: no entrance runs and the sheet stands shown under the tray's nil opacity (a
    // removed sheet would hide its cards); opened, the state's start springs the tray in.
    onOpenChanged: {
        if (!open) {
            entrance.stop()
            presence = 0
        }
        sheet.standAt(true)
    }
    Component.onCompleted: if (open) springIn()
    Component.onDestruction: state.dispose()

    // Background: a tap goes to the word switch first, else dismisses. A host's own layer over
    // the ground (the band a docked tray leaves free) hands its taps here too.
    function groundTapped(x, y) {
        const global = tray.mapToGlobal(x, y)
        if (typeof tray.switchWordAt === "function" && tray.switchWordAt(Qt.point(x, y), global))
            return
        tray.leave()
    }
    MouseArea {
        objectName: "trayBackground"
        anchors.fill: parent
        onClicked: (mouse) => tray.groundTapped(mouse.x, mouse.y)
    }

    AyahTraySheetSwitchView {
        id: sheet
        anchors.fill: parent
        shown: true
        trayHeight: tray.height - Math.min(state.railTop, state.detailLayerTop)
        onValueChanged: if (value <= 0 && !shown && tray.open && typeof tray.dismiss === "function") tray.dismiss()

        // The wide spread: the carousel on the opposite page, the rail over its top.
        Item {
            id: wide
            visible: state.form === "wide"
            x: state.carouselRect.x
            y: state.carouselRect.y + state.slideFrom * state.carouselRect.height * (1 - tray.presence)
            width: state.carouselRect.width
            height: state.carouselRect.height
            opacity: tray.presence
            Behavior on x {
                enabled: state.open
                NumberAnimation { duration: 240; easing.type: Easing.OutCubic }
            }
            Loader {
                anchors.fill: parent
                active: wide.visible
                sourceComponent: carouselComponent
                onLoaded: item.firstTop = Qt.binding(() => state.firstTop)
            }
        }
        // The side panel: slides in from the left.
        Item {
            id: side
            visible: state.form === "side"
            x: state.panelRect.x - 0.18 * state.panelRect.width * (1 - tray.presence)
            y: state.panelRect.y
            width: state.panelRect.width
            height: state.panelRect.height
            opacity: tray.presence
            Loader {
                anchors.fill: parent
                active: side.visible
                sourceComponent: carouselComponent
                onLoaded: item.firstTop = Qt.binding(() => state.firstTop)
            }
        }
        // The column or dock: the detail layer (the carousel in its box) and the rail.
        TrayAnimatedLayer {
            id: detailLayer
            objectName: "tray-layer-detail"
            visible: state.form === "column" || state.form === "landscape"
            overlay: state
            presence: tray.presence
            layerTop: state.detailLayerTop
            layerHeight: box.height + (state.spaceAfterBox ? 16 : 0)
            sideInset: 0
            edgeToEdge: state.edgeToEdge
            anchorY: tray.anchorRect.y + tray.anchorRect.height / 2
            rise: state.rise
            Item {
                id: box
                objectName: "trayCardBox"
                width: parent.width
                height: state.detailBoxHeight
                Behavior on height {
                    enabled: !state.dragging && state.open
                    NumberAnimation { duration: 450; easing: state.motionEasing }
                }
                onHeightChanged: state.setMeasuredBoxHeight(height)
                Loader {
                    id: columnCarousel
                    anchors.fill: parent
                    active: detailLayer.visible
                    sourceComponent: carouselComponent
                    onLoaded: item.firstTop = Qt.binding(() => state.firstTop)
                }
                // The body's pointer, followed for the hand-off's velocity.
                PointHandler {
                    enabled: state.grabAllowed && !state.cardAbove
                    onActiveChanged: active ? state.bodyPointerDown(point.scenePosition.y) : state.bodyReleased()
                    onPointChanged: if (active) state.bodyPointerMove(point.scenePosition.y)
                }
                AyahTrayCardGrabber {
                    objectName: "trayGrabber"
                    visible: state.grabAllowed && !state.railJoinedOnTop
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: state.cardAbove ? parent.height - height : 0
                    detent: state.detent
                    onTapped: state.grabberTap()
                    onDragUpdated: (dy) => state.grabberDrag(dy)
                    onDragEnded: (velocity) => state.grabberEnd(velocity)
                }
            }
        }
        TrayAnimatedLayer {
            id: railLayer
            objectName: "tray-layer-rail"
            visible: !state.railInsideFirstCard && state.form !== "wide" && state.form !== "side"
            overlay: state
            presence: tray.presence
            layerTop: state.railTop
            layerHeight: state.railHeight + (grabBand.visible ? 44 : 0)
            sideInset: state.railSideInset
            edgeToEdge: state.edgeToEdge
            anchorY: tray.anchorRect.y + tray.anchorRect.height / 2
            rise: state.rise
            TrayQuickRail {
                x: tray.withFirstCard
                opacity: tray.withFirstCardOpacity
                visible: opacity > 0
                enabled: tray.withFirstCardHits
                width: parent.width
                height: state.railHeight + joinBand
                joinBand: grabBand.visible ? 44 : 0
                kit: cardKit
                joined: state.railJoinedOnTop && !state.fullTray
            }
            AyahTrayGrabBand {
                id: grabBand
                x: tray.withFirstCard
                opacity: tray.withFirstCardOpacity
                visible: state.railJoinedOnTop && state.grabAllowed && opacity > 0
            enabled: tray.withFirstCardHits
                y: state.railHeight
                width: parent.width
                detent: state.detent
                onTapped: state.grabberTap()
                onDragUpdated: (dy) => state.grabberDrag(dy)
                onDragEnded: (velocity) => state.grabberEnd(velocity)
            }
        }
        // The rail of the wide form and the side panel.
        TrayQuickRail {
            objectName: "trayWideRail"
            visible: (state.form === "wide" || state.form === "side") && !state.railInsideFirstCard
            readonly property rect place: state.form === "side" ? state.panelRailRect : state.railRect
            x: place.x + tray.withFirstCard
            enabled: opacity > 0 && tray.withFirstCardHits
            y: place.y + (state.form === "wide" ? state.slideFrom * state.carouselRect.height * (1 - tray.presence) : 0)
            width: place.width
            height: place.height
            opacity: tray.presence * tray.withFirstCardOpacity
            kit: cardKit
            joined: state.railJoinedOnTop && !state.fullTray
        }
        // The rail menus, over everything else.
        TrayMenuLayer {
            anchors.fill: parent
            kit: cardKit
        }
    }

    Component {
        id: carouselComponent
        TrayCarousel {
            objectName: "trayCarousel"
            kit: cardKit
            cardComponent: trayCardComponent
            onPageValueChanged: tray.carouselPageValue = pageValue
            onPageWidthChanged: tray.carouselPageWidth = pageWidth
            Component.onCompleted: {
                tray.carouselPageValue = pageValue
                tray.carouselPageWidth = pageWidth
            }
        }
    }
    Component {
        id: trayCardComponent
        Loader {
            property int page: 0
            sourceComponent: page === 0 ? firstCard : studyCard
            onLoaded: item.page = Qt.binding(() => page)
            Component {
                id: firstCard
                Loader {
                    property int page: 0
                    sourceComponent: tray.overlay.fullTray ? actionsCard : eightCard
                    onLoaded: item.page = Qt.binding(() => page)
                    Component { id: eightCard; TrayEightCard { kit: cardKit; wordStrip: tray.wordStrip } }
                    Component { id: actionsCard; TrayActionsCard { kit: cardKit; wordStrip: tray.wordStrip } }
                }
            }
            // A tool's card: the study room's card of the tool (TrayStudyCards) with the
            // card's inputs, else the plain card of a host without them; a merged card, the listening card, the host's
            // word study card. Each is bound to the sections its tool reads (a merged card to
            // its whole group's), never to another card's.
            Component {
                id: studyCard
                Loader {
                    id: studyPage
                    objectName: "trayCardPage-" + toolName
                    property int page: 0
                    readonly property var tool: tray.overlay.tools[Math.max(0, page - 1)]
                    readonly property string toolName: tool ? tool.name : ""
                    readonly property bool merged: !!(tool && tool.merged)
                    readonly property var trayState: tray.overlay.tray
                    property TrayCardSections sections: TrayCardSections {
                        tray: studyPage.trayState
                        tool: studyPage.tool ? studyPage.tool.tool : -1
                        merged: studyPage.merged
                    }
                    readonly property url cardUrl: merged || toolName === "" ? "" : tray.overlay.studyCardUrl(toolName)
                    sourceComponent: merged ? mergedCard : toolName === "audio" ? listenCard
                                   : toolName === "wordStudy" && tray.wordCard ? wordStudyCard
                                   : cardUrl.toString() !== "" ? registeredCard : plainCard
                    onLoaded: item.page = Qt.binding(() => page)
                    Component { id: mergedCard; TrayMergedCard { kit: cardKit; sections: studyPage.sections } }
                    Component { id: listenCard; TrayListeningCard { kit: cardKit } }
                    Component { id: wordStudyCard; TrayWordStudyCard { kit: cardKit; hostCard: tray.wordCard; leaveTray: () => tray.leave() } }
                    Component { id: plainCard; TrayPlainStudyCard { kit: cardKit; sections: studyPage.sections } }
                    Component {
                        id: registeredCard
                        Loader {
                            property int page: 0
                            readonly property url card: studyPage.cardUrl
                            function load() {
                                setSource(card, { kit: cardKit, page: page, tool: studyPage.tool, sections: studyPage.sections })
                            }
                            Component.onCompleted: load()
                            onCardChanged: load()
                            onLoaded: item.page = Qt.binding(() => page)
                        }
                    }
                }
            }
        }
    }
}
