import QtQuick
import Qirfa.Quran.Shared

// A run of the tray's tool rows as one rounded panel of cells: lines of `columns` equal
// cells, as tall as the tallest, a hairline between lines and between neighbouring cells (a
// transparent one before an empty cell). The panel's look follows the first row.
Rectangle {
    id: grid
    property var rows: []
    property int columns: 3
    property int lines: 1
    property bool dense: false
    // The titles' text scale (the tray caps it so a word never breaks inside a tile).
    property real textScale: 1
    readonly property var firstRow: rows.length > 0 ? rows[0] : ({})
    readonly property color hairline: ActionGrids.hairline(firstRow.ink || "black", firstRow.dark === true)
    readonly property alias lineRepeater: gridLines

    implicitHeight: column.implicitHeight
    radius: 16
    color: ActionGrids.panelFill(firstRow.ink || "black", firstRow.dark === true)
    border.width: 0.5
    border.color: ActionGrids.panelBorder(firstRow.ink || "black", firstRow.dark === true)
    clip: true

    Column {
        id: column
        width: parent.width
        Repeater {
            id: gridLines
            model: ActionGrids.lines(grid.rows.length, grid.columns)
            delegate: Column {
                id: line
                required property var modelData
                required property int index
                readonly property alias cellRepeater: lineCells
                width: column.width
                Rectangle {
                    visible: line.index > 0
                    width: parent.width
                    height: 0.5
                    color: grid.hairline
                }
                Row {
                    id: cells
                    width: parent.width
                    height: {
                        let tallest = 0
                        for (let i = 0; i < lineCells.count; ++i) {
                            const item = lineCells.itemAt(i)
                            if (item)
                                tallest = Math.max(tallest, item.cellHeight)
                        }
                        return tallest
                    }
                    Repeater {
                        id: lineCells
                        model: line.modelData
                        delegate: Item {
                            required property var modelData
                            required property int index
                            readonly property bool empty: modelData < 0
                            readonly property real cellHeight: empty ? 0 : gridCell.implicitHeight
                            readonly property alias divider: cellDivider
                            readonly property alias cell: gridCell
                            width: cells.width / grid.columns
                            height: cells.height
                            Rectangle {
                                id: cellDivider
                                visible: index > 0
                                anchors.left: parent.left
                                y: 12
                                width: 0.5
                                height: Math.max(0, parent.height - 24)
                                color: empty ? "transparent" : grid.hairline
                            }
                            CardActionCell {
                                id: gridCell
                                visible: !empty
                                anchors.fill: parent
                                row: empty ? ({}) : grid.rows[modelData]
                                lines: grid.lines
                                dense: grid.dense
                                textScale: grid.textScale
                            }
                        }
                    }
                }
            }
        }
    }
}
