import QtQuick
import Qirfa.Books

// One page of the reader's pager: the page view in its box (margins 24 on wide screens, else
// 6; the manifest's proportions, within the height) with its shadow, in a zoom view of its own
// (1 to 5). Leaving the page returns it to 1; a double tap too.
Item {
    id: holder
    property int page: 1
    property bool current: false
    property real pageWidth: 481.89
    property real pageHeight: 680.315
    property var mushafPalette: null
    property real bottomInset: 0
    readonly property bool zoomed: flick.zoom > 1.01
    readonly property alias view: pageView
    readonly property real margin: width > 600 ? 24 : 6
    readonly property real boxWidth: {
        const w = width - 2 * margin
        const h = w * pageHeight / pageWidth
        const limit = height - 2 * margin - bottomInset
        return h > limit ? limit * pageWidth / pageHeight : w
    }
    readonly property real boxHeight: boxWidth * pageHeight / pageWidth

    objectName: "bookReaderPage" + page
    onCurrentChanged: if (!current) resetZoom()

    function resetZoom() {
        flick.zoom = 1
        flick.contentX = 0
        flick.contentY = 0
    }

    Flickable {
        id: flick
        property real zoom: 1
        anchors.fill: parent
        anchors.bottomMargin: holder.bottomInset
        contentWidth: Math.max(width, holder.boxWidth * zoom + 2 * holder.margin)
        contentHeight: Math.max(height, holder.boxHeight * zoom + 2 * holder.margin)
        interactive: holder.zoomed
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Rectangle {
            // The shadow under the page.
            x: pageView.x
            y: pageView.y + 4
            width: pageView.width
            height: pageView.height
            radius: 2
            color: Qt.rgba(0, 0, 0, holder.mushafPalette && holder.mushafPalette.isDark ? 0.5 : 0.12)
        }
        BookPageView {
            id: pageView
            objectName: "bookPageView"
            width: holder.boxWidth * flick.zoom
            height: holder.boxHeight * flick.zoom
            x: (flick.contentWidth - width) / 2
            y: (flick.contentHeight - height) / 2
            page: holder.page
            paper: holder.mushafPalette ? holder.mushafPalette.paper : "#FBF6E9"
            ink: holder.mushafPalette ? holder.mushafPalette.ink : "#101010"
            gold: holder.mushafPalette ? holder.mushafPalette.gold : "#B8912F"
            Accessible.role: Accessible.Graphic
            Accessible.name: "صفحة " + holder.page
        }
        PinchHandler {
            target: null
            property real startZoom: 1
            onActiveChanged: if (active) startZoom = flick.zoom
            onActiveScaleChanged: flick.zoom = Math.max(1, Math.min(5, startZoom * activeScale))
        }
        WheelHandler {
            acceptedModifiers: Qt.ControlModifier
            onWheel: event => flick.zoom = Math.max(1, Math.min(5, flick.zoom * (event.angleDelta.y > 0 ? 1.25 : 0.8)))
        }
        TapHandler {
            onDoubleTapped: {
                if (holder.zoomed)
                    holder.resetZoom()
                else
                    flick.zoom = 2.5
            }
        }
    }
}
