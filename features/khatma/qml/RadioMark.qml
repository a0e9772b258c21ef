import QtQuick
import Qirfa.Theme

// A 24-pixel ring, accent when on (with a 10-pixel dot), black (white in the dark) when off.
Rectangle {
    property bool on: false
    property color accent: AppColors.accent
    width: 24
    height: 24
    radius: 12
    color: "transparent"
    border.width: 2
    border.color: on ? accent : (AppColors.isDark ? "white" : "black")
    Rectangle {
        anchors.centerIn: parent
        visible: parent.on
        width: 10
        height: 10
        radius: 5
        color: parent.accent
    }
}
