import QtQuick
import QtQuick.Window
import Qirfa.Theme
import Qirfa.Quran.Share

// The ayah cards' test screen: the cards in a grid, each with its title (README "Test screens").
Window {
    id: window
    width: 1280
    height: 900
    visible: true
    color: "#2b2b2b"
    title: "Ayah cards"

    ShareCardGallery { id: gallery }

    Flickable {
        anchors.fill: parent
        contentHeight: grid.height + 32
        Flow {
            id: grid
            x: 16
            y: 16
            width: window.width - 32
            spacing: 16
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: gallery.cards
                Column {
                    required property var modelData
                    spacing: 6
                    width: gallery.cards.length === 1 ? Math.min(window.width - 32, (window.height - 60) / preview.aspect) : 300
                    MushafCardPreview {
                        id: preview
                        objectName: "shareCardPreview"
                        source: modelData
                        width: parent.width
                        height: width * aspect
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        color: "white"
                        font.family: "Noto Sans Arabic"
                        font.pixelSize: 14
                        text: modelData.title
                    }
                }
            }
        }
    }
}
