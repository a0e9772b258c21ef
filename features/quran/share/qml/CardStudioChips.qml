import QtQuick
import Qirfa.Theme

// A row of chips of equal width, one selected (accent fill, on-accent label), the others on
// the surface with the text colour; `chosen(index)` on a tap.
Row {
    id: row
    property var labels: []
    property int selected: -1
    property var theme: null
    property string namePrefix: "card-chip"
    signal chosen(int index)

    spacing: 8
    Repeater {
        model: row.labels
        delegate: Rectangle {
            id: chip
            required property int index
            required property string modelData
            objectName: row.namePrefix + "-" + index
            readonly property bool isSelected: index === row.selected
            width: (row.width - row.spacing * (row.labels.length - 1)) / Math.max(1, row.labels.length)
            height: 36
            radius: 18
            color: isSelected ? (row.theme ? row.theme.accent : AppColors.accent)
                              : (row.theme ? row.theme.surface : AppColors.card)
            border.width: isSelected ? 0 : 1
            border.color: row.theme ? row.theme.border : AppColors.border
            Accessible.role: Accessible.Button
            Accessible.name: modelData
            Accessible.checked: isSelected
            Text {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                text: chip.modelData
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font: row.theme ? row.theme.bodyStyle.font : Qt.font({})
                color: chip.isSelected ? (row.theme ? row.theme.onAccent : "white")
                                       : (row.theme ? row.theme.text : AppColors.textPrimary)
            }
            TapHandler { onTapped: row.chosen(chip.index) }
        }
    }
}
