import QtQuick
import Qirfa.Quran.Tray

// The text-size mark: a small and a large "أ" side by side on one baseline, right to left, in
// the interface family; never scaled with the system's text and hidden from accessibility.
Row {
    id: mark
    property color color: "black"
    layoutDirection: Qt.RightToLeft
    LayoutMirroring.enabled: false
    spacing: 3
    Accessible.ignored: true

    Repeater {
        model: [13, 20]
        Text {
            required property int modelData
            anchors.baseline: mark.bottom
            anchors.baselineOffset: -4
            text: "أ"
            textFormat: Text.PlainText
            font.family: "ThmanyahSans"
            font.weight: Font.ExtraBold
            font.pixelSize: modelData
            lineHeight: 1
            color: mark.color
            Accessible.ignored: true
        }
    }
    height: 24
}
