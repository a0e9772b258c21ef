import QtQuick
import Qirfa.Theme

// A tool sheet's head: the title, beside it a text button when `resetLabel` is shown, and
// the line under them.
Column {
    id: head
    property string title: ""
    property string resetLabel: ""
    property bool resetShown: false
    property string line: ""
    signal reset()

    topPadding: 8
    bottomPadding: 12
    spacing: 6
    Item {
        x: 20
        width: head.width - 40
        height: Math.max(titleText.implicitHeight, resetButton.height)
        Text {
            id: titleText
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: head.title
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 19
            font.weight: 700
        }
        Rectangle {
            id: resetButton
            objectName: "sheet-reset"
            visible: head.resetShown
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: resetText.implicitWidth + 24
            height: 36
            radius: 18
            color: resetArea.pressed ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: head.resetLabel
            Accessible.onPressAction: head.reset()
            Text {
                id: resetText
                anchors.centerIn: parent
                text: head.resetLabel
                textFormat: Text.PlainText
                color: AppColors.accent
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: 700
            }
            MouseArea { id: resetArea; anchors.fill: parent; onClicked: head.reset() }
        }
    }
    Text {
        x: 20
        width: head.width - 40
        text: head.line
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        lineHeight: 1.3
    }
}
