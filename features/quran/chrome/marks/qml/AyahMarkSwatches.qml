import QtQuick
import Qirfa.Quran.Chrome.Marks

// The six mark colours in a row, right to left, each padded by 0.14 of its size on both
// sides. `selected` is an index or -1; a tap calls `pickAction` with the index.
Row {
    id: row
    property int selected: -1
    property var pickAction: null
    property real size: 22
    readonly property alias swatches: repeater

    layoutDirection: Qt.RightToLeft
    Repeater {
        id: repeater
        model: AyahMarkSwatchSet.entries
        delegate: Item {
            required property var modelData
            width: row.size * (1 + 2 * AyahMarkSwatchSet.paddingFraction)
            height: row.size
            AyahMarkSwatch {
                anchors.centerIn: parent
                entry: modelData
                diameter: row.size
                selected: row.selected === modelData.index
                onTapped: if (typeof row.pickAction === "function") row.pickAction(modelData.index)
            }
        }
    }
}
