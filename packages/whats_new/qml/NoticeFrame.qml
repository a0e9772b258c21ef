import QtQuick
import Qt5Compat.GraphicalEffects
import Qirfa.WhatsNew

// The frame every notice sheet is drawn in, right to left: the drifting glow clipped to the
// sheet's corners, the scrolling rows (their last `fadeExtent` pixels fading out) above the
// buttons pinned at the bottom, and the grabber at the top edge. The rows rise in through
// `entrance` (ms into the entrance); with animations off they stand in place and the glow
// stands still.
Item {
    id: frame
    property WhatsNewTheme theme: null
    property real fadeExtent: 32
    property bool showGrabber: true
    property real bottomInset: 0
    default property alias rows: rowsColumn.data
    property alias buttons: buttonColumn.data
    readonly property alias flickable: scroll
    readonly property alias glow: glow
    property real entrance: 0
    property bool reduced: false
    property bool started: false

    // Laid out right to left by hand, whatever the window mirrors.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    // Runs the rows' entrance again from its start (a switched view).
    function replay() {
        scroll.contentY = 0
        if (reduced) {
            entrance = entranceAnimation.to
            return
        }
        entranceAnimation.restart()
    }

    function start() {
        reduced = theme ? theme.motionReduced() : false
        if (reduced) {
            driftIn.stop()
            driftLoop.stop()
            entranceAnimation.stop()
            entrance = entranceAnimation.to
        } else {
            if (!driftIn.running && !driftLoop.running)
                driftIn.start()
            if (!started)
                entranceAnimation.start()
        }
        started = true
    }
    Component.onCompleted: start()

    NumberAnimation {
        id: entranceAnimation
        target: frame
        property: "entrance"
        from: 0
        to: 980
        duration: 980
    }
    // The glow's cycle starts at 0.2 and then repeats from 0 to 1.
    NumberAnimation {
        id: driftIn
        target: glow
        property: "drift"
        from: 0.2
        to: 1
        duration: 18000 * 0.8
        onFinished: driftLoop.start()
    }
    NumberAnimation {
        id: driftLoop
        target: glow
        property: "drift"
        from: 0
        to: 1
        duration: 18000
        loops: Animation.Infinite
    }

    NoticeGlow {
        id: glow
        objectName: "noticeGlow"
        anchors.fill: parent
        cornerRadius: frame.theme ? frame.theme.radius : 0
        baseColor: frame.theme ? frame.theme.glowBase : "transparent"
        blobColor: frame.theme ? frame.theme.glowBlob : "transparent"
    }

    Flickable {
        id: scroll
        objectName: "noticeRows"
        anchors.top: parent.top
        anchors.topMargin: 26
        anchors.bottom: buttonColumn.top
        anchors.bottomMargin: 12
        width: parent.width
        contentWidth: width
        contentHeight: rowsColumn.implicitHeight + 8
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // The fade needs a shader: the software renderer (tests, machines without a GPU)
        // shows the rows unfaded.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                id: fadeMask
                width: scroll.width
                height: scroll.height
                readonly property real fadeStart: scroll.height > frame.fadeExtent
                    ? 1 - frame.fadeExtent / scroll.height : 0
                gradient: Gradient {
                    GradientStop { position: 0; color: "black" }
                    GradientStop { position: fadeMask.fadeStart; color: "black" }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
        }

        Column {
            id: rowsColumn
            x: 24
            width: scroll.width - 48
            spacing: 14
        }
    }

    Column {
        id: buttonColumn
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20 + frame.bottomInset
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 48
        spacing: 10
    }

    Rectangle {
        id: grabber
        objectName: "noticeGrabber"
        visible: frame.showGrabber
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 5
        radius: 2.5
        color: frame.theme ? frame.theme.grabber : "transparent"
    }
}
