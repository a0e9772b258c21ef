import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Guide
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.Chrome.Marks

// The quick rail: seven round buttons from right to left (play, share, copy, colour, tafsir,
// bookmark, recite) on a glass stadium, or joined to the cards' edge with the sheet's radii
// and a hairline where it meets them. The play slot follows the rail state's play slot; a
// playable word selected, a hold or a right press on it opens the play menu.
Item {
    id: rail
    objectName: "trayQuickRail"
    required property TrayCardKit kit
    readonly property TrayRailState railState: kit.rail
    property bool joined: false
    property bool joinedOnTop: true
    // The grab band's room between a rail joined on top and the cards: the rail's surface
    // reaches down over it, so the sheet runs on without a gap; the buttons keep their row.
    property real joinBand: 0
    readonly property real rowHeight: height - joinBand
    readonly property real radius: joined ? kit.overlay.sheetRadius : height / 2
    readonly property real diameter: railState ? railState.buttonDiameter(kit.overlay.areaSize.width) : 48
    readonly property real padding: railState ? railState.rowPadding(rowHeight, diameter) : 8
    // One read of the row, copied into a script array: the C++ list held as it is would be
    // read again for every element and length its buttons' bindings ask for.
    readonly property var slots: railState ? Array.from(railState.allSlots) : []
    readonly property Item playButton: row.children.length > 0 ? row.children[0] : null
    GuideTarget.key: "tray.rail"

    AyahTrayShadow {
        visible: !rail.joined
        anchors.fill: face
        radius: rail.radius
        glow: rail.kit.accent
        dark: rail.kit.dark
    }
    Item {
        id: face
        anchors.fill: parent
        clip: true
        GlassSurface {
            anchors {
                fill: parent
                bottomMargin: rail.joined && rail.joinedOnTop ? -rail.radius : 0
                topMargin: rail.joined && !rail.joinedOnTop ? -rail.radius : 0
            }
            radius: rail.radius
            superellipse: rail.joined
            tint: rail.kit.card
        }
    }
    // The hairline along the edge that meets the cards.
    Rectangle {
        visible: rail.joined
        width: parent.width
        height: 0.5
        y: rail.joinedOnTop ? parent.height - height : 0
        color: Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, 0.7 * AppColors.border.a)
    }

    // A right press anywhere on the rail is the rail's: without a word to play there is no
    // play menu, and the press must not fall through to the page or the tray's ground.
    MouseArea {
        objectName: "trayRailRightCatcher"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
    }
    Row {
        id: row
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: rail.padding; rightMargin: rail.padding }
        height: rail.rowHeight
        layoutDirection: Qt.RightToLeft
        LayoutMirroring.enabled: false
        Repeater {
            model: rail.slots.length
            Item {
                id: slot
                required property int index
                readonly property var model_: rail.slots[index]
                objectName: "trayRailSlot" + index
                width: row.width / Math.max(1, rail.slots.length)
                height: row.height
                GuideTarget.key: model_.target
                function keepPlayRect() {
                    if (index !== 0 || !rail.railState || !slot.Window.window)
                        return
                    const p = slot.mapToItem(null, (slot.width - rail.diameter) / 2, (slot.height - rail.diameter) / 2)
                    rail.railState.playSlotRect = Qt.rect(p.x, p.y, rail.diameter, rail.diameter)
                    const band = rail.mapToItem(null, 0, 0)
                    rail.railState.openerBand = Qt.rect(band.x, band.y, rail.width, rail.height)
                }
                onXChanged: keepPlayRect()
                onWidthChanged: keepPlayRect()
                Component.onCompleted: keepPlayRect()

                Loader {
                    anchors.centerIn: parent
                    sourceComponent: slot.model_.swatchHover ? hovered : plain
                }
                Component {
                    id: plain
                    TrayRailButton {
                        id: railButton
                        objectName: "trayRailButton" + slot.index
                        glyph: slot.model_.glyph
                        glyphSize: slot.model_.glyphSize
                        label: slot.model_.label
                        style: slot.model_.style
                        busy: slot.model_.busy
                        diameter: rail.diameter
                        onTap: slot.model_.tappable ? () => rail.railState.tapSlotFrom(
                            slot.index, LayoutUtils.shareAnchorRect(railButton) || Qt.rect(0, 0, 0, 0)) : null
                        // The hold and the right press, with a playable word selected.
                        MouseArea {
                            objectName: "trayPlayHold"
                            enabled: slot.index === 0 && slot.model_.holdable
                            visible: enabled
                            anchors.fill: parent
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            onPressed: (mouse) => {
                                slot.keepPlayRect()
                                rail.railState.playPointerDown(mouse.x, mouse.y, mouse.button === Qt.RightButton)
                            }
                            onPositionChanged: (mouse) => rail.railState.playPointerMove(mouse.x, mouse.y)
                            onReleased: rail.railState.playPointerEnd()
                            onCanceled: rail.railState.playPointerEnd()
                            onClicked: (mouse) => { if (mouse.button === Qt.LeftButton) rail.railState.tapSlot(0) }
                        }
                        Accessible.onPressAction: rail.railState.tapSlot(slot.index)
                        // The hold's action for a screen reader: play from the selected word.
                        Item {
                            objectName: "trayPlayFromWordAction"
                            visible: slot.index === 0 && slot.model_.holdable
                            anchors.fill: parent
                            Accessible.role: Accessible.Button
                            Accessible.name: "تشغيل من الكلمة المحددة"
                            Accessible.onPressAction: rail.railState.playFromWord()
                        }
                    }
                }
                Component {
                    id: hovered
                    AyahMarkSwatchHover {
                        selected: rail.kit.overlay.tray.markColour
                        pickAction: (index) => rail.railState.pickSwatch(index)
                        TrayRailButton {
                            objectName: "trayRailButton" + slot.index
                            glyph: slot.model_.glyph
                            glyphSize: slot.model_.glyphSize
                            label: slot.model_.label
                            style: slot.model_.style
                            diameter: rail.diameter
                            onTap: () => rail.railState.tapSlot(slot.index)
                        }
                    }
                }
            }
        }
    }
}
