import QtQuick
import Qirfa.Theme
import Qirfa.Layout

// The large title of a tab screen: 24 above (16 in compact landscape), `bottomSpacing` below,
// 28 pixels heavy (22 in compact landscape), at the start of the line.
Item {
    id: root

    property string title: ""
    property color color: "transparent"
    property real bottomSpacing: 0
    readonly property bool compact: Window.window
        ? TabLayout.isCompactLandscape(Window.window.width, Window.window.height) : false

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + label.anchors.topMargin + bottomSpacing

    Text {
        id: label
        anchors.top: parent.top
        anchors.topMargin: root.compact ? 16 : 24
        anchors.left: parent.left
        anchors.right: parent.right
        text: root.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
        color: root.color.a > 0 ? root.color : AppColors.textPrimary
        font.family: AppTheme.current.headlineLarge.font.family
        font.pixelSize: root.compact ? 22 : 28
        font.weight: 800
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.25
    }
}
