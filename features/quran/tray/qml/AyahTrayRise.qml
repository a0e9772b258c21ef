import QtQuick
import Qirfa.Quran.Tray

// Moves its content down by (1 − presence) × rise while the tray comes into view.
Item {
    id: riser
    property real presence: 1
    property real rise: 0
    default property alias content: inner.data
    readonly property real offset: AyahTrayRules.riseOffset(presence, rise)

    Item {
        id: inner
        y: riser.offset
        width: riser.width
        height: riser.height
    }
}
