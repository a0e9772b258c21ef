import QtQuick
import Qirfa.Theme

// The plans' pressable surface: a rounded box that dims while pressed and runs its action.
Rectangle {
    id: box
    property var action: null
    property string spokenName: ""
    property bool selected: false
    readonly property bool active: typeof action === "function"
    radius: 20
    opacity: area.pressed ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: spokenName
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (active) action()
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: box.active
        onClicked: box.action()
    }
}
