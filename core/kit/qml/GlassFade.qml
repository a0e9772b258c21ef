import QtQuick
import Qirfa.Kit

// Shows and hides a glass layer with a fade; the layer counts as visible to the glass below
// it only when fully faded in (and its own layer is visible). The first build does not animate.
Item {
    id: fade
    property bool shown: true
    property int duration: 220
    default property alias content: hold.data

    property real progress: 0
    Component.onCompleted: progress = shown ? 1 : 0
    readonly property bool completed: progress === 1 && !animation.running
    readonly property alias running: animation.running
    implicitWidth: hold.childrenRect.width
    implicitHeight: hold.childrenRect.height

    onShownChanged: {
        animation.stop()
        animation.from = progress
        animation.to = shown ? 1 : 0
        animation.duration = duration * Math.abs(animation.to - progress)
        animation.start()
    }
    NumberAnimation {
        id: animation
        target: fade
        property: "progress"
    }

    // GlassHoldWhile: visible to the glass below only when this layer is and the fade is done.
    GlassStackVisibility {
        id: hold
        anchors.fill: parent
        layerVisible: fade.GlassStackVisibility.visible && fade.completed
        opacity: 1 - Math.pow(1 - fade.progress, 3)
    }
}
