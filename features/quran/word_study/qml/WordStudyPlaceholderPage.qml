import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The stand-in of a study screen the card opens (the corpus root, a grammar chapter, the
// rasm book): its title.
Rectangle {
    id: page
    property string kind
    property string title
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
    }
}
