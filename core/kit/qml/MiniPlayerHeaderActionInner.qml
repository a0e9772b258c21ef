import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The face of a mini-player header action: an accent circle with the glyph, or a spinner
// while busy.
Rectangle {
    id: face
    property int glyph: 0
    property color glyphColor: AppColors.accent
    property bool faceEnabled: true
    property bool busy: false

    width: 38
    height: 38
    radius: 19
    color: KitRules.opacity(AppColors.accent, faceEnabled ? 0.18 : 0.08)
    Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }

    FaIcon {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -1
        visible: !face.busy
        glyph: face.glyph
        size: 14
        color: face.faceEnabled ? face.glyphColor : KitRules.opacity(face.glyphColor, 0.38)
    }
    Canvas {
        id: spinner
        anchors.centerIn: parent
        width: 21
        height: 21
        visible: face.busy
        property color stroke: AppColors.accent
        onStrokeChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineWidth = 2.2
            ctx.lineCap = "round"
            ctx.strokeStyle = stroke
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, width / 2 - 1.1, 0, Math.PI * 1.5)
            ctx.stroke()
        }
        RotationAnimator on rotation {
            running: face.busy && face.visible
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
