import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "PlaylistIcons.js" as Icons

// The saved playlists, "قوائم التلاوة": a new-playlist button in the app bar, then one card
// per playlist (newest first, 10 apart), or the empty shelf. Loads the store when it opens.
Rectangle {
    id: screen
    objectName: "quranPlaylistsScreen"
    property alias model: playlists
    readonly property var guard: ({ alive: true })
    Component.onDestruction: guard.alive = false

    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QuranPlaylistsModel {
        id: playlists
        onPlayFailed: (message) => AppToast.show(screen, message, { icon: Icons.glyph("info") })
    }

    function createPlaylist() {
        const guard = screen.guard
        PlaylistSheets.promptPlaylistName(screen, "قائمة جديدة").then((name) => {
            if (name === null || name === undefined || !guard.alive)
                return
            playlists.create(name)
        })
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(list.y + list.height + 48, height + 1)
        boundsBehavior: Flickable.DragAndOvershootBounds
        visible: !playlists.empty
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Column {
            id: list
            x: 16
            y: appBar.height - 4
            width: flick.width - 32
            spacing: 10
            Repeater {
                model: playlists.playlists
                delegate: PlaylistCard {
                    required property var modelData
                    required property int index
                    objectName: "playlistCard" + index
                    width: list.width
                    entry: modelData
                    playAction: () => playlists.play(modelData.id)
                    openAction: () => PlaylistSheets.openPlaylist(screen, modelData.id)
                }
            }
        }
    }

    PlaylistEmptyShelf {
        objectName: "playlistsEmptyShelf"
        visible: playlists.loaded && playlists.empty
        anchors.centerIn: parent
        width: Math.min(360, parent.width - 48)
    }

    GradientSliverAppBar {
        id: appBar
        anchors.top: parent.top
        title: "قوائم التلاوة"
        QirfaAdaptiveIconButton {
            objectName: "newPlaylist"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            glyph: Icons.glyph("plus")
            iconSize: 15
            diameter: 38
            tooltip: "قائمة جديدة"
            color: ReciterPalette.text
            pressAction: function () { screen.createPlaylist() }
        }
    }
}
