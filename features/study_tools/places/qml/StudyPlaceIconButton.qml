import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A small icon button of a place row, with its tooltip on hover and its name for accessibility.
Item {
    id: button
    property int glyph: 0
    property bool regular: false
    property color color: AppColors.textSecondary
    property string tip
    signal pressed()

    width: 36
    height: 36
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: button.pressed()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: area.containsMouse ? Qt.rgba(button.color.r, button.color.g, button.color.b, 0.10) : "transparent"
    }
    FaIcon {
        anchors.centerIn: parent
        glyph: button.glyph
        regular: button.regular
        size: 15
        color: button.color
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.pressed()
    }
    ToolTip.visible: area.containsMouse && tip !== ""
    ToolTip.text: tip
    ToolTip.delay: 500
}
