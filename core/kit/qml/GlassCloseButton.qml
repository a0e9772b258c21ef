import QtQuick
import Qirfa.Kit

// The close button: a cross mark at 0.38 of the size.
SolidChromeIconButton {
    size: 40
    iconSize: size * 0.38
    glyph: 0xF00D
    Accessible.name: "إغلاق"
}
