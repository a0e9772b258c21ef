import QtQuick
import Qirfa.Kit

// One tap target laid out by its children: the whole box takes taps; for accessibility a
// button labelled `semanticsLabel`; Return and Space tap it when it has the focus.
Item {
    id: tile
    property var tapAction: null
    property string semanticsLabel: ""
    property real ringRadius: 12
    readonly property alias pressed: area.pressed
    readonly property alias hovered: area.containsMouse

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: semanticsLabel
    Accessible.focusable: true
    Accessible.onPressAction: tap()
    Keys.onSpacePressed: tap()
    Keys.onReturnPressed: tap()

    function tap() {
        if (typeof tapAction === "function")
            tapAction()
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.tap()
    }
    KitFocusRing { shown: tile.activeFocus; ringRadius: tile.ringRadius }
}
