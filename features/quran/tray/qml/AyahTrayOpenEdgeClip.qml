import QtQuick
import Qirfa.Quran.Tray

// Clips its content to its box widened by 60 on the left and right and beyond the free edge,
// so shadows show on the free sides and are cut at the joint with the rail.
Item {
    id: clipper
    property bool joinedOnTop: false
    default property alias content: inner.data
    readonly property rect clipRect: AyahTrayRules.openEdgeClip(Qt.size(width, height), joinedOnTop)

    Item {
        x: clipper.clipRect.x
        y: clipper.clipRect.y
        width: clipper.clipRect.width
        height: clipper.clipRect.height
        clip: true
        Item {
            id: inner
            x: -clipper.clipRect.x
            y: -clipper.clipRect.y
            width: clipper.width
            height: clipper.height
        }
    }
}
