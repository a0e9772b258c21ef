import QtQuick
import Qirfa.Kit

// One shared element's flight between two pages: a snapshot of the source drawn from the
// source's rectangle to the target's over the route's duration on the fast-out-slow-in curve,
// both ends hidden while it flies; it removes itself at the end. SharedElements.holdAt stops
// it part of the way (test screens).
Item {
    id: flight
    property rect from
    property rect to
    property int duration: 300
    property Item source: null
    property Item target: null
    property real progress: 0
    property bool began: false
    readonly property real eased: easeFastOutSlowIn(progress)
    property var hidden: []

    x: from.x + (to.x - from.x) * eased
    y: from.y + (to.y - from.y) * eased
    width: from.width + (to.width - from.width) * eased
    height: from.height + (to.height - from.height) * eased
    visible: began
    objectName: "sharedElementFlight"

    // The cubic (0.4, 0, 0.2, 1) at time p: its x solved by bisection, then its y.
    function easeFastOutSlowIn(p) {
        if (p <= 0)
            return 0
        if (p >= 1)
            return 1
        const bez = (a, b, s) => 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s
        let lo = 0
        let hi = 1
        for (let i = 0; i < 30; ++i) {
            const mid = (lo + hi) / 2
            if (bez(0.4, 0.2, mid) < p)
                lo = mid
            else
                hi = mid
        }
        return bez(0, 1, (lo + hi) / 2)
    }

    function begin() {
        // The source is hidden by its snapshot (hideSource); the twin until the landing.
        if (target) {
            hidden.push({ item: target, opacity: target.opacity })
            target.opacity = 0
        }
        began = true
        if (SharedElements.holdAt >= 0) {
            progress = SharedElements.holdAt
            return
        }
        run.start()
    }
    function land() {
        for (const h of hidden) {
            if (h.item)
                h.item.opacity = h.opacity
        }
        hidden = []
        flight.destroy()
    }

    // Taken once, when first drawn: the source as it stood when the flight began.
    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: flight.began ? flight.source : null
        live: false
        hideSource: true
        smooth: true
    }
    NumberAnimation {
        id: run
        target: flight
        property: "progress"
        from: 0
        to: 1
        duration: flight.duration
        onFinished: flight.land()
    }
}
