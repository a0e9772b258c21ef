import QtQuick
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit

// An on/off switch showing `value`; flipping it reports the new value (`switched`) and the
// owner sets `value`. Disabled, it ignores taps and looks disabled.
T.AbstractButton {
    id: control
    property bool value: false
    property bool glassFlag: false
    signal switched(bool value)

    implicitWidth: 52
    implicitHeight: 32
    checkable: false
    checked: value
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.38
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: value
    onClicked: switched(!value)

    background: Rectangle {
        id: track
        width: 52
        height: 32
        anchors.centerIn: parent
        radius: 16
        color: control.value ? KitRules.opacity(AppColors.accent, 0.45) : AppColors.chrome.inkWash(0.10)
        border.width: control.value ? 0 : 2
        border.color: AppColors.textMuted
        Behavior on color { ColorAnimation { duration: 150 } }
        KitFocusRing { shown: control.visualFocus; ringRadius: track.radius }

        Rectangle {
            property real side: control.value ? 24 : 16
            width: side
            height: side
            radius: side / 2
            anchors.verticalCenter: parent.verticalCenter
            // The switch reads the same in both directions: on is toward the end.
            x: control.value === control.mirrored ? 4 + (24 - side) / 2 : track.width - 4 - 24 + (24 - side) / 2
            color: control.value ? AppColors.accent : AppColors.textMuted
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
            Behavior on side { NumberAnimation { duration: 150 } }
        }
    }
}
