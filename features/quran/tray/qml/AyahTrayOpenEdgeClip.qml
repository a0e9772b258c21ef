import QtQuick
import Qirfa.Quran.Tray

// Clips its content to its box widened by 60 on the left and right and beyond the free edge,
// so shadows show on the free sides and are cut at the joint with the rail.
AyahTrayClipWindow {
    property bool joinedOnTop: false
    readonly property rect clipRect: AyahTrayRules.openEdgeClip(Qt.size(width, height), joinedOnTop)
    window: clipRect
}
