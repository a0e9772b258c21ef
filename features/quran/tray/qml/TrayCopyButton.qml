import QtQuick
import Qirfa.Quran.Tray

// Copies its text exactly as the card composed it; nothing is shown for a blank text.
TrayHeaderIconButton {
    id: copy
    property string text: ""
    property string toast: "تم النسخ"
    visible: copy.kit.overlay.copyShown(copy.text)
    boxSize: 30
    iconSize: 13
    regular: true
    icon: 0xf0c5
    semanticLabel: "نسخ"
    onTap: () => {
        if (typeof copy.kit.copyText === "function")
            copy.kit.copyText(copy.text, copy.toast)
    }
}
