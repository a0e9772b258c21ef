import QtQuick
import Qirfa.Quran.Tray

// Wraps the tray: `shown` runs the show (360 ms) and the removal. While it is removed the
// content's own entrance sees `heldValue` 1, and the switch fades a floating tray or slides a
// docked one down by `trayHeight` with the fling's momentum; pointers are ignored meanwhile.
Item {
    id: root
    property bool shown: false
    property real trayHeight: height
    property real value: 0
    readonly property alias sheetSwitch: model
    readonly property real heldValue: model.heldValue
    default property alias content: holder.data

    visible: value > 0
    AyahTraySheetSwitch {
        id: model
        value: root.value
        screenHeight: root.height
    }
    NumberAnimation { id: showing; target: root; property: "value"; to: 1; duration: 360; easing.type: Easing.OutCubic }
    NumberAnimation { id: hiding; target: root; property: "value"; to: 0; duration: 360 }
    // Shown or removed at once, without the show or the removal (a kept tray's rest and return).
    property bool standing: false
    function standAt(shownNow) {
        showing.stop()
        hiding.stop()
        model.reversing = false
        standing = true
        shown = shownNow
        standing = false
        value = shownNow ? 1 : 0
    }
    onShownChanged: {
        if (standing)
            return
        if (shown) {
            hiding.stop()
            model.reversing = false
            showing.start()
        } else {
            showing.stop()
            model.reversing = true
            hiding.start()
        }
    }
    Component.onCompleted: if (shown) { value = 1 }

    Item {
        id: holder
        anchors.fill: parent
        opacity: model.opacity
        enabled: model.acceptsPointers
        transform: Translate { y: model.translation * root.trayHeight }
    }
}
