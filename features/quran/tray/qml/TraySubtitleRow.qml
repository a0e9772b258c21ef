import QtQuick
import Qirfa.Quran.Tray

// The line under the first card's head: the ayah's number line in the Hafs count, when the
// study content gives one.
Item {
    id: row
    required property TrayCardKit kit
    property string hafsLine: ""
    visible: hafsLine.length > 0
    implicitHeight: visible ? line.implicitHeight + 8 : 0
    Text {
        id: line
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 6; leftMargin: 12; rightMargin: 16 }
        horizontalAlignment: Text.AlignRight
        text: row.hafsLine
        textFormat: Text.PlainText
        font.family: "ThmanyahSans"
        font.pixelSize: Math.round(11.5)
        font.weight: Font.Medium
        lineHeight: 1.4
        color: row.kit.secondaryText
    }
}
