import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// One book of the books screen: its cover, its title (two lines at most) over its author or
// subtitle, and a chevron; the whole card is the tap target.
Rectangle {
    id: tile
    property var book: ({})
    property var tapAction: null

    radius: 20
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: (book.title_ar || "") + "، " + (book.identity || "")

    TafsirBookCover {
        id: cover
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 58
        height: 82
        book: tile.book
    }
    Column {
        anchors.left: cover.right
        anchors.leftMargin: 16
        anchors.right: chevron.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Text {
            objectName: "bookTitle"
            width: parent.width
            text: tile.book.title_ar || ""
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 19
            font.weight: 800
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.2)
            color: AppColors.textPrimary
        }
        Text {
            objectName: "bookIdentity"
            width: parent.width
            visible: text.length > 0
            text: tile.book.identity || ""
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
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
        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.36)
    }
    TapHandler {
        onTapped: if (typeof tile.tapAction === "function") tile.tapAction()
    }
}
