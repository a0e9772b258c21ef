import QtQuick
import Qirfa.Theme
import Qirfa.QuranAudio

// The floating transport of the listening screens and the shell: the play queue's current
// item in the player band, floating on glass, at most 560 wide, centred 10 above the bottom
// (the side margin left and right), growing in and shrinking away in its presence. Its corners
// are the play queue sheet and the queue's repeat mode. `scrollSource` is the host's own list:
// a scroll that starts there folds an open band (a list nested inside it never does). The
// rules are ReciterTransportBarState's.
Item {
    id: bar

    property QtObject service: null
    // No bottom safe area of its own: its host keeps clear of it.
    property bool floating: true
    // The owner of the shared expanded flag (its playerExpanded), else the bar's own.
    property QtObject expandedOwner: null
    property real sideInset: 12
    property bool live: true
    property Flickable scrollSource: null
    readonly property alias state: transport

    objectName: "reciter-transport-bar"
    implicitHeight: presence.implicitHeight + (presence.present || presence.drawn ? 10 : 0)

    ReciterTransportBarState {
        id: transport
        service: bar.service
        live: bar.live
        expandedOwner: bar.expandedOwner
        onQueueRequested: PlaylistSheets.showQuranQueueSheet(bar)
    }
    Connections {
        target: bar.scrollSource
        function onMovementStarted() { transport.scrollStarted(0) }
    }

    PlayerBandPresence {
        id: presence
        objectName: "reciter-transport-card"
        visible: drawn
        width: Math.min(560, bar.width - 2 * bar.sideInset)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        present: transport.shown
        ReaderPlayerBar {
            objectName: "reciter-transport-band"
            width: presence.width
            player: transport
            glass: true
            showQueue: false
            showRepeat: false
            leadingAction: transport.leadingAction
            trailingAction: transport.trailingAction
            onLeadingTapped: transport.openQueue()
            onTrailingTapped: transport.cycleRepeat()
        }
    }
}
