import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A pill button of the audio sheets: disabled without an action; prominent ones are filled
// with the accent, the others tinted with their tone.
Item {
    id: button
    property var action: null
    property int glyph: 0
    property real glyphRotation: 0
    property string label: ""
    property color tone: AppColors.accent
    property bool prominent: false
    readonly property bool enabledNow: action !== null && action !== undefined
    readonly property color content: prominent ? AppColors.onAccent : tone

    implicitHeight: 42
    implicitWidth: Math.max(96, labelMetrics.advanceWidth + (glyph !== 0 ? 23 : 0) + 32)
    opacity: enabledNow ? 1 : 0.45

    TextMetrics {
        id: labelMetrics
        text: button.label
        font.pixelSize: 14
        font.weight: Font.Bold
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.prominent ? AppColors.accent
                                : Qt.rgba(button.tone.r, button.tone.g, button.tone.b, AppColors.isDark ? 0.16 : 0.10)
        border.width: button.prominent ? 0 : 1
        border.color: Qt.rgba(button.content.r, button.content.g, button.content.b, AppColors.isDark ? 0.34 : 0.30)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        LayoutMirroring.enabled: true
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: button.glyph
            size: 15
            color: button.content
            rotation: button.glyphRotation
            visible: button.glyph !== 0
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            color: button.content
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
            width: Math.min(labelMetrics.advanceWidth + 1, Math.max(0, button.width - 32 - (button.glyph !== 0 ? 23 : 0)))
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.enabledNow
        onClicked: button.action()
    }
}
