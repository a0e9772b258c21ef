import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import "PlaylistIcons.js" as Icons

// One playlist: its name in the app bar with a rename button, play and delete side by side,
// then its entries on one rounded card (or a note when it has none). When the playlist is
// deleted elsewhere only "حُذفت هذه القائمة" remains.
Rectangle {
    id: screen
    objectName: "quranPlaylistScreen"
    property alias playlistId: playlist.playlistId
    property alias model: playlist
    readonly property var guard: ({ alive: true })
    Component.onDestruction: guard.alive = false

    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QuranPlaylistModel {
        id: playlist
        onPlayFailed: (message) => AppToast.show(screen, message, { icon: Icons.glyph("info") })
    }

    function renamePlaylist() {
        const guard = screen.guard
        PlaylistSheets.promptPlaylistName(screen, "إعادة تسمية", playlist.name).then((name) => {
            if (name === null || name === undefined || !guard.alive)
                return
            playlist.rename(name)
        })
    }
    function deletePlaylist() {
        const guard = screen.guard
        Kit.showConfirmRemove(screen, "لا يمكن التراجع. لن تُحذف أي تلاوة محمّلة.",
                              "حذف «" + playlist.name + "»؟").then((confirmed) => {
            if (!confirmed || !guard.alive)
                return
            playlist.deletePlaylist()
            Kit.maybePop(screen)
        })
    }

    Text {
        objectName: "playlistGone"
        visible: !playlist.found
        anchors.centerIn: parent
        text: "حُذفت هذه القائمة"
        textFormat: Text.PlainText
        color: ReciterPalette.muted
        font.family: AppTheme.current.font.family
        font.pixelSize: 15
    }

    Flickable {
        id: flick
        visible: playlist.found
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(body.y + body.height + 48, height + 1)
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Column {
            id: body
            x: 16
            y: appBar.height - 4
            width: flick.width - 32
            spacing: 16
            RowLayout {
                width: body.width
                spacing: 10
                QirfaAdaptiveButton {
                    objectName: "playlistPlayAll"
                    Layout.fillWidth: true
                    text: "تشغيل القائمة"
                    prominent: true
                    opacity: playlist.empty ? 0.5 : 1
                    pressAction: playlist.empty ? null : function () { playlist.playFrom(0) }
                }
                QirfaAdaptiveButton {
                    objectName: "playlistDelete"
                    Layout.fillWidth: true
                    text: "حذف القائمة"
                    labelTint: AppTheme.current.error
                    pressAction: function () { screen.deletePlaylist() }
                }
            }
            Text {
                objectName: "playlistNoItems"
                visible: playlist.empty
                width: body.width
                topPadding: 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "لا سور في هذه القائمة بعد.\nأضِف سورة من صفحة القارئ."
                textFormat: Text.PlainText
                color: ReciterPalette.muted
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.5
            }
            Rectangle {
                objectName: "playlistItems"
                visible: !playlist.empty
                width: body.width
                height: rows.implicitHeight
                radius: 20
                color: ReciterPalette.card
                border.color: ReciterPalette.outline
                clip: true
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: playlist.rows
                        delegate: Column {
                            required property var modelData
                            required property int index
                            width: rows.width
                            Rectangle {
                                visible: index > 0
                                x: 12
                                width: parent.width - 46 - 12
                                height: 1
                                color: ReciterPalette.outline
                            }
                            PlaylistItemRow {
                                objectName: "playlistItem" + index
                                width: parent.width
                                entry: modelData
                                tapAction: () => playlist.playFrom(modelData.index)
                                removeAction: () => playlist.removeAt(modelData.index)
                            }
                        }
                    }
                }
            }
        }
    }

    GradientSliverAppBar {
        id: appBar
        anchors.top: parent.top
        // Gone: only the way back stays.
        title: playlist.found ? playlist.name : ""
        QirfaAdaptiveIconButton {
            objectName: "playlistRename"
            visible: playlist.found
            glyph: Icons.glyph("pen")
            iconSize: 14
            diameter: 38
            tooltip: "إعادة تسمية"
            color: ReciterPalette.text
            pressAction: function () { screen.renamePlaylist() }
        }
    }
}
