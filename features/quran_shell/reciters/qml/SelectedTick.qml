import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "RecitersTabIcons.js" as Icons

// The selected mark: an accent disc with a ring of the page background and a check.
Rectangle {
    id: tick
    property real diameter: 24

    width: diameter
    height: diameter
    radius: diameter / 2
    color: AppColors.accent
    border.width: 2
    border.color: ReciterPalette.background
    Accessible.ignored: true

    FaIcon {
        anchors.centerIn: parent
        glyph: Icons.glyph("check")
        size: tick.diameter * 0.42
        color: AppColors.onAccent
    }
}
