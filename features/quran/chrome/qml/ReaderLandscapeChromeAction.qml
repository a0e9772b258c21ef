import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// A landscape chrome action: a 36 circle of the accent at 0.2 with its icon at 16, in a
// plain tap target of at least 44 × 44 (no ripple), and a tooltip of its label.
QirfaPlainTapTarget {
    id: action
    property int icon: 0
    property string label: ""
    property color color: AppColors.textPrimary
    property string tourKey: ""

    minimumWidth: 44
    minimumHeight: 44
    semanticsLabel: label

    Item {
        width: 36
        height: 36
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.alpha(AppColors.accent, 0.2)
        }
        FaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            // Centred with one more pixel of room below.
            y: (parent.height - 1 - height) / 2
            glyph: action.icon
            size: 16
            color: action.color
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && label !== ""
    ToolTip.text: label
    ToolTip.delay: 500
}
