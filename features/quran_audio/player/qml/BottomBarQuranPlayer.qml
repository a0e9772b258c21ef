import QtQuick
import Qirfa.QuranAudio
import "PlayerIcons.js" as Icons

// The reader's recitation player. With `band` (the phone reader, which gives the armed and
// expanded flags) the draggable band inside its presence; without, the desktop mini card
// (its not-set-up form when no engine is registered). Its queue button opens the play queue
// sheet.
Item {
    id: host
    property bool band: false
    property bool armed: false
    property bool expanded: false
    property int readerSurah: 0
    property string readerSurahName: ""
    property var stepHandler: undefined
    // The host's play action (the reader's play of its page's surah); none: the player's own.
    property var playHandler: undefined
    property Item trailing: null
    readonly property alias state: playerState

    signal setupRequested()
    signal settingsRequested()
    signal queueRequested()
    signal toastRequested(string text, string icon)
    // The glyph of a toast's icon name, for the host's AppToast.show.
    function toastGlyph(name) { return Icons.glyph(name) }

    implicitWidth: 320
    implicitHeight: band ? presence.implicitHeight : cardLoader.implicitHeight

    BottomBarPlayerState {
        id: playerState
        band: host.band
        armed: host.armed
        readerSurah: host.readerSurah
        readerSurahName: host.readerSurahName
        stepHandler: host.stepHandler
        playHandler: host.playHandler
        onArmedChanged: if (host.armed !== armed) host.armed = armed
        onExpandedChanged: if (host.expanded !== expanded) host.expanded = expanded
        onSetupRequested: host.setupRequested()
        onSettingsRequested: host.settingsRequested()
        onQueueRequested: {
            host.queueRequested()
            PlaylistSheets.showQuranQueueSheet(host)
        }
        onToastRequested: (text, icon) => host.toastRequested(text, icon)
    }
    onExpandedChanged: playerState.expanded = expanded

    PlayerBandPresence {
        id: presence
        objectName: "player-band"
        visible: host.band && drawn
        width: host.width
        present: host.band && playerState.shown
        ReaderPlayerBar {
            objectName: "bandBar"
            width: presence.width
            y: 8
            player: playerState
            trailing: host.trailing
        }
    }
    Loader {
        id: cardLoader
        active: !host.band
        width: host.width
        sourceComponent: ReaderMiniPlayerCard {
            width: cardLoader.width
            player: playerState
        }
    }
}
