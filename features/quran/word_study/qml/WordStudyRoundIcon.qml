import QtQuick
import Qirfa.Kit

// A 36-pixel round button with a glyph; without an action it shows at 0.3 and does nothing.
WordStudyPressable {
    id: round
    property int glyph: 0
    property string label
    property color glyphColour
    property color background
    width: 36
    height: 36
    opacity: enabled_ ? 1 : 0.3
    Behavior on opacity { NumberAnimation { duration: 160 } }
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: round.background
    }
    FaIcon {
        anchors.centerIn: parent
        glyph: round.glyph
        size: 14
        color: round.glyphColour
    }
}
