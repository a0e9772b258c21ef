import QtQuick
import Qirfa.Theme

// An article's contents: its level-1 headings in order, each numbered in the collection's
// colour and titled by its contents label, between dividers; a tap answers its index.
Column {
    id: sheet
    // [{number, title}]
    property var entries: []
    property color accent: AppColors.accent
    property var chooseAction: null

    objectName: "mawsuah-contents-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 24

    Text {
        x: 20
        width: sheet.width - 40
        bottomPadding: 8
        text: "المحتويات"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.chrome.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 18
        font.weight: 700
    }
    Repeater {
        model: sheet.entries
        delegate: Item {
            id: entry
            required property var modelData
            required property int index
            objectName: "mawsuah-contents-" + index
            width: sheet.width
            height: Math.max(48, entryTitle.implicitHeight + 20)
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (typeof sheet.chooseAction === "function")
                        sheet.chooseAction(entry.index)
                }
            }
            Rectangle {
                visible: index > 0
                x: 20
                width: parent.width - 40
                height: 1
                color: AppColors.chrome.border
            }
            Text {
                id: number
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                text: modelData.number
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: AppColors.chrome.tint(sheet.accent)
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: 700
            }
            Text {
                id: entryTitle
                anchors.left: number.right
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: AppColors.chrome.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
            }
        }
    }
}
