import QtQuick
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks

// A table block: columns right to left at the widths of MawsuahTableState, every row given the
// full count of cells (a missing one empty), 1-pixel borders, 8 of padding in each cell. Too
// wide for the space, it scrolls sideways and opens at its right edge.
Item {
    id: table

    property var block
    property var chrome: AppColors.chrome
    property real fontSize: 19
    property real lineHeight: 2
    property string highlight: ""
    property bool hafsScript: false
    property bool footnotes: true
    property MawsuahSelection textSelection: null
    property int blockIndex: 0
    readonly property alias tableState: tableState
    readonly property alias flickable: flick

    signal citationTapped(var citation)
    signal footnoteTapped(int number)

    implicitHeight: tableState.columnCount > 0 ? grid.height : 0

    // Where column c begins, from the table's left edge: column 0 stands at the right.
    function columnX(c) {
        let right = tableState.tableWidth
        const widths = tableState.columnWidths
        for (let i = 0; i <= c && i < widths.length; ++i)
            right -= widths[i]
        return right
    }

    MawsuahTableState {
        id: tableState
        block: table.block
        fontSize: table.fontSize
        lineHeight: table.lineHeight
        hafsScript: table.hafsScript
        availableWidth: table.width
    }

    Flickable {
        id: flick
        objectName: "mawsuah-table-flick"
        width: table.width
        height: grid.height
        contentWidth: tableState.tableWidth
        contentHeight: grid.height
        interactive: tableState.scrolls
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        function toRightEdge() { contentX = Math.max(0, contentWidth - width) }
        onContentWidthChanged: toRightEdge()
        onWidthChanged: toRightEdge()
        Component.onCompleted: toRightEdge()

        Rectangle {
            id: grid
            width: tableState.tableWidth
            height: rows.height + 1
            color: "transparent"
            border.width: 1
            border.color: table.chrome.border
            Column {
                id: rows
                Repeater {
                    model: tableState.rows
                    delegate: Item {
                        id: row
                        required property var modelData
                        required property int index
                        readonly property bool last: index === tableState.rows.length - 1
                        width: grid.width
                        height: cellsHeight
                        property real cellsHeight: 0
                        function refit() {
                            let h = 0
                            for (let i = 0; i < cells.count; ++i) {
                                const cell = cells.itemAt(i)
                                if (cell)
                                    h = Math.max(h, cell.contentHeight)
                            }
                            cellsHeight = h
                        }
                        Repeater {
                            id: cells
                            model: row.modelData
                            delegate: Item {
                                id: cell
                                required property var modelData
                                required property int index
                                readonly property real contentHeight: (cellText.visible ? cellText.implicitHeight : 0) + 16
                                onContentHeightChanged: row.refit()
                                Component.onCompleted: row.refit()
                                x: table.columnX(index)
                                width: tableState.columnWidths[index] ?? 0
                                height: row.height
                                // The line between this column and the next one to its left.
                                Rectangle {
                                    visible: cell.index < tableState.columnCount - 1
                                    x: 0
                                    width: 1
                                    height: parent.height
                                    color: table.chrome.border
                                }
                                Rectangle {
                                    visible: !row.last
                                    y: parent.height - 1
                                    width: parent.width
                                    height: 1
                                    color: table.chrome.border
                                }
                                MawsuahParagraph {
                                    id: cellText
                                    objectName: "mawsuah-table-cell"
                                    visible: cell.modelData !== undefined && cell.modelData !== null
                                    x: 8
                                    y: 8
                                    width: Math.max(0, parent.width - 16)
                                    runs: cell.modelData
                                    chrome: table.chrome
                                    fontSize: table.fontSize - 2
                                    lineHeight: table.lineHeight
                                    align: "start"
                                    highlight: table.highlight
                                    hafsScript: table.hafsScript
                                    footnotes: table.footnotes
                                    textSelection: table.textSelection
                                    selectionBlock: table.blockIndex
                                    selectionRow: row.index
                                    selectionColumn: cell.index
                                    onCitationTapped: (citation) => table.citationTapped(citation)
                                    onFootnoteTapped: (number) => table.footnoteTapped(number)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
