import QtQuick
import QtQuick.Window

// Holds the zoomable page of the landscape layout and keeps it in step with the window's
// metrics (size, pixel ratio): the viewer it holds is laid out again through
// bindings when they change and is never created anew, so its zoom and pan survive.
Item {
    id: slop

    // The page is at its fitted scale (given by the page view; not consulted here).
    property bool fit: false
    // The window's metrics, published to the held viewer's bindings.
    readonly property size windowSize: Window.window ? Qt.size(Window.width, Window.height) : Qt.size(width, height)
    readonly property real devicePixelRatio: Screen.devicePixelRatio

    // The zoom viewer, filling the wrapper.
    default property alias content: holder.data
    Item {
        id: holder
        anchors.fill: parent
    }
}
