import QtQuick

// Clips its content to `window`, a rectangle in its own coordinates that may reach beyond
// its box; the content keeps the item's own coordinates and size.
Item {
    id: clipper
    property rect window: Qt.rect(0, 0, width, height)
    default property alias content: inner.data

    Item {
        x: clipper.window.x
        y: clipper.window.y
        width: clipper.window.width
        height: clipper.window.height
        clip: true
        Item {
            id: inner
            x: -clipper.window.x
            y: -clipper.window.y
            width: clipper.width
            height: clipper.height
        }
    }
}
