import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Search
import Qirfa.StudyTools.Places

// The top of the study tools hub: the last place to go on from (when there is one), then the
// entry to the saved places with their count. It shows the study marks as they are.
Column {
    id: marks
    objectName: "study-hub-marks"
    readonly property alias marksState: hubMarks
    spacing: 8

    StudyHubMarksState { id: hubMarks }

    StudyResumeCard {
        width: marks.width
        visible: hubMarks.hasLast
        place: hubMarks.last
        onOpened: hubMarks.openLast(marks)
    }
    SearchTapTile {
        id: entry
        objectName: "study-saved-entry"
        width: marks.width
        implicitHeight: Math.max(68, entryTexts.implicitHeight + 26)
        semanticsLabel: "محفوظاتي في الدراسة، " + hubMarks.savedLine
        ringRadius: 20
        tapAction: () => hubMarks.openSaved(marks)

        GlassGroupCard {
            anchors.fill: parent
            cornerRadius: 20
            color: AppColors.card
        }
        Rectangle {
            id: entryTile
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 12
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14)
            IslamiconView {
                anchors.centerIn: parent
                icon: "quranBookmark"
                size: 22
                color: AppColors.accent
            }
        }
        Column {
            id: entryTexts
            anchors.left: entryTile.right
            anchors.leftMargin: 12
            anchors.right: entryChevron.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 6
                Text {
                    id: entryTitle
                    width: Math.min(implicitWidth, parent.width - (tag.visible ? tag.width + 6 : 0))
                    text: "محفوظاتي في الدراسة"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: AppColors.textPrimary
                    Accessible.ignored: true
                }
                NewTag {
                    id: tag
                    objectName: "new-tag-study.saved"
                    anchors.verticalCenter: entryTitle.verticalCenter
                    feature: "study.saved"
                }
            }
            Text {
                objectName: "study-saved-line"
                width: parent.width
                text: hubMarks.savedLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                color: AppColors.textSecondary
                Accessible.ignored: true
            }
        }
        FaIcon {
            id: entryChevron
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF053
            size: 12
            color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.5)
        }
    }
}
