import QtQuick
import Qirfa.Quran.Chrome

// A row lined up with the shell's tab bar: its child gets the insets of the tab bar's frame
// on portrait phone windows, else the symmetric `side` inset (TabBarAlignedState decides,
// one pass after a frame).
Item {
    id: aligned
    property real side: 16
    default property alias content: holder.data
    readonly property alias state: alignState
    readonly property Item contentItem: holder

    implicitWidth: holder.childrenRect.width + alignState.insetLeft + alignState.insetRight
    implicitHeight: holder.childrenRect.height + alignState.insetTop + alignState.insetBottom

    TabBarAlignedState {
        id: alignState
        item: aligned
        side: aligned.side
    }
    Item {
        id: holder
        x: alignState.insetLeft
        y: alignState.insetTop
        width: Math.max(0, aligned.width - alignState.insetLeft - alignState.insetRight)
        height: Math.max(0, aligned.height - alignState.insetTop - alignState.insetBottom)
        onChildrenRectChanged: alignState.queue()
    }
}
