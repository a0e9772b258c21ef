import QtQuick
import Qirfa.Quran.Tray

// The line under the first card's head: the ayah's number line in the Hafs count, when the
// study content gives one, and the hidden-lines chip at its end. Under a word strip (whose
// heading already names the ayah) only the chip.
Item {
    id: row
    required property TrayCardKit kit
    property string hafsLine: ""
    property bool chipOnly: false
    readonly property bool lineShown: !chipOnly && hafsLine.length > 0
    visible: lineShown || hiddenChip.shown
    implicitHeight: visible ? Math.max(row.lineShown ? line.implicitHeight : 0, hiddenChip.implicitHeight) + 8 : 0
    TrayHiddenLinesChip {
        id: hiddenChip
        kit: row.kit
        anchors { left: parent.left; top: parent.top; topMargin: 6; leftMargin: 12 }
    }
    Text {
        id: line
        objectName: "trayHafsLine"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 6; leftMargin: 12; rightMargin: 16 }
        horizontalAlignment: Text.AlignRight
        visible: row.lineShown
        text: row.hafsLine
        textFormat: Text.PlainText
        font.family: "ThmanyahSans"
        font.pixelSize: Math.round(11.5)
        font.weight: Font.Medium
        lineHeight: 1.4
        color: row.kit.secondaryText
    }
}
