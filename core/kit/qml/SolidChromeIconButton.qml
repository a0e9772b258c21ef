import QtQuick
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit

// A circle of the ink wash with a glyph in the text colour. The circle keeps its diameter
// whatever its parent gives and sits centred; without an `action` the button draws normally
// and ignores taps.
T.AbstractButton {
    id: button
    property int glyph: 0
    property var pressAction: null
    property real size: 40
    property real iconSize: 16

    readonly property bool active: typeof pressAction === "function"
    implicitWidth: size
    implicitHeight: size
    enabled: active
    focusPolicy: active ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: active
    Accessible.role: Accessible.Button
    onClicked: if (active) pressAction()

    background: Item {
        Rectangle {
            id: circle
            anchors.centerIn: parent
            width: button.size
            height: button.size
            radius: button.size / 2
            color: AppColors.chrome.inkWash(0.07)
            KitRipple { radius: parent.radius; pressed: button.pressed }
            KitFocusRing { shown: button.visualFocus; ringRadius: parent.radius }
        }
    }
    contentItem: Item {
        FaIcon {
            anchors.centerIn: parent
            glyph: button.glyph
            size: button.iconSize
            color: AppColors.textPrimary
        }
    }
}
