import QtQuick
import Qirfa.Theme

// One entry of the sidebar browser: its number, title with an optional second line, and an
// optional trailing note; the current entry in the accent.
Item {
    id: row

    required property int index
    required property string number
    required property string title
    required property string subtitle
    required property string trailing
    required property bool current
    signal tapped()

    implicitHeight: subtitle.length > 0 ? 48 : 36
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: current

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.current ? AppColors.chrome.accentWash(0.14) : mouse.containsMouse ? AppColors.chrome.inkWash(0.05) : "transparent"
    }

    Text {
        id: numberText
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        text: row.number
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        color: AppColors.textMuted
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        font.weight: 600
    }
    Column {
        anchors.right: numberText.left
        anchors.rightMargin: 6
        anchors.left: trailingText.visible ? trailingText.right : parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            maximumLineCount: 1
            color: row.current ? AppColors.accent : AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            font.weight: row.current ? 700 : 500
        }
        Text {
            visible: row.subtitle.length > 0
            width: parent.width
            text: row.subtitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.textMuted
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
        }
    }
    Text {
        id: trailingText
        visible: row.trailing.length > 0
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: row.trailing
        textFormat: Text.PlainText
        color: AppColors.textMuted
        font.family: AppTheme.current.font.family
        font.pixelSize: 11
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
