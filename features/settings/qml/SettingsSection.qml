import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A section of the settings page: its title over a grouped card whose rows stretch to the
// card's width, a hairline between two rows (indented 64 at the start), none after the last.
Column {
    id: section

    property string title
    default property alias rows: rowsColumn.data

    spacing: 8
    width: parent ? parent.width : 0

    Text {
        x: 16
        width: section.width - 32
        text: section.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: 700
    }

    GlassGroupCard {
        width: section.width
        height: rowsColumn.height
        color: AppColors.card
        cornerRadius: 18
        borderSide: ({ color: AppColors.border, width: 0.6 })

        Column {
            id: rowsColumn
            width: parent.width

            // Every row but the first draws the hairline above it. Rows are the children with a
            // `dividerAbove` (a Repeater that makes rows is not one). Their own visibility is not
            // asked: it is false for all of them while the page is hidden.
            function arrange() {
                let shown = 0
                for (let i = 0; i < children.length; ++i) {
                    const row = children[i]
                    if (row.dividerAbove === undefined)
                        continue
                    row.dividerAbove = shown > 0
                    ++shown
                }
            }
            onChildrenChanged: arrange()
            Component.onCompleted: arrange()
        }
    }
}
