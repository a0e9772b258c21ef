import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.Chrome.Marks

// The rail menus' layer: while a menu is open, a catcher over the whole tray that closes it
// and the menu beside its opener (the rail state places it in the window), a glass panel of
// entries that scrolls when taller than its room. Each menu animates in afresh.
Item {
    id: menuLayer
    objectName: "trayMenuLayer"
    required property TrayCardKit kit
    readonly property TrayRailState railState: kit.rail
    readonly property string menu: railState ? railState.shownMenu : ""
    readonly property bool open: menu !== ""
    readonly property var entries: railState ? railState.menuEntries : []
    readonly property string key: railState ? railState.menuKey : ""
    // Where the open menu goes, worked out again whenever the menu or its content changes.
    property var placement: null
    // The window's size through the attached Window's own width and height: compiled ahead of
    // time (Qt 6.4), reading them off `Window.window` here crashed in QWindow::geometry().
    function place() {
        placement = open && menuLayer.Window.window
            ? railState.menuPlacement(menuLayer.Window.width, menuLayer.Window.height, 0, 0, 0, 0,
                                      Math.max(content.implicitHeight, content.childrenRect.height + 12))
            : null
    }
    onOpenChanged: {
        place()
        if (open)
            forceActiveFocus()
    }
    onKeyChanged: {
        place()
        Qt.callLater(place)
        if (key === "")
            return
        if (kit.overlay.reducedMotion) panel.shown = 1
        else appear.restart()
    }
    visible: open

    MouseArea {
        objectName: "trayMenuCatcher"
        anchors.fill: parent
        enabled: menuLayer.open
        acceptedButtons: Qt.AllButtons
        // The press closes the menu and goes on to what lies under it (another door opens
        // its menu; the menu's own opener does not open it again).
        onPressed: (mouse) => {
            const p = mapToItem(null, mouse.x, mouse.y)
            const band = menuLayer.railState.openerBand
            const onOpeners = band.width > 0 && p.x >= band.x && p.x <= band.x + band.width
                && p.y >= band.y && p.y <= band.y + band.height
            menuLayer.railState.closeMenuFromOutside()
            mouse.accepted = !onOpeners
        }
    }
    // Escape closes the open menu; once it is closed the key goes on to the reader (whose
    // Escape then closes the tray).
    Keys.onEscapePressed: event => {
        if (menuLayer.open)
            menuLayer.railState.closeMenu()
        else
            event.accepted = false
    }

    Item {
        id: panel
        objectName: "trayMenu-" + menuLayer.menu
        readonly property point at: menuLayer.placement ? menuLayer.mapFromItem(null, menuLayer.placement.x, menuLayer.placement.y)
                                                     : Qt.point(0, 0)
        x: at.x
        y: at.y
        width: menuLayer.placement ? menuLayer.placement.width : 0
        height: menuLayer.placement ? menuLayer.placement.height : 0
        transformOrigin: menuLayer.placement && menuLayer.placement.above ? Item.Bottom : Item.Top
        property real shown: 1
        opacity: shown
        scale: 0.92 + 0.08 * shown
        NumberAnimation { id: appear; target: panel; property: "shown"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 10
            anchors.bottomMargin: -10
            radius: 18
            color: Qt.rgba(0, 0, 0, AppColors.isDark ? 0.4 : 0.18)
            opacity: 0.5
        }
        Rectangle {
            anchors.fill: parent
            radius: 18
            color: menuLayer.kit.card
            opacity: 0.86
        }
        GlassSurface {
            anchors.fill: parent
            radius: 18
            blur: 20
            superellipse: false
            tint: menuLayer.kit.card
        }
        MouseArea { anchors.fill: parent }   // taps inside do not reach the catcher
        Flickable {
            anchors.fill: parent
            contentHeight: content.implicitHeight
            interactive: contentHeight > height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: content
                width: panel.width
                onImplicitHeightChanged: menuLayer.place()
                topPadding: 6
                bottomPadding: 6
                Repeater {
                    model: menuLayer.entries
                    Column {
                        id: entryBlock
                        required property var modelData
                        required property int index
                        width: content.width
                        Rectangle {
                            visible: entryBlock.modelData.divider
                            width: parent.width - 28
                            x: 14
                            height: 0.5
                            color: AppColors.border
                        }
                        // The mark menu: the colour label and the swatches after the save entry.
                        Column {
                            visible: menuLayer.menu === "mark" && entryBlock.index === 1
                            width: content.width
                            spacing: 6
                            topPadding: 8
                            bottomPadding: 2
                            Text {
                                width: parent.width - 28
                                x: 14
                                text: "لوّن الآية"
                                horizontalAlignment: Text.AlignRight
                                font.pixelSize: 12
                                font.weight: 700
                                color: AppColors.textSecondary
                            }
                            AyahMarkSwatches {
                                objectName: "trayMenuSwatches"
                                anchors.horizontalCenter: parent.horizontalCenter
                                size: 30
                                selected: menuLayer.kit.overlay.tray.markColour
                                pickAction: (colour) => menuLayer.railState.pickSwatch(colour)
                            }
                            Rectangle { width: parent.width - 28; x: 14; height: 0.5; color: AppColors.border }
                        }
                        TrayMenuEntry {
                            objectName: "trayMenuEntry" + entryBlock.index
                            width: parent.width
                            model_: entryBlock.modelData
                            onTap: () => menuLayer.railState.tapEntry(entryBlock.index)
                        }
                    }
                }
                // The text-size menu: enlarge, the scale, shrink.
                Column {
                    id: textSizeBlock
                    objectName: "trayTextSizeBlock"
                    visible: menuLayer.menu === "textSize"
                    width: content.width
                        Text {
                            width: parent.width - 28
                            x: 14
                            text: "حجم الخط"
                            horizontalAlignment: Text.AlignRight
                            font.pixelSize: 12
                            font.weight: 700
                            color: AppColors.textSecondary
                        }
                        Item {
                            width: parent.width - 16
                            x: 8
                            height: 52
                            LayoutMirroring.enabled: false
                            readonly property var overlay_: menuLayer.kit.overlay
                            readonly property real scale_: overlay_.textScale
                            TrayRailButton {
                                objectName: "trayTextEnlarge"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: TrayGlyphs.Plus
                                glyphSize: 22
                                label: "تكبير خط النص"
                                style: "accent"
                                opacity: enabled ? 1 : 0.35
                                enabled: parent.scale_ > 0 && parent.overlay_.canIncreaseText()
                                onTap: enabled ? () => parent.overlay_.changeTextSize(1) : null
                            }
                            Text {
                                objectName: "trayTextPercent"
                                anchors.centerIn: parent
                                text: { parent.scale_; return menuLayer.railState.textSizePercent() }
                                horizontalAlignment: Text.AlignHCenter
                                font.pixelSize: 15
                                font.weight: 800
                                color: AppColors.textPrimary
                            }
                            TrayRailButton {
                                objectName: "trayTextShrink"
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: TrayGlyphs.Minus
                                glyphSize: 22
                                label: "تصغير خط النص"
                                style: "accent"
                                opacity: enabled ? 1 : 0.35
                                enabled: parent.scale_ > 0 && parent.overlay_.canDecreaseText()
                                onTap: enabled ? () => parent.overlay_.changeTextSize(-1) : null
                            }
                        }
                }
            }
        }
    }
}
