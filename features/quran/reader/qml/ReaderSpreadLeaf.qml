import QtQuick
import Qirfa.Theme
import Qirfa.Quran.PageView
import Qirfa.Quran.Reader

// One leaf of the spread: page 2L + 2 on the left and 2L + 1 on the right, whatever the
// text direction, in one zoom viewer so both pages zoom together. In the overview each page
// has its card's edges, open at the spine they share.
Item {
    id: root
    required property int leaf
    required property MushafReaderScreenState screen
    // Kept hidden by the pager for another leaf (MushafPageLeafState.pooled).
    property bool pooled: false
    property size window: Qt.size(width, height)
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    // The spread's one zoom (the screen's): a new leaf in view returns it to rest. Its raster
    // settles 180 ms after the zoom rests (ReaderZoomSteps).
    readonly property MushafTransformationController spreadZoom: screen.spreadZoom

    MushafRasterView {
        id: rasterView
        anchors.fill: parent
        settledView: root.screen.zoomSteps.spreadSettled
        MushafZoomViewer {
            anchors.fill: parent
            controller: root.spreadZoom
            canPan: root.spreadZoom.zoom > 1.01
            // Every spread of the pager shares the one zoom, and the pager does not clip its
            // spreads (the overview's cards reach beyond them): zoomed, each keeps to its own
            // leaf, so the warmed neighbours do not spill over the spread in view.
            clip: root.spreadZoom.zoom > 1.001
            margin: Math.max(72, 0.18 * Math.min(root.width, root.height))
            // The screen decides who a pinch drives (the frame, the overview or the spread); a
            // wheel or trackpad step is offered to the full-page frame first.
            zoomStep: factor => root.screen.fullPageNudge(factor)
            onPanZoomEnded: root.screen.settleFullPageNudge()
            onGestureStarted: root.screen.spreadInteractionStart()
            onGestureUpdated: (focal, local, scale, rotation, pointers) => root.screen.spreadInteractionUpdate(scale, pointers)
            onGestureEnded: (velocity, scaleVelocity) => root.screen.spreadInteractionEnd(scaleVelocity)
            Item {
                anchors.fill: parent
                // The two pages' cards, behind and over them.
                Repeater {
                    model: [leftPage, rightPage]
                    delegate: OverviewPageCard {
                        required property Item modelData
                        anchors.fill: modelData
                        anchors.margins: -bleed
                        leaf: modelData.visible ? modelData : null
                        overview: root.screen.overview
                        part: OverviewCardEdges.Back
                    }
                }
                MushafPageLeaf {
                    id: leftPage
                    x: 0
                    width: parent.width / 2
                    height: parent.height
                    page: 2 * root.leaf + 2
                    visible: page <= 602
                    pooled: root.pooled
                    screen: root.screen
                    twoPageSpread: true
                    window: root.window
                    spreadTraySize: Qt.size(root.width, root.height)
                }
                MushafPageLeaf {
                    id: rightPage
                    x: parent.width / 2
                    width: parent.width / 2
                    height: parent.height
                    page: 2 * root.leaf + 1
                    pooled: root.pooled
                    screen: root.screen
                    twoPageSpread: true
                    window: root.window
                    spreadTraySize: Qt.size(root.width, root.height)
                    spreadTrayOrigin: Qt.point(root.width / 2, 0)
                }
                Repeater {
                    model: [leftPage, rightPage]
                    delegate: OverviewPageCard {
                        required property Item modelData
                        anchors.fill: modelData
                        anchors.margins: -bleed
                        leaf: modelData.visible ? modelData : null
                        overview: root.screen.overview
                        part: OverviewCardEdges.Front
                    }
                }
            }
        }
    }

    // The tray either page published, over the whole spread (not zoomed with it).
    ReaderSpreadTray {
        anchors.fill: parent
        hosts: root.screen.trayHosts
        pages: [2 * root.leaf + 1, 2 * root.leaf + 2]
    }
}
