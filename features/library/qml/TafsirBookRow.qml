import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// One book of the switcher: its thumbnail, its title (in the accent colour when it is the
// current book) over its author line, and the current book's tick.
Rectangle {
    id: row
    property var book: ({})
    property bool selected: false
    property var tapAction: null

    implicitHeight: Math.max(48, texts.implicitHeight) + 16
    radius: 20
    color: selected ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12)
                    : Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.032)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: book.title_ar || ""
    Accessible.checkable: true
    Accessible.checked: selected

    TafsirBookThumb {
        id: thumb
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 48
        book: row.book
    }
    Column {
        id: texts
        anchors.left: thumb.right
        anchors.leftMargin: 16
        anchors.right: tick.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            width: parent.width
            text: row.book.title_ar || ""
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 16
            font.weight: 800
            color: row.selected ? AppColors.accent : AppColors.textPrimary
        }
        Text {
            objectName: "rowAuthorLine"
            width: parent.width
            text: row.book.author_line || ""
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.35)
            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.58)
        }
    }
    Item {
        id: tick
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        FaIcon {
            anchors.centerIn: parent
            visible: row.selected
            glyph: Icons.glyph("circleCheck")
            size: 20
            color: AppColors.accent
        }
    }
    TapHandler {
        onTapped: if (typeof row.tapAction === "function") row.tapAction()
    }
}
