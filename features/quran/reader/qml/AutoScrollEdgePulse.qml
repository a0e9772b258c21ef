import QtQuick

// The bar at the middle of the screen's end edge while the auto-scroll runs or its glyph
// flashes: wider, taller and brighter while flashing. Its width, height and colour follow
// over 220 ms; it takes no pointers. Placed by its parent at the end edge's centre.
Item {
    id: pulse

    property bool running: false
    property bool flash: false
    property color colour: "black"
    // The screen's height the bar's length is a share of.
    property real screenHeight: 0

    readonly property real strength: flash ? 0.95 : running ? 0.45 : 0
    property color middle: Qt.rgba(colour.r, colour.g, colour.b, strength)

    enabled: false
    visible: running || flash
    width: flash ? 6 : 2
    height: screenHeight * (flash ? 0.42 : 0.26)
    Behavior on width { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on middle { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }

    // The two corners towards the page are rounded; the edge side stays square.
    Rectangle {
        objectName: "pulseBar"
        anchors.fill: parent
        radius: 3
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(pulse.colour.r, pulse.colour.g, pulse.colour.b, 0) }
            GradientStop { position: 0.5; color: pulse.middle }
            GradientStop { position: 1; color: Qt.rgba(pulse.colour.r, pulse.colour.g, pulse.colour.b, 0) }
        }
    }
    Rectangle {
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        width: Math.min(3, parent.width / 2)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(pulse.colour.r, pulse.colour.g, pulse.colour.b, 0) }
            GradientStop { position: 0.5; color: pulse.middle }
            GradientStop { position: 1; color: Qt.rgba(pulse.colour.r, pulse.colour.g, pulse.colour.b, 0) }
        }
    }
}
