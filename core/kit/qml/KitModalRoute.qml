import QtQuick
import QtQuick.Controls
import Qirfa.Kit

// A modal route over the whole window: a barrier (`barrierColor`, black at 0.54 unless given,
// fading in with the route; `barrierLabel` names it to assistive technology)
// and the route's content. A tap on the barrier or Escape dismisses it (its result is then
// undefined); `finish(value)` closes it with a value. `resolveFn` receives the result once
// the route has closed, and the route then destroys itself. Only the topmost route takes
// Escape and the back operation (KitWindow keeps the order).
Popup {
    id: route
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: false
    focus: true
    padding: 0
    background: null
    closePolicy: Popup.NoAutoClose

    property real progress: 0
    property bool barrierDismissible: true
    // Off: Escape and the back operation leave the route up (a sheet that must be answered).
    property bool escapeDismisses: true
    property color barrierColor: Qt.rgba(0, 0, 0, 0.54)
    property string barrierLabel: ""
    property int enterDuration: 500
    property int exitDuration: 500
    property var enterCurve: [0.35, 0.91, 0.33, 0.97, 1, 1]
    property var exitCurve: [0.67, 0.03, 0.65, 0.09, 1, 1]
    property var result: undefined
    property var resolveFn: null
    property bool closing: false
    default property alias content: body.data
    readonly property alias body: body

    enter: Transition {
        NumberAnimation {
            property: "progress"
            from: 0
            to: 1
            duration: route.enterDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: route.enterCurve
        }
    }
    // Run in reverse over the mirrored curve.
    exit: Transition {
        NumberAnimation {
            property: "progress"
            to: 0
            duration: route.exitDuration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [1 - route.exitCurve[2], 1 - route.exitCurve[3], 1 - route.exitCurve[0], 1 - route.exitCurve[1], 1, 1]
        }
    }

    function finish(value) {
        if (closing)
            return
        closing = true
        result = value
        KitWindow.removeRoute(route)
        close()
    }
    function dismiss() {
        finish(undefined)
    }

    onAboutToShow: KitWindow.pushRoute(route)
    onClosed: {
        closing = true
        KitWindow.removeRoute(route)
        const resolve = resolveFn
        resolveFn = null
        if (resolve)
            resolve(result)
        route.destroy()
    }

    contentItem: FocusScope {
        id: scope
        readonly property var kitRoute: route
        focus: true
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        Keys.onEscapePressed: (event) => {
            event.accepted = true
            if (KitWindow.isTopRoute(route) && route.escapeDismisses)
                route.dismiss()
        }

        Rectangle {
            anchors.fill: parent
            color: route.barrierColor
            opacity: route.progress
            Accessible.role: Accessible.Button
            Accessible.name: route.barrierLabel
            Accessible.ignored: route.barrierLabel === ""
            Accessible.onPressAction: if (route.barrierDismissible) route.dismiss()
            MouseArea {
                anchors.fill: parent
                onClicked: if (route.barrierDismissible) route.dismiss()
            }
        }
        Item {
            id: body
            anchors.fill: parent
        }
    }
}
