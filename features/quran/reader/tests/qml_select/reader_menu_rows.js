.pragma library

// The row lies inside the menu's card, the card grown to its full height. The card grows after
// the fade-in; a tap on the row before the card shows it lands on the barrier and closes the
// menu without a choice.
function rowShown(route, row) {
    const card = route.card
    const top = row.mapToItem(card, 0, 0).y
    return card.height >= Math.min(route.placement.maxHeight, route.frontLevel.implicitHeight)
        && top >= 0 && top + row.height <= card.height
}
