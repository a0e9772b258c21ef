import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Quran.Shared

// The font-size stepper: in compact mode one head button with the size mark that opens the
// text-size menu (without a rail state the two step buttons follow it); in full mode the
// decrease and the increase buttons, 5 apart.
Row {
    id: stepper
    required property TrayCardKit kit
    readonly property AyahTrayOverlayState overlay: kit.overlay
    readonly property real scale: overlay ? overlay.textScale : 1
    spacing: 5
    layoutDirection: Qt.RightToLeft
    LayoutMirroring.enabled: false

    readonly property bool sizeMenu: stepper.kit.compact && stepper.kit.rail !== null
    TrayHeadButton {
        id: sizeButton
        objectName: "traySizeButton"
        visible: stepper.kit.compact
        kit: stepper.kit
        label: "حجم الخط"
        mark: Component { ArabicSizeMark {} }
        onTap: stepper.sizeMenu ? () => {
            const p = sizeButton.mapToItem(null, 0, 0)
            stepper.kit.rail.openMenu("textSize", Qt.rect(p.x, p.y, sizeButton.width, sizeButton.height))
        } : null
        anchors.verticalCenter: parent.verticalCenter
    }
    TrayHeaderIconButton {
        objectName: "trayFontDecrease"
        visible: !stepper.sizeMenu
        kit: stepper.kit
        icon: 0xf068
        iconSize: 11
        semanticLabel: "تصغير خط النص"
        onTap: stepper.scale > 0 && stepper.overlay.canDecreaseText() ? () => stepper.overlay.changeTextSize(-1) : null
        anchors.verticalCenter: parent.verticalCenter
    }
    TrayHeaderIconButton {
        objectName: "trayFontIncrease"
        visible: !stepper.sizeMenu
        kit: stepper.kit
        icon: 0x2b
        iconSize: 11
        semanticLabel: "تكبير خط النص"
        onTap: stepper.scale > 0 && stepper.overlay.canIncreaseText() ? () => stepper.overlay.changeTextSize(1) : null
        anchors.verticalCenter: parent.verticalCenter
    }
}
