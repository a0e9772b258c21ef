import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// One section of the surah information: the header (the glyph in an accent circle, the title,
// a hairline to the end), then its blocks, each with its own gap above.
Column {
    id: sectionView
    property var section: ({})
    property real topGap: 16
    // The SurahInfoView it belongs to: sizes, colours and the range action.
    property var infoView: null
    readonly property real small: infoView ? infoView.small : 1

    objectName: "surahInfoSection"
    topPadding: topGap

    Item {
        width: parent.width
        height: Math.max(circle.height, title.implicitHeight)
        Rectangle {
            id: circle
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 26 * sectionView.small
            height: width
            radius: width / 2
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14)
            FaIcon {
                anchors.centerIn: parent
                glyph: sectionView.section.glyph || 0
                regular: !!sectionView.section.regular
                size: 11.5 * sectionView.small
                color: AppColors.accent
            }
        }
        Text {
            id: title
            objectName: "surahInfoSectionTitle"
            anchors.left: circle.right
            anchors.leftMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - circle.width - 9 - 10)
            text: sectionView.section.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round((sectionView.infoView && sectionView.infoView.fullScreen ? 15 : 13.5) * sectionView.small)
            font.weight: Font.Black
        }
        Rectangle {
            anchors.left: title.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 0.7
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.2)
        }
    }
    Item { width: 1; height: 8 }
    Repeater {
        model: sectionView.section.blocks || []
        SurahInfoBlockView {
            required property var modelData
            width: sectionView.width
            block: modelData
            infoView: sectionView.infoView
            intro: !!sectionView.section.intro
        }
    }
}
