import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit
import "PlaylistIcons.js" as Icons

// One playlist on the playlists screen: its name over its subtitle, a play button
// ("تشغيل القائمة", off for an empty playlist) and a chevron; a tap elsewhere opens it.
Rectangle {
    id: card
    // {id, name, subtitle, canPlay}
    property var entry: ({})
    property var playAction: null
    property var openAction: null

    implicitHeight: 70
    radius: 18
    color: ReciterPalette.card
    border.color: ReciterPalette.outline
    Accessible.role: Accessible.Button
    Accessible.name: entry.name || ""

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof card.openAction === "function") card.openAction()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 16
        spacing: 10
        Column {
            Layout.fillWidth: true
            spacing: 3
            Text {
                width: parent.width
                text: card.entry.name || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: ReciterPalette.text
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: 800
            }
            Text {
                objectName: "playlistSubtitle"
                width: parent.width
                text: card.entry.subtitle || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
            }
        }
        QirfaAdaptiveIconButton {
            objectName: "playlistPlay"
            glyph: Icons.glyph("play")
            iconSize: 14
            diameter: 38
            tooltip: "تشغيل القائمة"
            color: card.entry.canPlay ? AppColors.accent : ReciterPalette.muted
            opacity: card.entry.canPlay ? 1 : 0.5
            pressAction: card.entry.canPlay ? function () { if (typeof card.playAction === "function") card.playAction() } : null
        }
        FaIcon {
            glyph: Icons.glyph("chevronLeft")
            size: 12
            color: ReciterPalette.muted
        }
    }
}
