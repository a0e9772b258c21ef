import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Search

// One tool of a shelf: its tinted tile and glyph, the title with the tool's new badge, the
// subtitle on at most two lines, a chevron towards the reading end. One button for
// accessibility ("title، subtitle"); a tap opens the tool.
SearchTapTile {
    id: row
    property var tool: ({})
    signal opened(string name)
    readonly property color tint: tool.color !== undefined ? AppColors.chrome.tint(tool.color) : AppColors.accent

    objectName: "tool-row-" + tool.name
    implicitHeight: Math.max(58, texts.implicitHeight + 20)
    semanticsLabel: tool.title + "، " + tool.subtitle
    ringRadius: 12
    tapAction: () => row.opened(row.tool.name)

    Rectangle {
        anchors.fill: parent
        color: row.pressed ? Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.08) : "transparent"
    }
    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 10
        color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.14)
        StudyToolGlyph {
            anchors.centerIn: parent
            tool: row.tool
            size: 16
            color: row.tint
        }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Row {
            width: parent.width
            spacing: 6
            Text {
                id: title
                width: Math.min(implicitWidth, parent.width - (tag.visible ? tag.width + 6 : 0))
                text: row.tool.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: "ThmanyahSans"
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
                Accessible.ignored: true
            }
            NewTag {
                id: tag
                objectName: "new-tag-" + row.tool.name
                anchors.verticalCenter: title.verticalCenter
                feature: "study." + row.tool.name
            }
        }
        Text {
            width: parent.width
            text: row.tool.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: "ThmanyahSans"
            font.pixelSize: 13
            lineHeight: 1.15
            color: AppColors.textSecondary
            Accessible.ignored: true
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF053
        size: 12
        color: AppColors.textMuted
    }
}
