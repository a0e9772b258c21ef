import QtQuick
import Qirfa.Theme

// The marks' colour filter: a horizontally scrolling row 44 high, 16 from the sides, of
// "الكل" in the accent and a chip per colour that has marks, in palette order. `chips` is
// the state's list; a tap reports the chip's index (-1 for "الكل").
Item {
    id: row
    property var chips: []
    signal chosen(int index)

    implicitHeight: 44
    // The row runs right to left itself, under a mirrored host or not.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    ListView {
        id: list
        objectName: "colourFilterList"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        orientation: ListView.Horizontal
        layoutDirection: Qt.RightToLeft
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: row.chips
        delegate: FilterChip {
            required property var modelData
            objectName: "filterChip" + modelData.index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            text: modelData.text
            tint: modelData.index < 0 ? AppColors.accent : modelData.colour
            selected: modelData.selected
            onTapped: row.chosen(modelData.index)
        }
    }
}
