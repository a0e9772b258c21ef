import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One of the listen panel's steps: its glyph (never mirrored) over its caption, faded and
// inert while the engine cannot step that way.
Item {
    id: step
    property int glyph: 0
    property string caption: ""
    property string spoken: ""
    property bool enabledStep: true
    property color ink: AppColors.textPrimary
    property color accent: AppColors.accent
    signal tapped()

    width: 50
    height: 56
    opacity: enabledStep ? 1 : 0.35
    Accessible.role: Accessible.Button
    Accessible.name: spoken
    Accessible.onPressAction: if (enabledStep) step.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(step.accent.r, step.accent.g, step.accent.b, 0.1)
    }
    Column {
        anchors.centerIn: parent
        spacing: 3
        FaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: step.glyph
            size: 15
            color: step.accent
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: step.caption
            font.family: AppTheme.current.font.family
            font.pixelSize: 10
            font.weight: 700
            color: step.ink
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: step.enabledStep
        cursorShape: Qt.PointingHandCursor
        onClicked: step.tapped()
    }
}
