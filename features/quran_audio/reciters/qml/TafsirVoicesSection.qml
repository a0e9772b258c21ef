import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The tafsir voices under the reciters grid: 30 below it, "التفسير المسموع" with the current
// voice's book beside it, then one equal card per voice, 12 apart, each opening the voice's
// page. Nothing at all (no room) while the tafsir audio offers no voice.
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
                text: voices.book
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
                delegate: TafsirVoiceCard {
                    required property var modelData
                    objectName: "tafsirVoiceCard_" + modelData.id
                    width: (tiles.width - (voices.voices.length - 1) * tiles.spacing) / Math.max(1, voices.voices.length)
                    voiceId: modelData.id
                    name: modelData.name
                    line: modelData.line
                    selected: modelData.selected
                    playing: modelData.playing
                    openAction: () => voices.open(modelData.id)
                }
            }
        }
    }
}
