import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Guide

// One hint finger: a 120 by 120 box centred on the point, the fingertip painter and, for a
// mouse gesture, the white pointer glyph below and right of the fingertip.
Item {
    id: finger
    property point point
    property bool mouse: false
    property bool ripples: true
    property real visibleAmount: 1
    property real press: 0
    property real wave: -1
    property real wave2: -1
    property real ring: -1

    width: 120
    height: 120
    x: point.x - width / 2
    y: point.y - height / 2
    opacity: Math.max(0, Math.min(1, visibleAmount))

    GuideTouchPainter {
        anchors.fill: parent
        press: Math.max(0, Math.min(1, finger.press))
        wave: finger.ripples ? finger.wave : -1
        wave2: finger.ripples ? finger.wave2 : -1
        ring: finger.ring
        accent: AppColors.accent
    }
    FaIcon {
        visible: finger.mouse
        glyph: 0xF245
        size: 22
        color: "white"
        // Alignment (0.42, 0.42) of the box.
        x: (finger.width - width) / 2 * 1.42
        y: (finger.height - height) / 2 * 1.42
        objectName: "mouseGlyph"
        blurShadow: ({ color: "#88000000", blur: 6 })
    }
}
