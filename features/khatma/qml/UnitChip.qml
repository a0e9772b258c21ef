import QtQuick
import Qirfa.Theme

// A pill chip: accent at 14 % with an accent border and extra-bold text when selected, the
// surface with a faint border otherwise; the change animates over 160 ms.
PressableBox {
    id: chip
    property string label
    property color accent: AppColors.accent
    property color borderColor: Qt.rgba(accent.r, accent.g, accent.b, 0.46)
    implicitHeight: 34
    implicitWidth: text.implicitWidth + 28
    radius: height / 2
    spokenName: label
    color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.14) : AppColors.surface
    border.width: 1
    border.color: selected ? accent : Qt.rgba(borderColor.r, borderColor.g, borderColor.b, borderColor.a * 0.4)
    Behavior on color { ColorAnimation { duration: 160 } }
    Text {
        id: text
        anchors.centerIn: parent
        text: chip.label
        font.pixelSize: 13
        font.weight: chip.selected ? Font.ExtraBold : Font.DemiBold
        color: chip.selected ? chip.accent : AppColors.textPrimary
    }
}
