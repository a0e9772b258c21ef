import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A card of rows: dividers 0.6 thick, indented 16 at the start, between shown rows.
GlassGroupCard {
    id: card

    default property alias rows: rowsColumn.data

    width: parent ? parent.width : 0
    height: rowsColumn.height
    color: AppColors.card
    cornerRadius: 18
    borderSide: ({ color: AppColors.border, width: 0.6 })

    Column {
        id: rowsColumn
        width: parent.width
        function arrange() {
            let shown = 0
            for (let i = 0; i < children.length; ++i) {
                const row = children[i]
                if (row.dividerAbove === undefined || !row.present)
                    continue
                row.dividerAbove = shown > 0
                ++shown
            }
        }
        onChildrenChanged: arrange()
        Component.onCompleted: arrange()
    }
}
