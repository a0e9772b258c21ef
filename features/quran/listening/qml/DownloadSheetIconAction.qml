import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A 40 × 40 icon button of the audio sheets with its tooltip; dimmed and inert without an action.
Item {
    id: iconAction
    property string tooltip: ""
    property int glyph: 0
    property string textGlyph: ""
    property color color: AppColors.accent
    property var action: null
    readonly property bool enabledNow: action !== null && action !== undefined

    implicitWidth: 40
    implicitHeight: 40
    Accessible.name: tooltip

    FaIcon {
        anchors.centerIn: parent
        visible: iconAction.glyph !== 0
        glyph: iconAction.glyph
        size: 16
        color: iconAction.color
        opacity: iconAction.enabledNow ? 1 : 0.35
    }
    Text {
        anchors.centerIn: parent
        visible: iconAction.glyph === 0
        text: iconAction.textGlyph
        color: iconAction.color
        opacity: iconAction.enabledNow ? 1 : 0.35
        font.pixelSize: 20
        font.weight: Font.Bold
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: iconAction.enabledNow
        hoverEnabled: true
        onClicked: iconAction.action()
    }
    ToolTip.visible: area.containsMouse && tooltip.length > 0
    ToolTip.text: tooltip
}
