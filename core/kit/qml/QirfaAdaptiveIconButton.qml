import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit

// A round icon button of the ink wash; the circle keeps its diameter and sits centred.
// Without an `action` it is inert. A tooltip shows when one is given.
T.AbstractButton {
    id: button
    property int glyph: 0
    // The glyph's outlined style, else its solid one.
    property bool regular: false
    property var pressAction: null
    property string tooltip: ""
    property real iconSize: 18
    property real diameter: 40
    property color color: "transparent"

    readonly property bool active: typeof pressAction === "function"
    implicitWidth: diameter
    implicitHeight: diameter
    enabled: active
    focusPolicy: active ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    onClicked: if (active) pressAction()
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: 500

    background: Item {
        Rectangle {
            anchors.centerIn: parent
            width: button.diameter
            height: button.diameter
            radius: button.diameter / 2
            color: AppColors.chrome.inkWash(0.07)
            KitRipple { radius: parent.radius; pressed: button.pressed }
            KitFocusRing { shown: button.visualFocus; ringRadius: parent.radius }
        }
    }
    contentItem: Item {
        FaIcon {
            anchors.centerIn: parent
            glyph: button.glyph
            regular: button.regular
            size: button.iconSize
            color: button.color.a > 0 ? button.color : AppColors.textPrimary
        }
    }
}
