import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "ReciterIcons.js" as Icons

// The pick mark of a row in pick mode: a filled check in the accent when picked, an empty
// circle in the muted ink when not; faded to 35 % when the surah cannot be picked.
Item {
    id: mark
    property bool picked: false
    property bool enabled_: true

    implicitWidth: 36
    implicitHeight: 36
    Accessible.ignored: true

    FaIcon {
        anchors.centerIn: parent
        glyph: Icons.glyph(mark.picked ? "circleCheck" : "circle")
        regular: !mark.picked
        size: 20
        color: !mark.enabled_ ? Qt.alpha(ReciterPalette.muted, 0.35) : mark.picked ? AppColors.accent : ReciterPalette.muted
    }
}
