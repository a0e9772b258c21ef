import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed
import Qirfa.Quran.Study

// One similar ayah in its phrase's box: its surah and number, then its printed words with the
// phrase's words in the accent (the typed text with the phrase marked until the printed words
// are known, or when they are not). A tap goes to the ayah.
Rectangle {
    id: tile
    objectName: "studySimilarTile"
    required property var modelData
    property var owner: null
    property string phrase: ""
    readonly property var positions: modelData.positions || []
    height: tileColumn.implicitHeight + 16
    radius: 10
    color: tile.owner.kit.card
    border.width: 1
    border.color: Qt.alpha(tile.owner.accent, 0.30)

    Column {
        id: tileColumn
        x: 10
        y: 8
        width: parent.width - 20
        spacing: 4
        Text {
            objectName: "studySimilarTileTitle"
            width: parent.width
            text: tile.modelData.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
            font.family: AppTheme.current.font.family
            font.pixelSize: 11.5 * tile.owner.damped
            font.bold: true
            color: tile.owner.accent
        }
        PrintedAyah {
            objectName: "studySimilarPrinted"
            width: parent.width
            surah: tile.modelData.surah
            ayah: tile.modelData.ayah
            fallbackText: tile.modelData.text
            size: 13 * 1.75 * tile.owner.scale_
            color: Qt.alpha(tile.owner.kit.text, 0.88)
            surface: tile.owner.kit.card
            dark: tile.owner.kit.dark
            alignment: 0
            roundel: false
            wordColor: n => tile.positions.indexOf(n) >= 0 ? tile.owner.accent : undefined
            fallback: Component {
                Text {
                    objectName: "studySimilarTyped"
                    text: StudySimilarRules.highlighted(tile.modelData.text, tile.phrase, tile.owner.markColour)
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    LayoutMirroring.enabled: false
                    font: AppTextStyles.quranText(13 * tile.owner.scale_).font
                    lineHeight: 1.75
                    color: Qt.alpha(tile.owner.kit.text, 0.88)
                }
            }
        }
    }
    TapHandler { onTapped: tile.owner.openAyah(tile.modelData.surah, tile.modelData.ayah) }
}
