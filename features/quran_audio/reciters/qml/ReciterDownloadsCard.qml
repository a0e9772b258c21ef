import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.QuranAudio
import "ReciterIcons.js" as Icons

// The selected voice's downloads: how many of its surahs are on the device (the count, a bar,
// the stats pills); while the queue holds jobs its line and pause or resume and stop, else
// "تحميل كل السور" and "تحديد سور" (nothing while picking).
Rectangle {
    id: card
    property var page: null
    property var pickAction: null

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
                id: count
                text: Numerals.format(String(card.page ? card.page.stats.valid : 0))
                textFormat: Text.PlainText
                color: ReciterPalette.text
                font.family: AppTheme.current.font.family
                font.pixelSize: 28
                font.weight: Font.Black
            }
            Text {
                anchors.baseline: count.baseline
                text: "من " + Numerals.format(String(card.page ? card.page.total : 0)) + " سورة على الجهاز"
                textFormat: Text.PlainText
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
            }
        }
        ReciterProgressBar {
            Layout.fillWidth: true
            barHeight: 6
            value: card.page ? card.page.savedFraction : 0
        }
        ReciterStatsRow {
            Layout.fillWidth: true
            pills: card.page ? card.page.statPills : []
        }
        Text {
            objectName: "downloadsQueueLine"
            visible: card.page && card.page.queueLength > 0
            Layout.fillWidth: true
            text: card.page ? card.page.queueLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: card.page && card.page.queueLineIsError ? ReciterPalette.red : ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            readonly property bool busy: card.page && card.page.queueLength > 0
            readonly property bool paused: card.page && card.page.downloadsPaused
            DownloadsCardButton {
                objectName: parent.busy ? (parent.paused ? "downloadsResume" : "downloadsPause") : "downloadsAll"
                Layout.fillWidth: true
                prominent: !parent.busy || parent.paused
                glyphName: parent.busy ? (parent.paused ? "play" : "pause") : "download"
                text: parent.busy ? (parent.paused ? "متابعة" : "إيقاف مؤقت") : "تحميل كل السور"
                pressAction: () => {
                    if (!card.page) return
                    if (!parent.busy) card.page.downloadAll()
                    else if (parent.paused) card.page.resumeDownloads()
                    else card.page.pauseDownloads()
                }
            }
            DownloadsCardButton {
                objectName: parent.busy ? "downloadsStop" : "downloadsPick"
                Layout.fillWidth: true
                glyphName: parent.busy ? "xmark" : "listCheck"
                text: parent.busy ? "إيقاف" : "تحديد سور"
                pressAction: () => {
                    if (!card.page) return
                    if (parent.busy) card.page.stopDownloads()
                    else if (typeof card.pickAction === "function") card.pickAction()
                }
            }
        }
    }
}
