import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A 42 × 42 circle in the top action fill with its icon at 21 and a tooltip of its label.
Item {
    id: button
    property int icon: 0
    property string label: ""
    property var tapAction: null
    property string tourKey: ""

    implicitWidth: 42
    implicitHeight: 42
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (area.enabled && typeof tapAction === "function") tapAction()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: ReaderSolidChromePalette.topActionFill
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppColors.textPrimary
            opacity: area.pressed ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }
    FaIcon {
        anchors.centerIn: parent
        glyph: button.icon
        size: 21
        color: AppColors.textPrimary
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof button.tapAction === "function") button.tapAction()
    }
    ToolTip.visible: area.containsMouse && label !== ""
    ToolTip.text: label
    ToolTip.delay: 500
}
