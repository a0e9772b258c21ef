import QtQuick
import Qirfa.Theme

// A feature or what's-new line: an accent dot 5 across, 9 down, then the wrapping text.
Item {
    id: bullet

    property string text

    width: parent ? parent.width : 0
    height: label.implicitHeight + 7

    Rectangle {
        x: bullet.LayoutMirroring.enabled ? bullet.width - 5 : 0
        y: 9
        width: 5
        height: 5
        radius: 2.5
        color: AppColors.accent
    }
    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 15
        anchors.right: parent.right
        text: bullet.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        lineHeightMode: Text.FixedHeight
        lineHeight: 21.7
    }
}
