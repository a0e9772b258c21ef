import QtQuick
import Qirfa.Quran.Tray

// Clips its content to its width, letting it reach 60 beyond its top and bottom.
Item {
    id: clipper
    default property alias content: inner.data
    readonly property rect clipRect: AyahTrayRules.sideClip(Qt.size(width, height))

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
