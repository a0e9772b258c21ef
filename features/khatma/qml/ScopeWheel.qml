import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Khatma

// One wheel of the scope picker: items 34 high, each label centred on one line and elided; it
// starts at `start`, reports the item the user settles on through `chosen`, and jumps without
// animation (after the frame) when the picker asks its key to show another item.
Tumbler {
    id: wheel
    property ScopePickerState picker: null
    property string key
    property int itemCount: 0
    property int start: 0
    property var labelAt: function(n) { return String(n) }
    property var chosen: null

    objectName: "wheel-" + key
    model: itemCount
    visibleItemCount: 5
    implicitHeight: 34 * visibleItemCount
    wrap: false
    Accessible.name: itemCount > 0 ? labelAt(currentIndex + 1) : ""

    // The band of the chosen item.
    background: Rectangle {
        y: (wheel.height - 34) / 2
        width: wheel.width
        height: 34
        radius: 10
        color: AppColors.chrome.inkWash(0.06)
    }

    delegate: Text {
        required property int index
        width: wheel.width
        height: 34
        text: wheel.labelAt(index + 1)
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 15
        font.weight: index === wheel.currentIndex ? Font.Bold : Font.Normal
        color: AppColors.textPrimary
        opacity: 1.0 - Math.min(0.7, Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2))
        MouseArea {
            anchors.fill: parent
            onClicked: wheel.choose(index)
        }
    }

    // The user's choice of an item: shown, then reported.
    function choose(item) {
        if (item < 0 || item >= itemCount)
            return
        if (item !== currentIndex)
            currentIndex = item
        if (typeof chosen === "function")
            chosen(item)
    }
    // The picker's own move: shown only.
    function jumpTo(item) {
        if (item < 0 || item >= itemCount || item === currentIndex)
            return
        positionViewAtIndex(item, Tumbler.Center)
        currentIndex = item
    }
    // The wheel's items are made after it completes: it goes to its start once they are.
    function showStart() {
        const item = Math.max(0, Math.min(start, itemCount - 1))
        positionViewAtIndex(item, Tumbler.Center)
        currentIndex = item
    }
    Component.onCompleted: Qt.callLater(showStart)
    // A drag or flick reports where it settles.
    onMovingChanged: {
        if (!moving && itemCount > 0 && typeof chosen === "function")
            chosen(currentIndex)
    }
    // Keys and the mouse wheel step one item.
    focusPolicy: Qt.StrongFocus
    Keys.onUpPressed: choose(Math.max(0, currentIndex - 1))
    Keys.onDownPressed: choose(Math.min(itemCount - 1, currentIndex + 1))
    WheelHandler {
        onWheel: (event) => wheel.choose(Math.max(0, Math.min(wheel.itemCount - 1,
                                                              wheel.currentIndex + (event.angleDelta.y < 0 ? 1 : -1))))
    }

    Connections {
        target: wheel.picker
        function onWheelMoveRequested(key, item) {
            if (key === wheel.key)
                Qt.callLater(wheel.jumpTo, item)
        }
    }
}
