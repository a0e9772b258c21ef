import QtQuick
import Qirfa.Quran.Chrome
import Qirfa.QuranShell
import Qirfa.QuranAudio

// The phone layout's mini player: the transport bar in its tab-bar aligned lane, across the
// full width with its bottom `lift` above the window's bottom while shown and 96 below it
// while not; it comes and goes at once as the mushaf tab is left or entered, takes no
// pointers while not visible and stops following playback while out of view. Nothing
// without a registered audio service.
Item {
    id: root

    property real lift: 0
    property bool shown: false
    property bool onMushafTab: false
    // The owner of the shared expanded flag (the shell state).
    property QtObject expandedOwner: null
    readonly property alias state: transport
    readonly property Item lane: laneLoader.item

    objectName: "shell-floating-transport"
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    ShellFloatingTransportState {
        id: transport
        visible: root.shown
        onMushafTab: root.onMushafTab
        lift: root.lift
        expandedOwner: root.expandedOwner
        // The lane is built once and again only for another expanded flag.
        onLaneGenerationChanged: {
            laneLoader.active = false
            laneLoader.active = true
        }
    }

    Loader {
        id: laneLoader
        objectName: "shell-floating-lane"
        width: root.width
        height: item ? item.implicitHeight : 0
        y: root.height - transport.bottom - height
        active: true
        visible: transport.service !== null && transport.inLayout
        enabled: transport.acceptsPointers
        sourceComponent: transport.service !== null ? laneComponent : null
    }

    Component {
        id: laneComponent
        TabBarAlignedLane {
            side: 12
            ReciterTransportBar {
                width: parent ? parent.width : 0
                service: transport.service
                floating: true
                expandedOwner: root.expandedOwner
                sideInset: 0
                live: transport.live
            }
        }
    }
}
