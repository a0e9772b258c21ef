import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// The tafsir under the ayahs' top bar over the scroll: back, the place at the top (the surah
// over "الآية …"), and the book's chip; a backdrop from the page colour to clear.
Item {
    id: bar
    property real topInset: 0
    property string title: ""
    property string label: ""
    property var book: null
    property var chipAction: null
    readonly property color page: AppTheme.current.scaffoldBackground
    readonly property real margin: Math.max(16, (width - 820) / 2)

    height: topInset + 6 + 40 + 14
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: bar.page }
            GradientStop { position: 0.7; color: KitRules.opacity(bar.page, 0.94) }
            GradientStop { position: 1.0; color: KitRules.opacity(bar.page, 0) }
        }
    }
    // The bar covers what lies under it.
    MouseArea { anchors.fill: parent }

    Row {
        id: row
        x: bar.margin
        y: bar.topInset + 6
        width: bar.width - 2 * bar.margin
        height: 40
        spacing: 8

        GlassBackButton {
            objectName: "tafsirUnderBack"
            size: 40
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            id: place
            objectName: "tafsirUnderPlace"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 40 - 8 - (chip.visible ? chip.width + 8 : 0)
            visible: bar.title !== ""
            Text {
                objectName: "tafsirUnderPlaceTitle"
                width: parent.width
                text: bar.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTheme.current.font.family
                font.pixelSize: 17
                font.weight: Font.ExtraBold
                color: AppColors.textPrimary
            }
            Text {
                objectName: "tafsirUnderPlaceAyah"
                width: parent.width
                text: bar.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                color: KitRules.opacity(AppColors.textPrimary, 0.55)
            }
        }
        TafsirUnderBookChip {
            id: chip
            objectName: "tafsirUnderBookChip"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.book !== null
            book: bar.book || ({})
            action: bar.chipAction
        }
    }
}
