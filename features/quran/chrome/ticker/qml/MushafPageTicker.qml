import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Quran.Ticker

// The reader's page ticker: the capsule in the bottom chrome (none when headless), and on the
// window's overlay the panel with its heading and ruler while open, a catcher that closes it
// on a press elsewhere, and the cue bubble. Every rule is MushafPageTickerModel's; the reader
// binds page, surahName, pagerPosition, cue, marks and pageChrome in, previewPage and
// tickerOpen out, and takes jumpRequested(page) as its jump.
Item {
    id: ticker
    property int page: 1
    property string surahName: ""
    property var pagerPosition: null
    property var cue: null
    property var marks: null
    property var pageChrome: null
    property bool headless: false
    property real s: 1
    // False while the reader's route is not the current one.
    property bool routeCurrent: true

    readonly property alias model: tickerModel
    readonly property var previewPage: tickerModel.previewPage
    readonly property bool tickerOpen: tickerModel.tickerOpen
    readonly property Item overlay: overlayRoot
    readonly property Item panel: panelItem
    readonly property Item ruler: rulerItem
    readonly property Item capsule: capsuleBox
    signal jumpRequested(int page)
    signal marksNeeded()

    implicitHeight: headless ? 0 : 38 * s

    MushafPageTickerModel {
        id: tickerModel
        page: ticker.page
        surahName: ticker.surahName
        pagerPosition: ticker.pagerPosition
        cue: ticker.cue
        marks: ticker.marks
        pageChrome: ticker.pageChrome
        headless: ticker.headless
        scale: ticker.s
        active: ticker.GlassStackVisibility.visible && ticker.routeCurrent
        capsuleItem: capsuleBox
        tickerItem: ticker
        overlayItem: overlayRoot
        onJumpRequested: page => ticker.jumpRequested(page)
        onMarksNeeded: ticker.marksNeeded()
    }

    Accessible.role: Accessible.Slider
    Accessible.name: tickerModel.accessibleName
    Accessible.description: tickerModel.accessibleValue
    Accessible.onIncreaseAction: tickerModel.increase()
    Accessible.onDecreaseAction: tickerModel.decrease()

    Item {
        id: capsuleBox
        width: ticker.width
        height: ticker.headless ? ticker.height : 38 * ticker.s
        TickerCapsule {
            visible: !ticker.headless
            anchors.fill: parent
            surahName: ticker.surahName
            page: ticker.page
            s: ticker.s
            hidden: tickerModel.expanded
        }
        TickerPointerArea {
            anchors.fill: parent
            model: tickerModel
        }
    }

    Item {
        id: overlayRoot
        objectName: "tickerOverlay"
        parent: ticker.Overlay.overlay
        anchors.fill: parent
        visible: tickerModel.overlayShown && tickerModel.rectsKnown

        MouseArea {
            anchors.fill: parent
            visible: tickerModel.expanded
            onPressed: mouse => {
                tickerModel.outsidePointerDown()
                mouse.accepted = false
            }
        }

        Item {
            id: panelItem
            objectName: "tickerPanel"
            x: tickerModel.panelRect.x
            y: tickerModel.panelRect.y
            width: tickerModel.panelRect.width
            height: tickerModel.panelRect.height
            visible: tickerModel.panelShown
            clip: true

            LiquidGlassPanel {
                anchors.fill: parent
                radius: 19 * ticker.s
                tint: AppColors.background
            }
            Item {
                id: content
                readonly property real padV: TickerLayout.panelVerticalPadding(height, ticker.s)
                anchors.centerIn: parent
                width: tickerModel.laneRect.width
                height: tickerModel.laneRect.height
                opacity: tickerModel.contentFade

                Column {
                    anchors.fill: parent
                    anchors.topMargin: content.padV
                    anchors.bottomMargin: content.padV
                    anchors.leftMargin: 12 * ticker.s
                    anchors.rightMargin: 12 * ticker.s
                    TickerPanelHeading {
                        width: parent.width
                        height: 16 * ticker.s
                        previewPage: tickerModel.previewPage
                        pageChrome: tickerModel.pageChrome
                        page: ticker.page
                        surahName: ticker.surahName
                        s: ticker.s
                    }
                    TickerRuler {
                        id: rulerItem
                        objectName: "tickerRuler"
                        width: parent.width
                        height: parent.height - 16 * ticker.s
                        position: tickerModel.position
                        marks: tickerModel.marks
                        tickScale: ticker.s
                        baseColor: TickerLayout.rulerBaseColor(AppColors.background, AppColors.textSecondary, AppColors.isDark)
                        markColor: AppColors.accent
                    }
                }
                TickerPointerArea {
                    anchors.fill: parent
                    model: tickerModel
                    onTapped: (x, y) => {
                        const p = mapToItem(rulerItem, x, y)
                        if (p.y >= 0 && p.y <= rulerItem.height)
                            tickerModel.rulerTap(p.x, rulerItem.width)
                    }
                }
            }
        }

        Loader {
            id: bubbleLoader
            active: tickerModel.cuePlaying && !tickerModel.panelShown
            readonly property var shown: tickerModel.cueShown
            sourceComponent: MushafSliderBubble {
                page: bubbleLoader.shown ? bubbleLoader.shown.page : 1
                surahName: bubbleLoader.shown ? bubbleLoader.shown.surahName : ""
                event: bubbleLoader.shown ? bubbleLoader.shown.event : null
                s: ticker.s
            }
            readonly property rect place: item
                ? TickerLayout.aboveRect(Qt.size(overlayRoot.width, overlayRoot.height),
                                         Qt.point(tickerModel.capsuleRect.x + tickerModel.capsuleRect.width / 2, tickerModel.capsuleRect.y),
                                         Qt.size(item.implicitWidth, item.implicitHeight), 8, 8, 6 * ticker.s)
                : Qt.rect(0, 0, 0, 0)
            x: place.x
            y: place.y
            width: place.width
            height: place.height
            opacity: tickerModel.cueOpacity
        }
    }
}
