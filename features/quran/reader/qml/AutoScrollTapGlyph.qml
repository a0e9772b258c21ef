import QtQuick
import Qirfa.Kit

// The flash after a double tap on the page: a dark disc with the play sign when the
// auto-scroll now runs, the pause sign when it stopped. It fades in over 90 ms and out over
// 260 ms and takes no pointers.
Item {
    id: glyph

    property bool running: false
    property bool dark: false
    // Flashing: fully shown, else faded out.
    property bool shown: false

    width: 76
    height: 76
    enabled: false
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        NumberAnimation { duration: glyph.shown ? 90 : 260; easing.type: Easing.OutQuad }
    }

    Rectangle {
        objectName: "glyphDisc"
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, glyph.dark ? 0.52 : 0.44)
    }
    FaIcon {
        objectName: "glyphIcon"
        anchors.centerIn: parent
        glyph: glyph.running ? 0xF04B : 0xF04C
        size: 28
        color: Qt.rgba(1, 1, 1, 0.95)
    }
}
