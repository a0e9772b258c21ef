import QtQuick
import Qirfa.Kit
import Qirfa.QuranShell

// The shadow under a lifted tile: black at 0.28 × lift, 12 × lift down, blurred 24 × lift;
// nothing for a tile in place. Fill it over the shape it shadows.
Item {
    id: shadow
    property real lift: -1
    property real radius: 20
    readonly property var layers: ReciterTabRules.liftShadowLayers(lift)

    visible: layers.length > 0
    SoftShadow {
        x: -60
        y: -60
        width: shadow.width + 120
        height: shadow.height + 120
        shapeMargin: 60
        radius: shadow.radius
        // Only around the shape: a translucent face must not darken.
        outsideOnly: true
        layers: shadow.layers
    }
}
