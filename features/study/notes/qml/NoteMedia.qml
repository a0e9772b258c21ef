import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// A note's media: each picture (an image medium with a file) 8 below what precedes it, then
// each link row (another medium with an http or https link): a video's "مشاهدة المقطع على
// يوتيوب" with the regular play-circle glyph, any other "المصدر على الشبكة" with the external
// link glyph, both in the accent; a tap opens the link. Nothing at all takes no room.
Column {
    id: view
    property var media: []
    property color accent: AppColors.accent
    property color mutedColor: AppColors.textSecondary
    readonly property var pictures: StudyNoteViews.pictures(media || [])
    readonly property var links: StudyNoteViews.links(media || [])

    visible: pictures.length + links.length > 0
    height: visible ? implicitHeight : 0

    Repeater {
        model: view.pictures
        Column {
            required property string modelData
            width: view.width
            Item { width: 1; height: 8 }
            NoteImage {
                objectName: "notePicture"
                width: parent.width
                name: modelData
                color: view.mutedColor
            }
        }
    }
    Repeater {
        model: view.links
        Item {
            required property var modelData
            objectName: "noteLink"
            readonly property string label: modelData.label
            width: view.width
            height: row.implicitHeight + 8
            Row {
                id: row
                y: 8
                anchors.left: parent.left
                spacing: 6
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: modelData.glyph
                    regular: modelData.regular
                    size: 13
                    color: view.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: view.accent
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            TapHandler { onTapped: StudyNoteViews.openLink(parent.modelData.url) }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
