import QtQuick
import Qirfa.Theme

// A choice chip: filled with the accent at 25 % when selected.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    property color accent: AppColors.accent
    property var tapAction: null
    width: chipText.implicitWidth + 24
    height: chipText.implicitHeight + 12
    radius: height / 2
    color: selected ? Qt.alpha(accent, 0.25) : AppColors.card
    border.width: 1
    border.color: Qt.alpha(accent, selected ? 0.6 : 0.25)
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: if (tapAction) tapAction()
    Text {
        id: chipText
        anchors.centerIn: parent
        text: chip.label
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        font.weight: chip.selected ? 700 : 400
        color: AppColors.textPrimary
    }
    TapHandler { onTapped: if (chip.tapAction) chip.tapAction() }
}
