import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell

// The user's marks nearest the page being read (at most three, in mushaf order), with a link
// to all marks when there are more than three.
Column {
    id: nearby

    signal opened()
    signal seeAllRequested()

    readonly property alias marks: marksModel

    spacing: 2

    NearbyMarks {
        id: marksModel
        onOpened: nearby.opened()
    }

    SidebarSectionHeader {
        width: nearby.width
        title: "علاماتك القريبة"
        linkText: marksModel.showsLink ? marksModel.linkText : ""
        onLinkTapped: nearby.seeAllRequested()
    }
    Text {
        objectName: "nearbyMarksHint"
        visible: marksModel.showsHint
        width: nearby.width
        text: "لوّن آية من درجها لتجدها هنا."
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        color: AppColors.textMuted
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }
    Repeater {
        model: marksModel.rows
        delegate: Item {
            id: markRow
            required property var modelData
            required property int index
            width: nearby.width
            height: modelData.note.length > 0 ? 46 : 32
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: mouse.containsMouse ? AppColors.chrome.inkWash(0.05) : "transparent"
            }
            Rectangle {
                id: dot
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 10
                radius: 5
                color: markRow.modelData.colour
            }
            Column {
                anchors.right: dot.left
                anchors.rightMargin: 8
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: markRow.modelData.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    color: markRow.modelData.current ? AppColors.accent : AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    font.weight: 600
                }
                Text {
                    visible: markRow.modelData.note.length > 0
                    width: parent.width
                    text: markRow.modelData.note
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.textMuted
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                }
            }
            MouseArea {
                id: mouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: marksModel.open(markRow.index)
            }
        }
    }
}
