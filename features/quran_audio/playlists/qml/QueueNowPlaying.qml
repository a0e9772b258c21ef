import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit
import Qirfa.PrintLabels
import "PlaylistIcons.js" as Icons

// The item playing now on an accent wash: the loudspeaker while playing, else the pause
// mark; the surah's printed name above the reciter; its place in the queue at the end.
Rectangle {
    id: card
    // {key, surah, surahLabel, reciterLabel, playing, position, tafsir}
    property var entry: ({})

    implicitHeight: 72
    radius: 18
    color: KitRules.opacity(AppColors.accent, 0.10)
    border.color: KitRules.opacity(AppColors.accent, 0.24)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        FaIcon {
            glyph: Icons.glyph(card.entry.playing ? "volume" : "pause")
            size: 18
            color: AppColors.accent
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Item {
                width: parent.width
                height: 28
                SurahNameGlyph {
                    anchors.fill: parent
                    // Its own right alignment, which mirroring would turn.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    visible: !card.entry.tafsir
                    number: card.entry.tafsir ? 0 : (card.entry.surah || 0)
                    size: 16
                    lineHeightFactor: 1.5
                    color: ReciterPalette.text
                    fallbackFont.family: AppTheme.current.font.family
                    fallbackFont.pixelSize: 15
                    fallbackFont.weight: Font.Bold
                }
                Text {
                    anchors.fill: parent
                    visible: !!card.entry.tafsir
                    verticalAlignment: Text.AlignVCenter
                    text: card.entry.surahLabel || ""
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: ReciterPalette.text
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
            }
            Text {
                width: parent.width
                text: card.entry.reciterLabel || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
            }
        }
        Text {
            objectName: "queuePosition"
            // Isolated left to right, so it reads "1 / 114" in the right-to-left row.
            text: "\u2066" + (card.entry.position || "") + "\u2069"
            textFormat: Text.PlainText
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 600
        }
    }
}
