import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit
import "PlaylistIcons.js" as Icons

// A list icon above a message, both muted and centred, with 40 above and below.
Column {
    id: note
    property string message
    width: parent ? parent.width : 0
    topPadding: 40
    bottomPadding: 40
    spacing: 10
    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: Icons.glyph("list")
        size: 26
        color: ReciterPalette.muted
    }
    Text {
        width: note.width
        text: note.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: ReciterPalette.muted
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
    }
}
