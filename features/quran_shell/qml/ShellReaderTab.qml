import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Reader
import Qirfa.QuranShell

// The mushaf tab: the reader screen, told whether it is in view, how often it was
// re-entered and when saved pages changed; it reports its bars back.
MushafReaderScreen {
    id: root

    property QuranShellState shellState
    property real laneWidth: width
    readonly property string viewKey: "quran-reader-tab"

    objectName: viewKey
    inView: shellState !== null && shellState.readerInView
    routeCurrent: ShellNavigation.shellCurrent
    // The platform flag; the shell passes its own.
    isDesktop: KitRules.isDesktop()
    bottomInset: 0
    chromeRevealToken: shellState ? shellState.readerEntries : 0
    bookmarksRevision: shellState ? shellState.bookmarksRevision : 0
    contentLaneWidth: laneWidth
    onControlsVisibility: visible => { if (shellState) shellState.reportControlsVisibility(visible) }
    // The route's arguments ({"returnToReader": true} from the search pill) go to its screen.
    onRouteRequested: (route, args) => ShellNavigation.push(route, args || {})
}
