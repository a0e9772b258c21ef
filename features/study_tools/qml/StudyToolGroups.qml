import QtQuick

// The five groups in the columns the hub's rule gives for this width (two from 640, the first
// at the reading start, 16 apart; else one), sections 22 apart, top-aligned.
Row {
    id: groups
    property var hub: null
    signal opened(string name)
    readonly property var columns: hub ? hub.columns(width) : []

    spacing: 16

    Repeater {
        model: groups.columns
        delegate: Column {
            id: column
            required property var modelData
            objectName: "shelf-column"
            width: (groups.width - groups.spacing * (groups.columns.length - 1)) / groups.columns.length
            spacing: 22
            Repeater {
                model: column.modelData
                delegate: StudyToolGroupSection {
                    required property var modelData
                    objectName: "shelf-group-" + modelData
                    width: column.width
                    group: groups.hub.groups[modelData]
                    onOpened: name => groups.opened(name)
                }
            }
        }
    }
}
