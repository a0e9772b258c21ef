import QtQuick
import Qirfa.Theme

// The keyboard focus ring of a control: an accent outline just outside it.
Rectangle {
    property bool shown: false
    property real ringRadius: 0
    anchors.fill: parent
    anchors.margins: -3
    radius: ringRadius + 3
    color: "transparent"
    border.width: 2
    border.color: AppColors.accent
    visible: shown
}
