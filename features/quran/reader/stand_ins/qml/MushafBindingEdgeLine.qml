import QtQuick

// Stand-in for the binding edge line of the page-art pipeline: a hairline along the page
// image's spine side.
Item {
    id: root
    property rect imageRect
    property bool odd: true
    property color colour: "gold"
    anchors.fill: parent

    Rectangle {
        x: root.odd ? root.imageRect.x : root.imageRect.x + root.imageRect.width - width
        y: root.imageRect.y
        width: 1
        height: root.imageRect.height
        color: root.colour
        opacity: 0.6
    }
}
