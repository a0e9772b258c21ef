import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One book of the tafsir choices: the book icon at the end, the title (and the author line
// when there is one) and a chevron pointing to the end edge at the start.
Item {
    id: tile
    property string title: ""
    property string subtitle: ""
    property int icon: 0xF518
    property var tap: null

    implicitHeight: Math.max(56, texts.implicitHeight + 20)
    Accessible.role: Accessible.Button
    Accessible.name: subtitle.length > 0 ? title + "، " + subtitle : title
    Accessible.onPressAction: if (typeof tap === "function") tap()

    Rectangle {
        anchors.fill: parent
        color: AppColors.textPrimary
        opacity: area.pressed ? 0.06 : 0
    }
    FaIcon {
        id: bookIcon
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        glyph: tile.icon
        size: 20
        color: AppColors.accent
    }
    Column {
        id: texts
        anchors.left: bookIcon.right
        anchors.leftMargin: 16
        anchors.right: chevron.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: tile.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            color: AppColors.textPrimary
        }
        Text {
            width: parent.width
            visible: tile.subtitle.length > 0
            text: tile.subtitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.55)
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        // Right to left: the end edge is the left one.
        glyph: 0xF053
        size: 14
        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.45)
    }
    MouseArea { id: area; anchors.fill: parent; onClicked: if (typeof tile.tap === "function") tile.tap() }
}
