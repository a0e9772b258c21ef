import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Quran.Chrome.Marks

// Wraps a button so that hovering it or a long press pops the colour strip up beside it:
// below when the button's top is near the top of the screen, else above, 8 away. The strip
// hides 280 ms after the pointer leaves both, at once on a tap outside, and after a pick.
// AyahMarkSwatchHoverState decides; the strip lives in a popup on the window's overlay.
Item {
    id: hover
    property int selected: -1
    property var pickAction: null
    default property alias child: slot.data
    readonly property AyahMarkSwatchHoverState state: AyahMarkSwatchHoverState {
        onPicked: (index) => { if (typeof hover.pickAction === "function") hover.pickAction(index) }
    }
    readonly property alias strip: strip
    readonly property alias popup: popup

    implicitWidth: slot.childrenRect.width
    implicitHeight: slot.childrenRect.height
    Accessible.description: "اختر اللون"

    // The button's top on screen, or null before it is laid out.
    function buttonTop() {
        if (!hover.visible || hover.width <= 0 || !hover.Window.window)
            return null
        return hover.mapToItem(null, 0, 0).y
    }
    function show() { hover.state.show(buttonTop()) }

    Item {
        id: slot
        anchors.fill: parent
    }
    // Above the button, watching without taking: the button keeps its own taps.
    Item {
        anchors.fill: parent
        HoverHandler {
            onHoveredChanged: hovered ? hover.show() : hover.state.hideSoon()
        }
        TapHandler {
            gesturePolicy: TapHandler.DragThreshold
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onLongPressed: hover.show()
        }
    }

    Connections {
        target: hover.state
        function onShownChanged() {
            if (hover.state.shown) popup.open()
            else popup.close()
        }
    }
    Popup {
        id: popup
        objectName: "swatchPopup"
        parent: hover
        padding: 0
        modal: false
        focus: false
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        background: null
        x: (hover.width - strip.implicitWidth) / 2
        y: hover.state.below ? hover.height + 8 : -8 - strip.implicitHeight
        onClosed: hover.state.hide()
        contentItem: SwatchStrip {
            id: strip
            selected: hover.selected
            pickAction: (index) => hover.state.pick(index)
            HoverHandler {
                onHoveredChanged: hovered ? hover.show() : hover.state.hideSoon()
            }
        }
    }
}
