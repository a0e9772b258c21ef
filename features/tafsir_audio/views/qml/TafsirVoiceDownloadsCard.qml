import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio

// How much of the voice is on the device: the count of 114, a 6-high bar, the sizes sentence
// and, only while a surah is in progress, the compact counters.
Rectangle {
    id: card
    property var page: null

    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: ReciterPalette.card
    border.width: 1
    border.color: ReciterPalette.outline

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10
        Row {
            spacing: 6
            Text {
                objectName: "tafsirDownloadedCount"
                text: card.page ? card.page.downloadedCount : ""
                textFormat: Text.PlainText
                color: ReciterPalette.text
                font.family: AppTheme.current.font.family
                font.pixelSize: 28
                font.weight: Font.Black
            }
            Text {
                anchors.baseline: parent.children[0].baseline
                text: card.page ? card.page.downloadedTail : ""
                textFormat: Text.PlainText
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
            }
        }
        ReciterProgressBar {
            Layout.fillWidth: true
            value: card.page ? card.page.downloadedFraction : 0
            barHeight: 6
        }
        Text {
            objectName: "tafsirSizesSentence"
            Layout.fillWidth: true
            text: card.page ? card.page.sentence : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
        ReciterStatsRow {
            visible: card.page ? card.page.statsShown : false
            Layout.fillWidth: true
            pills: card.page ? card.page.statPills : []
        }
    }
}
