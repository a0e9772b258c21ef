import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A 44 by 44 round target with a 24 icon: the accent when enabled, the muted colour at half
// opacity (and no splash) when not. Announced as a button with its label and state.
Item {
    id: button
    property int icon: 0
    property string label: ""
    signal tapped()

    implicitWidth: 44
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (enabled) tapped()

    Rectangle {
        anchors.centerIn: parent
        width: 48
        height: 48
        radius: 24
        color: AppColors.accent
        opacity: area.pressed && button.enabled ? 0.14 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    FaIcon {
        anchors.centerIn: parent
        glyph: button.icon
        size: 24
        color: button.enabled ? AppColors.accent : AppColors.textMuted
        opacity: button.enabled ? 1 : 0.5
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.tapped()
    }
}
