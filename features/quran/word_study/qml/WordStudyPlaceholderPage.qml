import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The stand-in of a study screen the card opens (the corpus root, a grammar chapter, the
// rasm book, the tanzil group's places): its title, and for the tanzil group its places as
// rows that open the ayah.
Rectangle {
    id: page
    property string kind
    property string title
    property var places: []
    signal openPlace(int surah, int ayah)
    signal dismissed()
    objectName: "page-" + kind
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TapHandler {}

    Column {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10
        Row {
            spacing: 10
            GlassBackButton {
                size: 36
                backAction: function() { page.dismissed() }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                color: AppColors.textPrimary
            }
        }
        Repeater {
            model: page.places
            delegate: Rectangle {
                required property var modelData
                width: page.width - 28
                height: 44
                radius: 12
                color: AppColors.card
                border.width: 0.5
                border.color: AppColors.border
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    width: parent.width - 24
                    text: modelData.text
                    textFormat: Text.PlainText
                    elide: Text.ElideLeft
                    font: AppTextStyles.hafsText(17, 400, 1.5).font
                    color: AppColors.textPrimary
                }
                TapHandler {
                    onTapped: { page.openPlace(modelData.surah, modelData.ayah); page.dismissed() }
                }
            }
        }
    }
}
