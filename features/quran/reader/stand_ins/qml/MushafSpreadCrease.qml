import QtQuick

// Stand-in for the spine's crease of the page-art pipeline: a soft shade along the page
// image's spine side (the left of an odd page, the right of an even one).
Item {
    id: root
    property rect imageRect
    property bool odd: true
    property bool dark: false
    anchors.fill: parent

    Rectangle {
        x: root.odd ? root.imageRect.x : root.imageRect.x + root.imageRect.width - width
        y: root.imageRect.y
        width: Math.min(28, root.imageRect.width * 0.05)
        height: root.imageRect.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.odd ? Qt.rgba(0, 0, 0, root.dark ? 0.28 : 0.10) : "transparent" }
            GradientStop { position: 1; color: root.odd ? "transparent" : Qt.rgba(0, 0, 0, root.dark ? 0.28 : 0.10) }
        }
    }
}
