import QtQuick
import Qirfa.Kit

// The route of a fixed-height sheet: `heightFraction()` of the route's height, full column
// width, at the bottom, wearing the sheet chrome. It neither snaps nor resizes.
KitModalRoute {
    id: route
    property Component contentComponent: null
    property var heightFraction: function () { return 0.6 }

    Item {
        width: Math.min(640, route.width)
        height: route.height
        anchors.horizontalCenter: parent.horizontalCenter
        transform: Translate { y: (1 - route.progress) * chrome.height }
        SheetLiquidChrome {
            id: chrome
            width: parent.width
            height: route.height * route.heightFraction()
            anchors.bottom: parent.bottom
            Loader {
                anchors.fill: parent
                sourceComponent: route.contentComponent
            }
        }
    }
}
