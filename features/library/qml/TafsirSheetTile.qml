import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// One row of the tafsir reader's sheets: an optional leading glyph, the title over a subtitle
// of two lines at most, and a chevron; the whole tile is the tap target.
Rectangle {
    id: tile
    property string title: ""
    property string subtitle: ""
    property int glyph: 0
    property bool glyphRegular: false
    property var tapAction: null

    implicitHeight: texts.implicitHeight + 24
    radius: 20
    color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.032)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: title

    FaIcon {
        id: lead
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: tile.glyph > 0
        width: visible ? 18 : 0
        glyph: tile.glyph
        regular: tile.glyphRegular
        size: 16
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.76)
    }
    Column {
        id: texts
        anchors.left: lead.right
        anchors.leftMargin: lead.visible ? 12 : 0
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "sheetTileTitle"
            width: parent.width
            text: tile.title
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 800
            font.letterSpacing: 0.2
            color: AppColors.textPrimary
        }
        Text {
            objectName: "sheetTileSubtitle"
            width: parent.width
            visible: text.length > 0
            text: tile.subtitle
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.5)
            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.58)
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.glyph("chevronLeft")
        size: 12
        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.5)
    }
    TapHandler {
        onTapped: if (typeof tile.tapAction === "function") tile.tapAction()
    }
}
