import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "RecitersTabIcons.js" as Icons

// "قوائم التلاوة": a card with the list icon and a chevron that opens the playlists screen.
GlassGroupCard {
    id: row
    objectName: "reciterPlaylistsRow"
    implicitHeight: 54
    color: ReciterPalette.card
    cornerRadius: 20
    Accessible.role: Accessible.Button
    Accessible.name: "قوائم التلاوة"
    Accessible.onPressAction: area.clicked(null)

    FaIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.glyph("listMusic")
        size: 16
        color: AppColors.accent
    }
    Text {
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: "قوائم التلاوة"
        textFormat: Text.PlainText
        color: ReciterPalette.text
        font.family: AppTheme.current.font.family
        font.pixelSize: 15
        font.weight: Font.Bold
    }
    FaIcon {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.glyph("chevronLeft")
        size: 13
        color: ReciterPalette.muted
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: PlaylistSheets.openPlaylists(row)
    }
}
