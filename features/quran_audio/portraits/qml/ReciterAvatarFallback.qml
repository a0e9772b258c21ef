import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "PortraitIcons.js" as Icons

// The avatar of no reciter: a 34-wide disc in the surface colour with a microphone.
Rectangle {
    implicitWidth: 34
    implicitHeight: 34
    width: 34
    height: 34
    radius: 17
    color: AppColors.surface
    Accessible.ignored: true
    FaIcon {
        anchors.centerIn: parent
        glyph: Icons.glyph("microphone")
        size: 16
        color: AppColors.accent
    }
}
