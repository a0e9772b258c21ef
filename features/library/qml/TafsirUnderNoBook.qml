import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// No tafsir book to show: says so, and offers the tafsir packs.
Column {
    id: none
    property var packsAction: null
    padding: 32
    spacing: 16

    Text {
        width: none.width - 64
        text: "لا يوجد كتاب تفسير متاح"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        color: KitRules.opacity(AppColors.textPrimary, 0.7)
    }
    Item {
        width: none.width - 64
        height: button.height
        Rectangle {
            id: button
            objectName: "tafsirUnderPacks"
            anchors.horizontalCenter: parent.horizontalCenter
            width: label.implicitWidth + 14 + 8 + 24
            height: 40
            radius: 8
            color: tap.pressed ? KitRules.opacity(AppColors.accent, 0.12) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: label.text
            Row {
                anchors.centerIn: parent
                spacing: 8
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: Icons.glyph("download")
                    size: 14
                    color: AppColors.accent
                }
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    text: "تفاسير أخرى للتنزيل"
                    textFormat: Text.PlainText
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: AppColors.accent
                }
            }
            TapHandler {
                id: tap
                onTapped: if (typeof none.packsAction === "function") none.packsAction()
            }
        }
    }
}
