import QtQuick
import Qirfa.Theme
import Qirfa.Guide

// The hint of the step's gesture: one finger (with a mouse pointer for mouse gestures), or
// two for the spreading phase of a pinch. Ignores pointers.
Item {
    id: hint
    required property GuideOverlay overlay
    anchors.fill: parent
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    GuideFinger {
        point: hint.overlay.posePoint
        mouse: hint.overlay.mouse && !hint.overlay.hasSecond
        ripples: true
        visibleAmount: hint.overlay.poseVisible
        press: hint.overlay.posePress
        wave: hint.overlay.poseWave
        wave2: hint.overlay.poseWave2
        ring: hint.overlay.poseRing
    }
    GuideFinger {
        visible: hint.overlay.hasSecond
        point: hint.overlay.poseSecond
        mouse: false
        ripples: false
        visibleAmount: hint.overlay.poseVisible
        press: hint.overlay.posePress
        wave: -1
        wave2: -1
        ring: hint.overlay.poseRing
    }
}
