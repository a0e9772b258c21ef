import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A control button's face: a spinner while busy, else the glyph, never mirrored.
Item {
    id: face
    property int glyph: 0
    property color color: AppColors.textSecondary
    property bool busy: false
    property bool primary: false

    implicitWidth: primary ? 36 : 28
    implicitHeight: implicitWidth

    BusyIndicator {
        anchors.centerIn: parent
        visible: face.busy
        running: face.busy
        width: face.primary ? 22 : 18
        height: width
        palette.dark: face.primary ? AppColors.onAccent : AppColors.accent
    }
    FaIcon {
        anchors.centerIn: parent
        visible: !face.busy
        glyph: face.glyph
        size: face.primary ? 16 : 13.5
        color: face.color
    }
}
