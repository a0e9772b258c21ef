import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.ReaderSettings

// One settings row: the glyph in an accent disc, the title (with its new-feature tag) over a
// subtitle of up to three lines, and the trailing control. A disabled row is drawn faint and
// its tap does nothing.
Item {
    id: tile
    property int icon: 0
    property bool regularIcon: false
    property string title
    property string subtitle
    property Component trailing: null
    property var onTap: null
    property bool disabled: false
    property string newFeatureKey: ""
    readonly property alias trailingItem: trailingLoader.item

    width: parent ? parent.width : 0
    implicitHeight: Math.max(38, texts.implicitHeight) + 24
    opacity: disabled ? 0.46 : 1
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: subtitle

    MouseArea {
        anchors.fill: parent
        cursorShape: tile.disabled ? Qt.ArrowCursor : Qt.PointingHandCursor
        onClicked: {
            if (tile.disabled || typeof tile.onTap !== "function")
                return
            ReaderSettingsRules.selectionClick()
            tile.onTap()
        }
    }
    Rectangle {
        id: disc
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.top: parent.top
        anchors.topMargin: 12
        width: 38
        height: 38
        radius: 19
        color: KitRules.opacity(AppColors.accent, 0.11)
        FaIcon {
            anchors.centerIn: parent
            glyph: tile.icon
            regular: tile.regularIcon
            size: 16
            color: AppColors.accent
        }
    }
    Loader {
        id: trailingLoader
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: tile.trailing
    }
    Column {
        id: texts
        anchors.left: disc.right
        anchors.leftMargin: 12
        anchors.right: trailingLoader.left
        anchors.rightMargin: 10
        anchors.top: parent.top
        anchors.topMargin: 12
        spacing: 4
        Row {
            width: parent.width
            spacing: 8
            Text {
                id: titleText
                width: Math.min(implicitWidth, parent.width - (tag.visible ? tag.width + 8 : 0))
                text: tile.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: Font.Black
                lineHeightMode: Text.FixedHeight
                lineHeight: 22
            }
            NewTag {
                id: tag
                anchors.verticalCenter: titleText.verticalCenter
                feature: tile.newFeatureKey
                visible: tile.newFeatureKey !== "" && implicitWidth > 0
            }
        }
        Text {
            objectName: "tile-subtitle"
            width: parent.width
            text: tile.subtitle
            visible: text !== ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 19
        }
    }
}
