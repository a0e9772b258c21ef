import QtQuick
import Qirfa.Theme

// A colour chip of the marks' filter row: a dot of its colour, the label, " · " and the
// count. Chosen: washed with its colour (16 %, border 55 %), the text extra bold.
Rectangle {
    id: chip
    property string text
    property color tint
    property bool selected: false
    signal tapped()

    implicitWidth: row.implicitWidth + 28
    height: 32
    radius: height / 2
    color: selected ? Qt.alpha(tint, 0.16) : AppColors.surface
    border.width: 1
    border.color: selected ? Qt.alpha(tint, 0.55) : AppColors.border
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: chip.tapped()

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 5
            color: chip.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: chip.selected ? AppColors.textPrimary : AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(11.5)
            font.weight: chip.selected ? Font.ExtraBold : Font.DemiBold
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
    }
}
