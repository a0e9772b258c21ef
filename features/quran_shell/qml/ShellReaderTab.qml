import QtQuick
import Qirfa.QuranShell

// The mushaf tab: the reader screen, told whether it is in view, how often it was
// re-entered and when saved pages changed; it reports its bars back.
ShellTabPlaceholder {
    id: root

    property QuranShellState shellState
    property real laneWidth: width

    viewKey: "quran-reader-tab"
    title: shellState ? shellState.labels[0] : ""
}
