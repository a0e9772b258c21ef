import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The tafsir voices under the reciters grid: 30 below it, "التفسير المسموع" with the book's
// title beside it, then one equal tile per voice, 12 apart. Nothing at all (no room) while
// the tafsir audio offers no voice.
Item {
    id: section
    readonly property alias model: voices

    objectName: "tafsirVoicesSection"
    implicitHeight: voices.shown ? content.implicitHeight + 30 : 0
    height: implicitHeight
    visible: voices.shown

    TafsirVoicesSectionModel { id: voices }

    Column {
        id: content
        y: 30
        width: section.width
        spacing: 10
        Row {
            width: parent.width
            spacing: 8
            Text {
                id: heading
                text: "التفسير المسموع"
                textFormat: Text.PlainText
                color: ReciterPalette.text
                font.family: AppTheme.current.font.family
                font.pixelSize: 17
                font.weight: Font.Black
            }
            Text {
                width: parent.width - heading.width - 8
                anchors.baseline: heading.baseline
                text: "المختصر في تفسير القرآن الكريم"
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
        }
        Row {
            id: tiles
            width: parent.width
            spacing: 12
            Repeater {
                model: voices.voices
                delegate: TafsirVoiceTile {
                    required property var modelData
                    width: (tiles.width - (voices.voices.length - 1) * tiles.spacing) / Math.max(1, voices.voices.length)
                    voiceId: modelData.id
                    name: modelData.name
                    line: modelData.line
                    selected: modelData.selected
                    tapAction: () => voices.select(modelData.id)
                    openAction: () => voices.open(modelData.id)
                }
            }
        }
    }
}
