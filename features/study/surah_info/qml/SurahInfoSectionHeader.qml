import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// A section's header row: the glyph in an accent circle, the title, a hairline to the end;
// its gap above (16 over the first section, 22 over the others).
Item {
    id: header
    // {title, glyph, regular, gap} as SurahInfoViewModel.rows gives it.
    property var row: ({})
    // The SurahInfoView it belongs to: sizes and colours.
    property var infoView: null
    readonly property real small: infoView ? infoView.small : 1
    readonly property real gap: row.gap || 0

    objectName: "surahInfoSection"
    implicitHeight: gap + Math.max(circle.height, title.implicitHeight)

    Rectangle {
        id: circle
        anchors.left: parent.left
        y: header.gap + (header.implicitHeight - header.gap - height) / 2
        width: 26 * header.small
        height: width
        radius: width / 2
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14)
        FaIcon {
            anchors.centerIn: parent
            glyph: header.row.glyph || 0
            regular: !!header.row.regular
            size: 11.5 * header.small
            color: AppColors.accent
        }
    }
    Text {
        id: title
        objectName: "surahInfoSectionTitle"
        anchors.left: circle.right
        anchors.leftMargin: 9
        anchors.verticalCenter: circle.verticalCenter
        width: Math.min(implicitWidth, header.width - circle.width - 9 - 10)
        text: header.row.title || ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppColors.accent
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round((header.infoView && header.infoView.fullScreen ? 15 : 13.5) * header.small)
        font.weight: Font.Black
    }
    Rectangle {
        anchors.left: title.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: circle.verticalCenter
        height: 0.7
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.2)
    }
}
