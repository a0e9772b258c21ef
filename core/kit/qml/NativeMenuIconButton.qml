import QtQuick
import Qirfa.Kit

// The overflow menu button: an ellipsis icon button whose press runs `openAction`, with
// which the owner shows its own menu. The entry groups and `selectAction` serve only the
// system menu of other platforms.
QirfaAdaptiveIconButton {
    property var entryGroups: []
    property var selectAction: null
    property var openAction: null
    glyph: 0xF141
    diameter: 38
    pressAction: openAction
}
