import QtQuick
import Qirfa.Theme

// A faint track of equal chips; the selected one is raised in the card colour. A tap on
// another chip picks its value.
Rectangle {
    id: track
    property var chips: []
    signal pick(var value)
    height: 40
    radius: 14
    color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, AppColors.isDark ? 0.08 : 0.05)
    Row {
        anchors { fill: parent; margins: 3 }
        layoutDirection: Qt.RightToLeft
        Repeater {
            model: track.chips
            Rectangle {
                id: chip
                required property var modelData
                required property int index
                objectName: "trayChip" + index
                width: (track.width - 6) / Math.max(1, track.chips.length)
                height: 34
                radius: 11
                color: modelData.selected ? AppColors.card : "transparent"
                Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.spoken
                Accessible.checked: modelData.selected
                Accessible.onPressAction: if (!modelData.selected) track.pick(modelData.value)
                Text {
                    anchors.centerIn: parent
                    text: chip.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: chip.modelData.selected ? 800 : 600
                    color: chip.modelData.selected ? AppColors.textPrimary : AppColors.textSecondary
                }
                MouseArea { anchors.fill: parent; onClicked: if (!chip.modelData.selected) track.pick(chip.modelData.value) }
            }
        }
    }
}
