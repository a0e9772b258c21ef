import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One colour of the mark sheet: the solid circle (34 across with a ring and a white check
// when chosen, 28 without), the colour's name under it. The whole column is one button.
Item {
    id: swatch
    property string name
    property color solid
    property bool selected: false
    signal tapped()

    readonly property real circleSize: selected ? 34 : 28
    implicitWidth: 48
    implicitHeight: 34 + 5 + label.implicitHeight

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.selected: selected
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: swatch.tapped()

    Rectangle {
        id: circle
        objectName: "swatchCircle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: (34 - height) / 2
        width: swatch.circleSize
        height: width
        radius: width / 2
        color: swatch.solid
        border.width: 2
        border.color: swatch.selected ? Qt.alpha(AppColors.textPrimary, 0.55) : "transparent"
        Behavior on width { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: 160 } }
        FaIcon {
            anchors.centerIn: parent
            visible: swatch.selected
            glyph: 0xF00C
            size: 12
            color: "white"
        }
    }
    Text {
        id: label
        y: 34 + 5
        width: parent.width
        text: swatch.name
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        color: swatch.selected ? AppColors.textPrimary : AppColors.textMuted
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(9.5)
        font.weight: swatch.selected ? Font.ExtraBold : Font.DemiBold
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: swatch.tapped()
    }
}
