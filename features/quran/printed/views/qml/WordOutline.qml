import QtQuick
import Qirfa.Quran.Printed

// The outline drawn in front of a word box: a rounded rectangle a little wider than the box,
// stroked 1.1 pixels wide.
Item {
    id: outline
    property color color: "transparent"
    property real size: 0
    readonly property rect frame: PrintedViews.outlineRect(width, height, size)

    Rectangle {
        x: outline.frame.x
        y: outline.frame.y
        width: outline.frame.width
        height: outline.frame.height
        radius: PrintedViews.outlineRadius(outline.size)
        color: "transparent"
        border.width: 1.1
        border.color: outline.color
        antialiasing: true
    }
}
