import QtQuick
import Qirfa.Theme

// Press feedback: a wash of the text colour over the shape while it is pressed.
Rectangle {
    property bool pressed: false
    anchors.fill: parent
    color: AppColors.textPrimary
    opacity: pressed ? 0.12 : 0
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
