import QtQuick

// Turns glass controls on or off for the views below it (Kit.liquidGlassControlsEnabled).
Item {
    property bool glassEnabled: true
    readonly property bool isLiquidGlassControlsScope: true
}
