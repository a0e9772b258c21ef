import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit

// A header action of the mini player: presses do nothing while busy; the face counts as
// enabled whenever an action is given.
T.AbstractButton {
    id: button
    property int glyph: 0
    property string tooltip: ""
    property color glyphColor: AppColors.accent
    property var pressAction: null
    property bool busy: false
    property real size: 44

    readonly property bool hasAction: typeof pressAction === "function"
    implicitWidth: size
    implicitHeight: size
    padding: 2
    enabled: hasAction && !busy
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
    ToolTip.delay: 500
    onClicked: if (hasAction && !busy) pressAction()

    background: Rectangle {
        radius: width / 2
        color: "transparent"
        KitRipple { radius: parent.radius; pressed: button.pressed }
        KitFocusRing { shown: button.visualFocus; ringRadius: parent.radius }
    }
    contentItem: Item {
        MiniPlayerHeaderActionInner {
            anchors.centerIn: parent
            glyph: button.glyph
            glyphColor: button.glyphColor
            faceEnabled: button.hasAction
            busy: button.busy
        }
    }
}
