import QtQuick
import Qt5Compat.GraphicalEffects

// An image covering a rounded frame, decoded at the frame's width times the device pixel ratio
// (never at its stored size). One that is not ready at once fades in over 200 ms when its
// first frame arrives.
Image {
    id: image

    property real cornerRadius: 0
    property bool fadeIn: true

    readonly property bool ready: status === Image.Ready
    property bool readyAtOnce: false

    visible: ready
    fillMode: Image.PreserveAspectCrop
    asynchronous: true
    smooth: true
    sourceSize.width: Math.round(width * Screen.devicePixelRatio)
    opacity: !fadeIn || readyAtOnce ? 1 : (ready ? 1 : 0)
    Behavior on opacity { enabled: image.fadeIn && !image.readyAtOnce; NumberAnimation { duration: 200 } }
    Component.onCompleted: readyAtOnce = status === Image.Ready
    onSourceChanged: readyAtOnce = status === Image.Ready

    // The rounding is a shader effect, which the software renderer lacks: there the image
    // keeps its square corners rather than vanish.
    layer.enabled: visible && cornerRadius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
    layer.smooth: true
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: image.width
            height: image.height
            radius: image.cornerRadius
        }
    }
}
