import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.TafsirAudio

// The voice picker's content: "صوت التفسير", the book the current voice reads, then one tile
// per catalogue voice (the selected one checked). A tap picks the voice and closes the sheet;
// a tile's details button opens the voice's page over it.
Column {
    id: sheet
    readonly property alias model: voices
    width: parent ? parent.width : 360
    padding: 16
    spacing: 10
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirVoicesSectionModel { id: voices }

    // Here, not in the tile: a new voice rebuilds the tiles, the tapped one with them, and
    // what its tap had still to do would find nothing (the sheet stayed open).
    function pick(voiceId) {
        TafsirAccess.pickVoice(voiceId)
        Kit.close(sheet, voiceId)
    }

    Text {
        width: sheet.width - 32
        text: "صوت التفسير"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: ReciterPalette.text
        font.family: AppTheme.current.font.family
        font.pixelSize: 18
        font.weight: Font.Black
    }
    Text {
        objectName: "tafsirPickerBook"
        width: sheet.width - 32
        text: voices.book
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        color: ReciterPalette.muted
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
    }
    Repeater {
        model: voices.voices
        delegate: TafsirVoiceTile {
            required property var modelData
            objectName: "tafsirPickerTile_" + modelData.id
            width: sheet.width - 32
            voiceId: modelData.id
            name: modelData.name
            line: modelData.line
            selected: modelData.selected
            tapAction: () => sheet.pick(modelData.id)
            openAction: () => TafsirAccess.openVoicePage(modelData.id)
        }
    }
}
