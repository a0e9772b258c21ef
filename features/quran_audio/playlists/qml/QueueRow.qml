import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit
import "PlaylistIcons.js" as Icons

// One upcoming item: its surah number in a 24-wide slot, the surah label, and a plus button
// ("أضف إلى قائمة") that opens the add-to-playlist sheet. A tap elsewhere plays from it.
Item {
    id: row
    // {queueIndex, surah, number, surahLabel, reciterId}
    property var entry: ({})
    property var tapAction: null
    property var addAction: null

    implicitHeight: 48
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
            Layout.preferredWidth: 24
            horizontalAlignment: Text.AlignHCenter
            text: row.entry.number || ""
            textFormat: Text.PlainText
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
        Text {
            Layout.fillWidth: true
            text: row.entry.surahLabel || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            maximumLineCount: 1
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
        QirfaAdaptiveIconButton {
            objectName: "queueRowAdd"
            glyph: Icons.glyph("plus")
            iconSize: 13
            diameter: 34
            tooltip: "أضف إلى قائمة"
            color: ReciterPalette.muted
            pressAction: function () { if (typeof row.addAction === "function") row.addAction() }
        }
    }
}
