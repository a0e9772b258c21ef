import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A round step button of the text size screen: disabled without an action (dimmed).
Rectangle {
    id: button

    property int glyph: 0
    property string label
    property bool active: true
    signal activated()

    width: 36
    height: 36
    radius: 18
    color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, active ? 0.12 : 0.05)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (active) activated()

    FaIcon {
        anchors.centerIn: parent
        glyph: button.glyph
        size: 13
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, button.active ? 1.0 : 0.35)
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.active
        onClicked: button.activated()
    }
}
