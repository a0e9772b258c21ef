import QtQuick
import Qirfa.WhatsNew

// One row of a notice sheet rising into place with the frame's entrance: its opacity follows
// its own interval of the entrance and it slides up from 0.12 of its height.
Item {
    id: rise
    property Item frame: null
    property int index: 0
    default property alias content: holder.data
    readonly property real progress: frame && frame.theme
        ? frame.theme.riseProgress(index, frame.entrance, frame.reduced) : 1
    width: parent ? parent.width : 0
    implicitHeight: holder.childrenRect.height
    height: implicitHeight
    opacity: progress
    Item {
        id: holder
        width: rise.width
        height: childrenRect.height
        transform: Translate {
            y: rise.frame && rise.frame.theme
                ? rise.frame.theme.riseOffset(rise.index, rise.frame.entrance, rise.frame.reduced) * rise.height : 0
        }
    }
}
