import QtQuick

// The ticker's pointer handling on the capsule and on the open panel: a press opens, a
// horizontal move of more than 4 px starts a drag whose moves and release go to the model,
// and a press released without a drag is a tap (on the ruler: `tapped(x)`).
MouseArea {
    id: area
    property var model: null
    signal tapped(real x, real y)

    property real lastX: 0
    property real pressX: 0
    property bool dragStarted: false
    preventStealing: dragStarted

    onPressed: mouse => {
        pressX = mouse.x
        lastX = mouse.x
        dragStarted = false
        model.pointerDown()
    }
    onPositionChanged: mouse => {
        if (!dragStarted) {
            if (Math.abs(mouse.x - pressX) <= 4)
                return
            dragStarted = true
            model.dragStart()
            lastX = pressX
        }
        // The ruler moves with the finger: a drag to the right raises the page.
        model.dragUpdate(mouse.x - lastX)
        lastX = mouse.x
    }
    onReleased: mouse => {
        model.pointerUp()
        if (dragStarted) {
            dragStarted = false
            model.dragEndTracked()
        } else {
            area.tapped(mouse.x, mouse.y)
        }
    }
    onCanceled: {
        model.pointerUp()
        if (dragStarted) {
            dragStarted = false
            model.dragCancel()
        }
    }
}
