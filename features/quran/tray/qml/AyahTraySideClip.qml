import QtQuick
import Qirfa.Quran.Tray

// Clips its content to its width, letting it reach 60 beyond its top and bottom.
AyahTrayClipWindow {
    readonly property rect clipRect: AyahTrayRules.sideClip(Qt.size(width, height))
    window: clipRect
}
