import QtQuick
import QtQuick.Shapes
import Qirfa.Theme

// The 20-wide ring of a surah being fetched: the accent over an accent track at 16 %, the arc
// the progress; indeterminate while the size is not known (a turning quarter).
Item {
    id: ring
    property real value: 0
    property bool indeterminate: false
    readonly property real stroke: 2.2

    implicitWidth: 20
    implicitHeight: 20
    width: 20
    height: 20

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Qt.alpha(AppColors.accent, 0.16)
            strokeWidth: ring.stroke
            fillColor: "transparent"
            PathAngleArc {
                centerX: 10; centerY: 10
                radiusX: 10 - ring.stroke / 2; radiusY: 10 - ring.stroke / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }
    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: AppColors.accent
            strokeWidth: ring.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 10; centerY: 10
                radiusX: 10 - ring.stroke / 2; radiusY: 10 - ring.stroke / 2
                startAngle: -90
                sweepAngle: ring.indeterminate ? 90 : 360 * Math.max(0, Math.min(1, ring.value))
            }
        }
        RotationAnimation on rotation {
            running: ring.indeterminate && ring.visible
            loops: Animation.Infinite
            from: 0; to: 360
            duration: 1000
        }
    }
}
