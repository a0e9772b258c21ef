import QtQuick
import Qirfa.Quran.Tray

// One dot per card in a centred row that takes no touches: the shown card's dot 14 long in
// the accent, the others 4 long in the chrome's ink wash; size and colour ease over 200 ms.
Row {
    id: dots
    required property TrayCardKit kit
    property int count: 0
    property int current: 0
    layoutDirection: Qt.RightToLeft
    LayoutMirroring.enabled: false
    enabled: false

    Repeater {
        model: dots.count
        Rectangle {
            required property int index
            readonly property bool shown: index === dots.current
            y: 0
            width: (shown ? 14 : 4) + 4
            height: 4
            color: "transparent"
            Rectangle {
                anchors.centerIn: parent
                width: parent.width - 4
                height: 4
                radius: 2
                color: parent.shown ? dots.kit.accent
                    : Qt.rgba(dots.kit.text.r, dots.kit.text.g, dots.kit.text.b, dots.kit.dark ? 0.25 : 0.18)
                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
            }
            Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        }
    }
}
