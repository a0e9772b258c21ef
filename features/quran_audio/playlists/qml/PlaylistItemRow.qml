import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit
import Qirfa.PrintLabels
import "PlaylistIcons.js" as Icons

// One entry of a playlist: its place in a 22-wide slot, the surah's printed name over the
// reciter, and an "x" ("إزالة من القائمة"); a tap elsewhere plays from it.
Item {
    id: row
    // {index, number, surah, surahLabel, reciterLabel, tafsir}
    property var entry: ({})
    property var tapAction: null
    property var removeAction: null

    implicitHeight: 58
    Accessible.role: Accessible.Button
    Accessible.name: entry.surahLabel || ""

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof row.tapAction === "function") row.tapAction()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 12
        spacing: 10
        Text {
            Layout.preferredWidth: 22
            horizontalAlignment: Text.AlignHCenter
            text: row.entry.number || ""
            textFormat: Text.PlainText
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
        Column {
            Layout.fillWidth: true
            spacing: 1
            Item {
                width: parent.width
                height: 26
                SurahNameGlyph {
                    anchors.fill: parent
                    // Its own right alignment, which mirroring would turn.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    visible: !row.entry.tafsir
                    number: row.entry.tafsir ? 0 : (row.entry.surah || 0)
                    size: 15
                    lineHeightFactor: 1.5
                    color: ReciterPalette.text
                    fallbackFont.family: AppTheme.current.font.family
                    fallbackFont.pixelSize: 14
                }
                Text {
                    anchors.fill: parent
                    visible: !!row.entry.tafsir
                    verticalAlignment: Text.AlignVCenter
                    text: row.entry.surahLabel || ""
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: ReciterPalette.text
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                }
            }
            Text {
                width: parent.width
                text: row.entry.reciterLabel || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
        }
        QirfaAdaptiveIconButton {
            objectName: "playlistItemRemove"
            glyph: Icons.glyph("xmark")
            iconSize: 13
            diameter: 34
            tooltip: "إزالة من القائمة"
            color: ReciterPalette.muted
            pressAction: function () { if (typeof row.removeAction === "function") row.removeAction() }
        }
    }
}
