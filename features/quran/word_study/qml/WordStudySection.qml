import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// One titled section: 14 pixels above, the glyph and title, then a rounded box holding the
// section's blocks. The pack row is a box of its own without a title.
Column {
    id: sectionView
    property var section: ({})
    property var cardState: null
    property bool dark: false
    readonly property bool titled: section.kind !== "pack"
    objectName: "section-" + section.kind
    topPadding: 14
    spacing: 0

    Row {
        visible: sectionView.titled
        width: sectionView.width
        leftPadding: 4
        rightPadding: 4
        bottomPadding: 7
        spacing: 7
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: sectionView.section.glyph || 0
            size: 12
            color: AppColors.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: sectionView.section.title || ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.ExtraBold
            color: AppColors.textSecondary
        }
    }
    Rectangle {
        width: sectionView.width
        height: blocks.implicitHeight + (sectionView.titled ? 20 : 20)
        radius: 16
        color: sectionView.titled ? AppColors.chrome.inkWash(sectionView.dark ? 0.06 : 0.03) : "transparent"
        border.width: sectionView.titled ? 0.5 : 0.6
        border.color: AppColors.border
        Column {
            id: blocks
            x: 12
            y: 10
            width: parent.width - (sectionView.titled ? 24 : 22)
            Repeater {
                model: sectionView.section.blocks || []
                delegate: WordStudyBlock {
                    required property var modelData
                    width: blocks.width
                    block: modelData
                    cardState: sectionView.cardState
                    dark: sectionView.dark
                }
            }
        }
    }
}
