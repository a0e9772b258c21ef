import QtQuick
import Qirfa.Theme

// A fully rounded bar: the accent over the accent at 14 %, filled from the start edge to the
// value (clamped to 0..1) and moving to a new one over 260 ms; indeterminate, a running bar.
Item {
    id: bar
    property real value: 0
    property real barHeight: 4
    property bool indeterminate: false

    implicitWidth: 120
    implicitHeight: barHeight
    height: barHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.name: Math.round(Math.max(0, Math.min(1, value)) * 100) + "%"

    Rectangle {
        id: track
        anchors.fill: parent
        radius: height / 2
        color: Qt.alpha(AppColors.accent, 0.14)
        clip: true
        Rectangle {
            visible: !bar.indeterminate
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            // The start edge: mirroring turns it to the right in right-to-left layouts.
            anchors.left: parent.left
            radius: height / 2
            width: track.width * Math.max(0, Math.min(1, bar.value))
            color: AppColors.accent
            Behavior on width { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
        }
        Rectangle {
            id: runner
            visible: bar.indeterminate
            height: parent.height
            width: track.width * 0.3
            radius: height / 2
            color: AppColors.accent
            NumberAnimation on x {
                running: bar.indeterminate && bar.visible
                loops: Animation.Infinite
                from: bar.LayoutMirroring.enabled ? track.width : -runner.width
                to: bar.LayoutMirroring.enabled ? -runner.width : track.width
                duration: 1200
            }
        }
    }
}
