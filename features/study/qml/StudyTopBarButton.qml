import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A full-screen study reader's square top-bar button: 34 × 34, radius 10, the accent at 12 %
// behind an accent glyph of 13; disabled, the fill at 5 % and the glyph at 35 %, and a tap
// does nothing. `label` names it to accessibility and in its tooltip; without one only the
// glyph speaks for it.
Item {
    id: button
    property int glyph: 0
    property bool regular: false
    property string label: ""
    property bool active: true
    signal tapped()

    implicitWidth: 34
    implicitHeight: 34
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.ignored: label === ""
    Accessible.onPressAction: if (button.active) button.tapped()
    ToolTip.visible: label !== "" && area.containsMouse
    ToolTip.text: label
    ToolTip.delay: 600

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, button.active ? 0.12 : 0.05)
    }
    FaIcon {
        anchors.centerIn: parent
        glyph: button.glyph
        regular: button.regular
        size: 13
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, button.active ? 1 : 0.35)
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (button.active) button.tapped()
    }
}
