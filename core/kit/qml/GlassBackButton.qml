import QtQuick
import Qirfa.Kit

// The back button: a chevron pointing right in right-to-left screens, left otherwise. Its
// action is the given one, else the back operation (close the topmost route).
SolidChromeIconButton {
    id: back
    property var backAction: null
    property bool solid: false
    readonly property bool rightToLeft: LayoutMirroring.enabled
    size: 36
    iconSize: size * 0.4
    glyph: rightToLeft ? 0xF054 : 0xF053
    pressAction: typeof backAction === "function" ? backAction : function () { Kit.back(back) }
    Accessible.name: "رجوع"
}
