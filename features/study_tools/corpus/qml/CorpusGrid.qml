import QtQuick

// Tiles in as many columns as fit at `maxTileWidth`, 8 apart both ways, each `tileHeight` high.
Grid {
    id: grid
    property real maxTileWidth: 170
    property real tileHeight: 74
    default property alias tiles: grid.data
    readonly property real tileWidth: (width - 8 * (columns - 1)) / columns
    columns: Math.max(1, Math.ceil((width + 8) / (maxTileWidth + 8)))
    columnSpacing: 8
    rowSpacing: 8
}
