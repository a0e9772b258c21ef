import QtQuick

// A pressable area: pressed (only with an action) it shrinks to 0.95 over 80 ms, released it
// springs back over 220 ms; a tap gives the selection click and runs the action.
Item {
    id: pressable
    property var action: null
    property var cardState: null
    property bool pressed: false
    readonly property bool enabled_: action !== null && action !== undefined

    Accessible.role: Accessible.Button
    Accessible.onPressAction: tap()

    function tap() {
        if (!enabled_)
            return
        if (cardState)
            cardState.selectionClick()
        action()
    }

    transform: Scale {
        origin.x: pressable.width / 2
        origin.y: pressable.height / 2
        xScale: pressable.pressed ? 0.95 : 1
        yScale: xScale
        Behavior on xScale {
            NumberAnimation {
                duration: pressable.pressed ? 80 : 220
                easing.type: pressable.pressed ? Easing.OutQuad : Easing.OutBack
            }
        }
    }

    TapHandler {
        onPressedChanged: pressable.pressed = pressed && pressable.enabled_
        onTapped: pressable.tap()
    }
}
