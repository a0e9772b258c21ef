import QtQuick
import QtQuick.Controls
import Qirfa.QuranAudio

// The reciters grid inside its host's list: one tile per row of `items` at its slot (right to
// left), each tile's content made by `cellComponent` (given `row` and `lift`: -1 in place,
// 0..1 for the carried copy) while it is near the view. A long press (140 ms while arranging)
// lifts a tile into a copy in the window's overlay; the rules are
// ReorderableReciterSliverState's, the slide of each tile its ReorderableCellState's.
Item {
    id: host

    property var items: []
    property var geometry
    property bool arranging: false
    // The host's float value 0..1 (it repeats every 2600 ms while arranging).
    property real floatValue: 0
    property Flickable flickable: null
    // Where the grid lies in the list's content (for the band of tiles built).
    property real topInContent: 0
    property real autoScrollTop: 0
    property real autoScrollBottom: 0
    property Component cellComponent: null
    readonly property alias state: grid

    signal arrangeRequested()
    signal reorderRequested(int from, int to)
    signal openRequested(string reciterId)

    objectName: "reorderableReciterSliver"
    implicitHeight: grid.extent
    height: grid.extent

    ReorderableReciterSliverState {
        id: grid
        items: host.items
        geometry: host.geometry
        arranging: host.arranging
        autoScrollTop: host.autoScrollTop
        autoScrollBottom: host.autoScrollBottom
        flickable: host.flickable
        gridItem: host
        shownTop: host.flickable ? host.flickable.contentY - host.topInContent : 0
        shownHeight: host.flickable ? host.flickable.height : host.height
        onArrangeRequested: host.arrangeRequested()
        onReorderRequested: (from, to) => host.reorderRequested(from, to)
    }

    Repeater {
        id: tiles
        model: grid.model
        delegate: Item {
            id: tile
            required property int index
            required property string reciterId
            required property var row
            readonly property point slot: grid.geometry, grid.slotOf(index)
            readonly property bool built: (index >= grid.firstShown && index <= grid.lastShown) || cell.carried

            objectName: "reciterTile_" + reciterId
            x: slot.x + cell.offsetX
            y: slot.y + cell.offsetY - cell.floatRise
            z: cell.sliding ? 1 : 0
            width: grid.geometry.cellWidth
            height: grid.geometry.cellHeight
            scale: cell.floatScale
            // The copy in the overlay stands for the carried tile.
            opacity: cell.carried ? 0 : 1

            ReorderableCellState {
                id: cell
                sliver: grid
                index: tile.index
                reciterId: tile.reciterId
                floatValue: host.floatValue
            }

            Loader {
                id: content
                anchors.fill: parent
                active: tile.built
                sourceComponent: host.cellComponent
                onLoaded: {
                    item.row = Qt.binding(() => tile.row)
                    item.lift = -1
                }
            }

            Accessible.role: Accessible.Button
            Accessible.name: tile.row ? tile.row.name : ""
            Accessible.description: host.arranging ? "نقل إلى الأمام، نقل إلى الخلف" : ""
            Accessible.onDecreaseAction: if (host.arranging) grid.step(tile.index, -1)
            Accessible.onIncreaseAction: if (host.arranging) grid.step(tile.index, 1)
            Accessible.onPressAction: if (!host.arranging) host.openRequested(tile.reciterId)

            MouseArea {
                id: touch
                anchors.fill: parent
                pressAndHoldInterval: host.arranging ? grid.quickLiftDelay() : -1
                // Once lifted the list must not take the pointer away.
                preventStealing: cell.carried
                cursorShape: host.arranging ? Qt.OpenHandCursor : Qt.PointingHandCursor
                onClicked: if (!host.arranging) host.openRequested(tile.reciterId)
                onPressAndHold: mouse => {
                    const p = touch.mapToItem(null, mouse.x, mouse.y)
                    grid.start(tile.index, Qt.point(p.x, p.y))
                }
                onPositionChanged: mouse => {
                    if (!cell.carried)
                        return
                    const p = touch.mapToItem(null, mouse.x, mouse.y)
                    grid.move(Qt.point(p.x, p.y))
                }
                onReleased: if (cell.carried) grid.end()
                onCanceled: if (cell.carried) grid.end()
            }
        }
    }

    // The carried copy, above everything in the window's overlay, ignoring the pointer.
    Loader {
        id: copyLoader
        objectName: "reciterCarriedCopy"
        parent: host.Overlay.overlay ? host.Overlay.overlay : host
        active: grid.dragging
        z: 1000
        readonly property point at: parent ? parent.mapFromItem(null, grid.copyX, grid.copyY) : Qt.point(0, 0)
        x: at.x
        y: at.y
        width: grid.geometry.cellWidth
        height: grid.geometry.cellHeight
        scale: grid.copyScale
        enabled: false
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
        sourceComponent: host.cellComponent
        onLoaded: {
            item.row = Qt.binding(() => grid.carriedRow)
            item.lift = Qt.binding(() => grid.copyLift)
        }
    }
}
