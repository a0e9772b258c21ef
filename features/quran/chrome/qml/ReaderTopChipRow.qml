import QtQuick
import Qirfa.Quran.Chrome

// The chip row's three slots (TopChipRowLayout): the start group against the right edge, the
// end group against the left one and the centre in the middle at the top. With `fitSlots` each
// is scaled down into its slot; without (the header over a scroll) they keep their natural
// size, the centre between two equal sides.
Item {
    id: row
    property Item startGroup: null
    property Item endGroup: null
    property Item centre: null
    // Whether the centre shows (its own visibility follows its slot's, so it cannot say).
    property bool centreShown: centre !== null
    property bool fitSlots: true

    function sizeOf(item) {
        return item ? Qt.size(item.implicitWidth, item.implicitHeight) : Qt.size(0, 0)
    }
    readonly property var placement: TopChipRowLayout.place(width, height, sizeOf(startGroup), sizeOf(endGroup),
                                                            centreShown ? sizeOf(centre) : Qt.size(0, 0))
    readonly property alias startSlot: startSlot
    readonly property alias endSlot: endSlot
    readonly property alias centreSlot: centreSlot

    onStartGroupChanged: if (startGroup) startGroup.parent = startSlot
    onEndGroupChanged: if (endGroup) endGroup.parent = endSlot
    onCentreChanged: if (centre) centre.parent = centreSlot

    component Slot: Item {
        property Item content: null
        property var place: null
        readonly property real naturalWidth: content ? Math.max(1, content.implicitWidth) : 1
        readonly property real naturalHeight: content ? Math.max(1, content.implicitHeight) : 1
        width: naturalWidth
        height: naturalHeight
        transformOrigin: Item.TopLeft
    }

    Slot {
        id: startSlot
        content: row.startGroup
        scale: row.fitSlots ? row.placement.start.scale : 1
        x: row.fitSlots ? row.placement.start.x : row.width - naturalWidth
        y: row.fitSlots ? row.placement.start.y : (row.height - naturalHeight) / 2
    }
    Slot {
        id: endSlot
        content: row.endGroup
        scale: row.fitSlots ? row.placement.end.scale : 1
        x: 0
        y: row.fitSlots ? row.placement.end.y : (row.height - naturalHeight) / 2
    }
    Slot {
        id: centreSlot
        content: row.centre
        visible: row.centreShown && row.placement.centre !== undefined
        scale: row.fitSlots && row.placement.centre ? row.placement.centre.scale : 1
        x: row.fitSlots && row.placement.centre ? row.placement.centre.x : (row.width - naturalWidth) / 2
        y: row.fitSlots ? 0 : (row.height - naturalHeight) / 2
    }
}
