import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Chrome

// The index button: a 42 × 42 circle in the index fill with the book stand at 28 × 28 in the
// top icon colour, a press wash clipped to the circle and the tooltip "الفهرس".
Item {
    id: button
    property var tapAction: null

    implicitWidth: 42
    implicitHeight: 42
    Accessible.role: Accessible.Button
    Accessible.name: "الفهرس"
    Accessible.onPressAction: if (typeof tapAction === "function") tapAction()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: ReaderSolidChromePalette.topIndexFill
        KitRipple { radius: parent.radius; pressed: area.pressed }
    }
    IslamiconView {
        objectName: "rehal"
        anchors.centerIn: parent
        source: ":/assets/images/quran/rehal.svg"
        size: 28
        color: ReaderSolidChromePalette.topIcon
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof button.tapAction === "function") button.tapAction()
    }
    ToolTip.visible: area.containsMouse
    ToolTip.text: "الفهرس"
    ToolTip.delay: 500
}
