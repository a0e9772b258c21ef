import QtQuick
import Qirfa.Kit

// A tap area without feedback of its own: the whole box takes taps, transparent parts too.
// Active when enabled and given a `tapAction`; then a tap runs it (after the haptic impact,
// which the desktop lacks). With a minimum size the child is centred in a box at least that
// large. For accessibility it is a button labelled `semanticsLabel`.
FocusScope {
    id: target
    property var tapAction: null
    property bool targetEnabled: true
    property real minimumWidth: 0
    property real minimumHeight: 0
    property string semanticsLabel: ""
    default property alias content: holder.data
    readonly property bool active: targetEnabled && typeof tapAction === "function"
    readonly property alias pressed: area.pressed

    implicitWidth: Math.max(minimumWidth, holder.childrenRect.width)
    implicitHeight: Math.max(minimumHeight, holder.childrenRect.height)
    activeFocusOnTab: active
    Accessible.role: Accessible.Button
    Accessible.name: semanticsLabel
    Accessible.focusable: active
    Accessible.onPressAction: tap()
    Keys.onSpacePressed: tap()
    Keys.onReturnPressed: tap()

    function tap() {
        if (active)
            tapAction()
    }

    Item {
        id: holder
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: target.active
        cursorShape: target.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: target.tap()
    }
    KitFocusRing { shown: target.activeFocus }
}
