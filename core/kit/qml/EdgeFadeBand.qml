import QtQuick
import Qirfa.Kit

// One edge fade: a band of inset + extent whose gradient starts at its edge.
Rectangle {
    id: band
    property color fadeColor: "white"
    property real inset: 0
    property real extent: 22
    property bool fromTop: true
    readonly property var fade: KitRules.edgeFade(fadeColor, inset, extent, fromTop)
    function colorAt(i) { return Qt.rgba(fadeColor.r, fadeColor.g, fadeColor.b, fade.alphas[i]) }
    function at(i) { return fromTop ? fade.stops[i] : 1 - fade.stops[i] }

    height: inset + extent
    gradient: Gradient {
        GradientStop { position: band.at(0); color: band.colorAt(0) }
        GradientStop { position: band.at(1); color: band.colorAt(1) }
        GradientStop { position: band.at(2); color: band.colorAt(2) }
        GradientStop { position: band.at(3); color: band.colorAt(3) }
        GradientStop { position: band.at(4); color: band.colorAt(4) }
    }
}
