import QtQuick
import Qirfa.Theme

// A filled button: its bold label, or a small white spinner while busy; disabled without an
// action.
PressableBox {
    id: button
    property string label
    property color fill: AppColors.accent
    property color textColor: "white"
    property bool busy: false
    implicitHeight: 50
    radius: 20
    spokenName: label
    color: fill
    Text {
        anchors.centerIn: parent
        visible: !button.busy
        text: button.label
        font.pixelSize: 16
        font.bold: true
        color: button.textColor
    }
    KhatmaSpinner {
        objectName: "busySpinner"
        anchors.centerIn: parent
        visible: button.busy
        width: 20
        height: 20
        progressColor: "white"
    }
}
