import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One group of the shelves: its title (a heading for accessibility) over a card of its tool
// rows, thin dividers between them starting after the rows' tiles.
Column {
    id: section
    property var group: ({ title: "", tools: [] })
    signal opened(string name)

    spacing: 8

    Text {
        width: section.width
        leftPadding: 6
        rightPadding: 6
        text: section.group.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font.family: "ThmanyahSans"
        font.pixelSize: 13
        font.weight: Font.Bold
        color: AppColors.textSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    GlassGroupCard {
        width: section.width
        height: rows.implicitHeight
        color: AppColors.card
        cornerRadius: 18
        borderSide: ({ color: AppColors.border, width: 0.5 })

        Column {
            id: rows
            width: parent.width
            Repeater {
                model: section.group.tools
                delegate: Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: rows.width
                    Rectangle {
                        visible: entry.index > 0
                        anchors.left: parent.left
                        anchors.leftMargin: 60
                        anchors.right: parent.right
                        height: 0.5
                        color: AppColors.border
                    }
                    StudyToolRow {
                        width: parent.width
                        height: implicitHeight
                        tool: entry.modelData
                        onOpened: name => section.opened(name)
                    }
                }
            }
        }
    }
}
