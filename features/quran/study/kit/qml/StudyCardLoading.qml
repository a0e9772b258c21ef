import QtQuick
import QtQuick.Shapes
import Qirfa.Theme

// A study card while its sections load: a small turning ring (22 × 22, stroke 2) in the
// accent colour, centred in the body it is given.
Item {
    id: loading
    objectName: "studyCardLoading"
    implicitWidth: 22
    implicitHeight: 64
    Accessible.role: Accessible.Animation
    Accessible.name: "جارٍ التحميل"

    Shape {
        id: ring
        anchors.centerIn: parent
        width: 22
        height: 22
        antialiasing: true
        RotationAnimator on rotation {
            running: loading.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
        ShapePath {
            strokeWidth: 2
            strokeColor: AppColors.accent
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 11
                centerY: 11
                radiusX: 10
                radiusY: 10
                startAngle: -90
                sweepAngle: 270
            }
        }
    }
}
