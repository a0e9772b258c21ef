import QtQuick
import Qirfa.Quran.Printed

// A concealed word's place: a rounded bar as wide as its box, centred vertically; its height
// and colour move over 260 ms.
Item {
    id: place
    property color color: "transparent"
    property real barHeight: 0

    Rectangle {
        width: place.width
        height: place.barHeight
        anchors.verticalCenter: parent.verticalCenter
        radius: PrintedViews.concealedRadius(height)
        color: place.color
        Behavior on height { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: 260; easing.type: Easing.OutCubic } }
    }
}
