import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// One surah of the book's index: its number in a round badge, its title on one line, how many
// of its ayahs the book explains, and a chevron.
Rectangle {
    id: tile
    property var surah: ({})
    property var tapAction: null

    radius: 22
    color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, AppColors.isDark ? 0.6 : 0.85)
    border.width: 1
    border.color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.05)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: (surah.title || "") + "، " + (surah.countText || "")

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12)
        Text {
            anchors.centerIn: parent
            text: tile.surah.numberText || ""
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppColors.accent
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            objectName: "tileTitle"
            width: parent.width
            text: tile.surah.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: 800
            lineHeightMode: Text.FixedHeight
            lineHeight: font.pixelSize * 1.18
            color: AppColors.textPrimary
        }
        Text {
            objectName: "tileCount"
            width: parent.width
            text: tile.surah.countText || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 500
            lineHeightMode: Text.FixedHeight
            lineHeight: font.pixelSize * 1.5
            color: AppColors.textSecondary
        }
    }
    FaIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.glyph("chevronLeft")
        size: 14
        color: AppColors.textMuted
    }
    TapHandler {
        onTapped: if (typeof tile.tapAction === "function") tile.tapAction()
    }
}
