import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio
import Qirfa.Kit
import "PlaylistIcons.js" as Icons

// The playlists screen without playlists: a list icon, "لا قوائم بعد" and how to make one.
Column {
    id: shelf
    spacing: 10
    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: Icons.glyph("list")
        size: 32
        color: ReciterPalette.muted
    }
    Text {
        width: shelf.width
        horizontalAlignment: Text.AlignHCenter
        text: "لا قوائم بعد"
        textFormat: Text.PlainText
        color: ReciterPalette.text
        font.family: AppTheme.current.font.family
        font.pixelSize: 17
        font.weight: 600
    }
    Text {
        width: shelf.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "شغّل ما تحب، ثم احفظ قائمة التشغيل من زر القائمة في المشغّل."
        textFormat: Text.PlainText
        color: ReciterPalette.muted
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.4
    }
}
