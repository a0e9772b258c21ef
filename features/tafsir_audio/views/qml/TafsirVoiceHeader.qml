import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The voice page's header: the 88-wide portrait (accent outline and glow when it is the
// selected voice) beside the name, the book it reads and whose recitation of the ayahs it
// carries, two lines at most each.
Row {
    id: header
    property var page: null
    spacing: 14
    LayoutMirroring.enabled: true

    ReciterPortrait {
        id: portrait
        objectName: "tafsirVoicePortrait"
        voiceId: header.page ? header.page.voiceId : ""
        name: header.page ? header.page.name : ""
        size: 88
        radius: 22
        selected: header.page ? header.page.selected : false
    }
    Column {
        width: header.width - portrait.width - header.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Repeater {
            model: header.page ? [header.page.name, header.page.bookLine, header.page.versesLine] : []
            delegate: Text {
                required property var modelData
                required property int index
                width: parent.width
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: index === 0 ? ReciterPalette.text : ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: index === 0 ? 20 : 13
                font.weight: index === 0 ? Font.Black : Font.Normal
            }
        }
    }
}
