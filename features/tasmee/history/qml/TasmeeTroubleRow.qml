import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Tasmee

// A recurring spot: how often in a tinted disc, the ayah, the latest note and when, the
// compact voice button when its clip is offered, and the ayah with its flagged words (17, two
// rows) once its words are read. A tap opens the spot's sheet.
TasmeeHistoryRow {
    id: row
    // One of TasmeeHistoryState.spots.
    property var spot: ({})
    property var player: null
    readonly property color alert: TasmeeMarkColours.alert

    borderColour: alert
    Accessible.name: (spot.title || "") + "، " + (spot.line || "")

    Column {
        width: parent.width
        spacing: 8
        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                id: count
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 15
                color: Qt.alpha(row.alert, 0.14)
                Text {
                    anchors.centerIn: parent
                    text: Numerals.format(String(row.spot.occasions || 0))
                    color: row.alert
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }
            Column {
                width: parent.width - count.width - (voice.visible ? voice.width + 10 : 0) - 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "tasmeeTroubleTitle"
                    width: parent.width
                    text: Numerals.format(row.spot.title || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    text: Numerals.format(row.spot.line || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    color: AppColors.textSecondary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                }
            }
            TasmeeVoiceButton {
                id: voice
                objectName: "tasmeeTroubleVoice"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.spot.offered === true
                compact: true
                player: row.player
                sittingId: row.spot.sittingId || ""
                clipKey: row.spot.clipKey || ""
                clipStart: row.spot.clipStart || 0
                clipLength: row.spot.clipLength || 0
                color: row.alert
            }
        }
        TasmeeMarkedAyah {
            objectName: "tasmeeTroubleAyah"
            visible: (row.spot.words || []).length > 0 && (row.spot.flagged || []).length > 0
            width: parent.width
            surah: row.spot.surah || 0
            ayah: row.spot.ayah || 0
            words: visible ? row.spot.words : []
            flaggedWords: row.spot.flagged || []
            missedWords: row.spot.missed || []
            colour: row.alert
            size: 17
            maxLines: 2
        }
    }
}
