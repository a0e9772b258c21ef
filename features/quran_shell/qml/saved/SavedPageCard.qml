import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// One saved page (laid out start to end; the tab mirrors it): the bookmark icon, its title over its subtitle, and a delete button.
Rectangle {
    id: card

    property int page: 0
    property string title: ""
    property string subtitle: ""
    signal opened()
    signal deleteRequested()

    implicitHeight: Math.max(56, texts.implicitHeight) + 32
    radius: 20
    color: press.pressed ? AppColors.chrome.inkWash(0.08) : AppColors.card
    Behavior on color { ColorAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: title

    MouseArea {
        id: press
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened()
    }

    FaIcon {
        id: bookmark
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xE0BB
        size: 24
        color: AppColors.accent
    }
    Column {
        id: texts
        anchors.left: bookmark.right
        anchors.leftMargin: 16
        anchors.right: trash.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "cardTitle"
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 17
            font.weight: 800
        }
        Text {
            objectName: "cardSubtitle"
            width: parent.width
            text: card.subtitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: 500
        }
    }
    Item {
        id: trash
        objectName: "cardDelete"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        Accessible.role: Accessible.Button
        Accessible.name: "حذف"
        FaIcon { anchors.centerIn: parent; glyph: 0xF2ED; regular: true; size: 18; color: AppColors.textSecondary }
        MouseArea {
            id: trashMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: card.deleteRequested()
        }
        ToolTip.visible: trashMouse.containsMouse
        ToolTip.delay: 400
        ToolTip.text: "حذف"
    }
}
