import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Tray

// The tray surface's two shadows around the item it fills: a glow in the chrome's tint and a
// dark drop, drawn outside the face so a translucent surface keeps its colour.
SoftShadow {
    id: shadow
    property color glow: "#3d7a5a"
    property bool dark: false
    readonly property real room: 48

    anchors.margins: -room
    shapeMargin: room
    outsideOnly: true
    layers: AyahTrayRules.shadowLayers(shadow.glow, shadow.dark)
}
