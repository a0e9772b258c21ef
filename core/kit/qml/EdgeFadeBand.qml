import QtQuick
import Qirfa.Kit

// One edge fade: a band of inset + extent whose gradient starts at its edge.
Rectangle {
    id: band
    property color fadeColor: "white"
    property real inset: 0
    property real extent: 22
    property bool top: true
    readonly property var fade: KitRules.edgeFade(fadeColor, inset, extent, top)
    function at(i) { return top ? fade.stops[i] : 1 - fade.stops[i] }

    height: inset + extent
    color: "transparent"
    gradient: Gradient {
        GradientStop { position: band.at(0); color: band.fade.colors[0] }
        GradientStop { position: band.at(1); color: band.fade.colors[1] }
        GradientStop { position: band.at(2); color: band.fade.colors[2] }
        GradientStop { position: band.at(3); color: band.fade.colors[3] }
        GradientStop { position: band.at(4); color: band.fade.colors[4] }
    }
}
