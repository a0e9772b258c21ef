import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// The book being read, as a pill: its cover, title and author line, and "تغيير"; a tap runs
// the bar's action (the readers open the book switcher).
Rectangle {
    id: bar
    property var book: ({})
    property var tapAction: null

    implicitHeight: Math.max(40, texts.implicitHeight) + 16
    radius: 32
    color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, AppColors.isDark ? 0.58 : 0.64)
    border.width: 1
    border.color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.06)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Accessible.role: Accessible.Button
    Accessible.name: "تغيير التفسير، " + (book.title_ar || "")

    TafsirBookThumb {
        id: thumb
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 40
        book: bar.book
    }
    Column {
        id: texts
        anchors.left: thumb.right
        anchors.leftMargin: 8
        anchors.right: change.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "bookBarTitle"
            width: parent.width
            text: bar.book.title_ar || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: Font.ExtraBold
            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.9)
        }
        Text {
            objectName: "bookBarAuthor"
            width: parent.width
            visible: text !== ""
            text: bar.book.author_line || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.55)
        }
    }
    Rectangle {
        id: change
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: changeRow.implicitWidth + 20
        height: changeRow.implicitHeight + 12
        radius: height / 2
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.12)
        Row {
            id: changeRow
            anchors.centerIn: parent
            spacing: 4
            Text {
                text: "تغيير"
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                color: AppColors.accent
            }
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.glyph("chevronDown")
                size: 10
                color: AppColors.accent
            }
        }
    }
    TapHandler {
        onTapped: if (typeof bar.tapAction === "function") bar.tapAction()
    }
}
