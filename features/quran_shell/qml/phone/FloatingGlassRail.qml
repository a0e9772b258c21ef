import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranShell

// The tablet layout's navigation: a glass capsule of the five destinations floating at the
// right edge, its pill behind the selected one. It slides out to the right while `hidden`
// (refusing pointers from that moment) and back when shown; it never changes the selection
// itself: a tap reports the item's index, also when it is already selected. The shell places
// it at the right edge from the window's top to its bottom; its width is the geometry's.
Item {
    id: rail

    // {glyph, regular, label, symbol} in rail order (settings first).
    property var items: []
    property int selectedIndex: 0
    property real topInset: 0
    property real bottomInset: 0
    property real rightInset: 0
    property bool hidden: false
    // What the glass blurs (the tab layer beneath), where the renderer can.
    property Item blurSource: null
    signal selected(int index)

    readonly property alias geometry: geo
    readonly property alias slide: slideState
    readonly property bool dark: geo.darkChrome(AppColors.background)
    readonly property Item capsule: panel

    objectName: "floating-glass-rail"
    width: geo.width
    visible: slideState.inLayout
    enabled: slideState.acceptsPointers
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    FloatingRailSlide {
        id: slideState
        hidden: rail.hidden
    }
    FloatingRailGeometry {
        id: geo
        railHeight: rail.height
        topInset: rail.topInset
        bottomInset: rail.bottomInset
        rightInset: rail.rightInset
        selectedIndex: rail.selectedIndex
        shown: slideState.value
    }

    Item {
        id: column
        x: geo.offsetX
        width: geo.width
        height: rail.height

        // The lift shadow, only outside the capsule, with its fine rim.
        SoftShadow {
            x: geo.capsule.x - 80
            y: geo.capsule.y - 80
            width: geo.capsule.width + 160
            height: geo.capsule.height + 160
            shapeMargin: 80
            radius: geo.capsuleRadius
            outsideOnly: true
            layers: geo.shadowLayers(rail.dark)
            rimColor: geo.rimInk(rail.dark)
            rimWidth: 1
            rimGrow: 0.5
        }

        LiquidGlassPanel {
            id: panel
            objectName: "floating-rail-capsule"
            x: geo.capsule.x
            y: geo.capsule.y
            width: geo.capsule.width
            height: geo.capsule.height
            radius: geo.capsuleRadius
            tint: AppColors.background
            blurSource: rail.blurSource

            Rectangle {
                id: pill
                objectName: "floating-rail-pill"
                x: geo.pill.x
                y: geo.pill.y
                width: geo.pill.width
                height: geo.pill.height
                radius: height / 2
                color: geo.pillFill(rail.dark)
                Behavior on y {
                    NumberAnimation { duration: geo.pillMs; easing.type: Easing.OutCubic }
                }
            }

            Column {
                y: geo.panelPadding
                width: parent.width

                Repeater {
                    model: rail.items
                    delegate: FloatingRailItem {
                        required property var modelData
                        required property int index
                        objectName: "floating-rail-item-" + index
                        width: panel.width
                        height: geo.itemExtent
                        glyph: modelData.glyph
                        regular: modelData.regular
                        label: modelData.label
                        selected: index === rail.selectedIndex
                        ink: geo.itemInk(selected, rail.dark, AppColors.accent, AppColors.textPrimary)
                        metrics: geo
                        onTapped: rail.selected(index)
                    }
                }
            }
        }
    }
}
