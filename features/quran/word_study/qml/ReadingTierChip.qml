import QtQuick

// The reading's tier as a small chip: strong for farsh, quiet colour for khilaf; nothing
// for a reading without a tier.
Item {
    id: tier
    property string text
    property color colour
    property bool strong: false
    implicitWidth: text === "" ? 0 : label.implicitWidth + 16
    implicitHeight: text === "" ? 0 : label.implicitHeight + 5
    visible: text !== ""
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.alpha(tier.colour, tier.strong ? 0.16 : 0.08)
        border.width: 0.7
        border.color: Qt.alpha(tier.colour, tier.strong ? 0.5 : 0.25)
    }
    Text {
        id: label
        x: 8
        y: 2
        text: tier.text
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: tier.strong ? Font.ExtraBold : Font.DemiBold
        color: tier.colour
    }
}
