import QtQuick
import QtQuick.Shapes

// A small turning ring, while something runs.
Item {
    id: ring
    property color colour: "black"
    property real side: 18
    width: side
    height: side
    Shape {
        anchors.fill: parent
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: ring.visible
        }
        ShapePath {
            strokeColor: ring.colour
            strokeWidth: 2.5
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.side / 2
                centerY: ring.side / 2
                radiusX: ring.side / 2 - 2
                radiusY: ring.side / 2 - 2
                startAngle: -90
                sweepAngle: 270
            }
        }
    }
}
