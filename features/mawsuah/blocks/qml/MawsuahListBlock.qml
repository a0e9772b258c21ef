import QtQuick
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks

// A list block: a row per item, its marker ("n." in the app's numerals, or "•") at the start
// and the item's runs beside it, indented 8 on the start side.
Item {
    id: listBlock

    required property Item blockView
    readonly property Item rows: column

    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        spacing: 6
        topPadding: 3
        bottomPadding: 3
        Repeater {
            model: listBlock.blockView.blockState.items
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                width: column.width
                implicitHeight: Math.max(marker.implicitHeight, itemText.implicitHeight)
                Text {
                    id: marker
                    objectName: "mawsuah-list-marker"
                    anchors.left: parent.left
                    leftPadding: 4
                    topPadding: 4
                    text: listBlock.blockView.blockState.markers[row.index] ?? ""
                    font: AppTextStyles.bookText(listBlock.blockView.fontSize - 2).font
                    // Line height 2.0 of its size, in pixels (a factor would scale the font's own).
                    lineHeightMode: Text.FixedHeight
                    lineHeight: (listBlock.blockView.fontSize - 2) * 2
                    color: listBlock.blockView.chrome.primary
                }
                MawsuahParagraph {
                    id: itemText
                    anchors.left: marker.right
                    anchors.leftMargin: 8
                    anchors.right: parent.right
                    runs: row.modelData
                    chrome: listBlock.blockView.chrome
                    fontSize: listBlock.blockView.fontSize
                    lineHeight: listBlock.blockView.lineHeight
                    align: listBlock.blockView.justify ? "justify" : "start"
                    highlight: listBlock.blockView.highlight
                    hafsScript: listBlock.blockView.hafsScript
                    footnotes: listBlock.blockView.footnotes
                    textSelection: listBlock.blockView.selectionInUse
                    selectionBlock: listBlock.blockView.blockIndex
                    selectionRow: row.index
                    onCitationTapped: (citation) => listBlock.blockView.citationTapped(citation)
                    onFootnoteTapped: (number) => listBlock.blockView.footnoteTapped(number)
                }
            }
        }
    }
}
