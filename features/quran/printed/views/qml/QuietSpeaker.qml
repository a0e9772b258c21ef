import QtQuick
import Qirfa.Kit
import Qirfa.Quran.Printed

// The strip's small speaker: a 30-pixel ring that presses to 0.9 and springs back; a tap
// gives a light haptic and listens to the word alone.
Item {
    id: speaker
    property color color: "black"
    property real size: 30
    signal tapped()

    width: size
    height: size
    Accessible.role: Accessible.Button
    Accessible.name: "استمع إلى الكلمة وحدها"
    Accessible.onPressAction: speaker.activate()

    function activate() {
        PrintedViews.lightImpact()
        speaker.tapped()
    }

    Rectangle {
        id: ring
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1.5
        border.color: Qt.rgba(speaker.color.r, speaker.color.g, speaker.color.b, 0.18)
        scale: tap.pressed ? 0.9 : 1
        Behavior on scale {
            NumberAnimation {
                duration: tap.pressed ? 80 : 240
                easing.type: tap.pressed ? Easing.OutCubic : Easing.OutBack
            }
        }
        FaIcon {
            anchors.centerIn: parent
            glyph: 0xF028
            size: 10.8
            color: speaker.color
        }
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: speaker.activate()
    }
}
