import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The head of the encyclopedia's screens: the back button at the start, the collection's icon
// on a tile of its colour at 12 %, the title on one line and a second line under it.
Item {
    id: header
    property string title
    property string subtitle
    property color accent: AppColors.accent
    property color subtitleColor: AppColors.textSecondary
    property int icon: 0
    readonly property color tint: AppColors.chrome.tint(accent)

    implicitHeight: 64

    GlassBackButton {
        id: back
        objectName: "mawsuah-back"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        size: 38
    }
    Rectangle {
        id: tile
        anchors.left: back.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 42
        height: 42
        radius: 12
        color: Qt.rgba(header.accent.r, header.accent.g, header.accent.b, 0.12)
        FaIcon {
            anchors.centerIn: parent
            glyph: header.icon
            size: 18
            color: header.tint
        }
    }
    Column {
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "mawsuah-title"
            width: parent.width
            text: header.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 19
            font.weight: Font.ExtraBold
            color: AppColors.textPrimary
        }
        Text {
            objectName: "mawsuah-subtitle"
            width: parent.width
            visible: text.length > 0
            text: header.subtitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: header.subtitleColor
        }
    }
}
