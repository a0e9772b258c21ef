import QtQuick
import Qirfa.Kit

// A screen pushed while sheets or alerts are open. The root stack lies under every modal
// route, so such a screen is shown in a route of its own above them, coming in as the stack
// would show it (a slide from the leading side, a fade, or at once); Escape or the screen's
// own back closes it and the sheet below is there again.
KitModalRoute {
    id: route
    property Item screen: null
    property string kind: "slide"
    // The leading side: -1 slides in from the left (right to left), 1 from the right.
    property real side: 1

    barrierColor: "transparent"
    barrierDismissible: false
    enterCurve: [0.215, 0.61, 0.355, 1, 1, 1]
    exitCurve: [0.215, 0.61, 0.355, 1, 1, 1]

    function place(item) {
        screen = item
        item.parent = body
        item.width = Qt.binding(() => body.width)
        item.height = Qt.binding(() => body.height)
        item.x = Qt.binding(() => route.kind === "slide" ? (1 - route.progress) * route.side * body.width : 0)
        item.opacity = Qt.binding(() => route.kind === "fade" ? route.progress : 1)
    }
}
