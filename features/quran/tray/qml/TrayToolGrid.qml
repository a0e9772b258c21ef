import QtQuick
import Qirfa.Quran.Shared

// A run of tool rows as one action grid; a tile opens its tool (or runs the card's own
// action) through `tap(row)`.
ActionGrid {
    id: grid
    property var source: []
    property var tap: null
    x: 12
    rows: source.map(r => Object.assign({}, r, { onTap: () => { if (typeof grid.tap === "function") grid.tap(r) } }))
}
