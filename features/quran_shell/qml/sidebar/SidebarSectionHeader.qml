import QtQuick
import Qirfa.Theme

// A sidebar section's title, with an optional link at its end.
Item {
    id: header

    property string title: ""
    property string linkText: ""
    signal linkTapped()

    implicitHeight: 28

    Text {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.left: link.visible ? link.right : parent.left
        anchors.leftMargin: link.visible ? 8 : 0
        text: header.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        color: AppColors.textMuted
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        font.weight: 700
        font.letterSpacing: 0.2
    }
    Text {
        id: link
        objectName: "sectionHeaderLink"
        visible: header.linkText.length > 0
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        text: header.linkText
        textFormat: Text.PlainText
        color: AppColors.accent
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        font.weight: 700
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: header.linkTapped()
        }
    }
}
