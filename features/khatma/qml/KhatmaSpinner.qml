import QtQuick
import Qirfa.Khatma

// A small turning arc.
KhatmaProgressRing {
    id: spinner
    property bool running: visible
    width: 24
    height: 24
    strokeWidth: 2
    progress: 0.3
    trackColor: "transparent"
    RotationAnimator on rotation {
        running: spinner.running
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
