import QtQuick
import Qirfa.Quran.Tray

// A layer of the tray at `top`, between the margins (or the edges when edge to edge), moving
// over 450 ms on the tray's curve (at once while dragging, and to a kept tray's first place as
// it opens again). It fades in with the presence and slides from 8 % of its height, or, with a
// rise, rises from below without fading.
Item {
    id: layer
    required property AyahTrayOverlayState overlay
    property real presence: 1
    property real layerTop: 0
    property real layerHeight: 0
    property real sideInset: 0
    property bool edgeToEdge: false
    property real anchorY: 0
    property real rise: 0
    readonly property real margin: edgeToEdge ? sideInset : overlay.sideMargin + sideInset
    readonly property real slide: (anchorY <= layerTop ? 1 : -1) * 0.08 * layerHeight

    x: margin
    width: Math.max(0, parent.width - 2 * margin)
    height: layerHeight
    y: layerTop + (rise > 0 ? rise * (1 - presence) : slide * (1 - presence))
    opacity: rise > 0 ? 1 : presence
    Behavior on layerTop {
        enabled: !layer.overlay.dragging && layer.overlay.open
        NumberAnimation { duration: 450; easing: layer.overlay.motionEasing }
    }
}
