import QtQuick
import QtQuick.Controls
import Qirfa.Theme

// A control's tooltip on hover (desktop pointers).
ToolTip {
    id: tip
    property bool shown: false
    visible: shown && text !== ""
    delay: 600
    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }
    background: Rectangle {
        radius: 8
        color: AppColors.card
        border.color: AppColors.border
    }
}
