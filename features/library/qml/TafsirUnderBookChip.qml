import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// The book's chip: its cover, its title and a chevron in a pill; a tap opens the switcher
// (inert without an action).
Rectangle {
    id: chip
    property var book: ({})
    property var action: null
    readonly property bool active: typeof action === "function"

    implicitWidth: Math.min(190, content.implicitWidth + 24)
    implicitHeight: Math.max(40, content.implicitHeight + 8)
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: KitRules.opacity(AppColors.card, AppColors.isDark ? 0.7 : 0.8)
    border.width: 1
    border.color: KitRules.opacity(AppColors.textPrimary, 0.08)
    Behavior on width { NumberAnimation { duration: 200 } }

    Accessible.role: Accessible.Button
    Accessible.name: "تغيير التفسير، " + (book.title_ar || "")

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 0
        TafsirBookThumb {
            width: 21
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            book: chip.book
        }
        Item { width: 8; height: 1 }
        Text {
            objectName: "tafsirUnderBookTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 190 - 24 - 21 - 8 - 6 - 10)
            text: chip.book.title_ar || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: Font.ExtraBold
            color: AppColors.textPrimary
        }
        Item { width: 6; height: 1 }
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: Icons.glyph("chevronDown")
            size: 10
            color: AppColors.accent
        }
    }
    TapHandler {
        enabled: chip.active
        // The action gives the selection click.
        onTapped: chip.action()
    }
}
