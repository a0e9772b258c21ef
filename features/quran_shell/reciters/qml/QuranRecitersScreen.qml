import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.QuranAudio
import Qirfa.QuranShell
import "RecitersTabIcons.js" as Icons

// The reciters tab: one list that can always be scrolled (pull it down to refresh the
// catalogue, then every surah state) with the large title, the selected reciter's card, the
// playlists row, the collection header (layouts, arranging), the reorderable grid of every
// voice in the user's order, and the tafsir voices; with nothing offered, the catalogue's
// loading or failure instead. Off the desktop and on a tablet the transport bar floats at
// the bottom. Laid out right to left. The rules are QuranRecitersScreenState's.
Rectangle {
    id: screen

    readonly property string viewKey: "reciters-tab"
    // The platform flag: the floating transport and its room only off the desktop.
    property bool desktop: KitRules.isDesktop()
    property real safeTop: 0
    property real safeBottom: 0
    readonly property alias tabState: tab
    readonly property alias list: flick
    readonly property alias grid: sliver
    readonly property alias tafsirSection: tafsir
    // B, P and L: the bottom inset, the content's bottom padding and the auto-scroll's.
    readonly property real bottomInset: safeBottom
    readonly property bool floatingWanted: tab.hasEngine && !desktop
    readonly property real contentBottom: bottomInset + 8 + (floatingWanted ? 112 : 0)
    readonly property real autoScrollBottom: bottomInset + 8
    readonly property real sideInset: 18
    // Drives the tiles' float while arranging: 0..1 every 2600 ms.
    property real floatValue: 0

    objectName: viewKey
    color: ReciterPalette.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QuranRecitersScreenState {
        id: tab
        contentWidth: Math.max(0, body.width - 2 * screen.sideInset)
        onToastRequested: (text, icon, duration, actionLabel) => {
            const options = { icon: Icons.glyph(icon), duration: duration }
            if (actionLabel !== "") {
                options.actionLabel = actionLabel
                options.onAction = () => tab.undoReset()
            }
            AppToast.show(screen, text, options)
        }
        onArrangingChanged: if (!arranging) screen.floatValue = 0
    }
    NumberAnimation on floatValue {
        running: tab.arranging && sliver.state.floats
        from: 0
        to: 1
        duration: 2600
        loops: Animation.Infinite
    }

    PullToRefresh {
        id: pull
        overshoot: flick.originY - flick.contentY
        dragging: flick.dragging
        refreshing: tab.refreshing
        onRefreshRequested: tab.refresh()
    }

    Component {
        id: cellComponent
        ReciterCell {
            compact: tab.compactCells
        }
    }
    Component {
        id: rowComponent
        ReciterRow {
            withPortrait: tab.layout === 2
            arranging: tab.arranging
        }
    }

    Item {
        id: body
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        x: (screen.width - width) / 2
        width: Math.min(screen.width, ShellTabLayout.tabBodyWidth(screen.width, screen.height))

        Flickable {
            id: flick
            objectName: "recitersList"
            anchors.fill: parent
            contentWidth: width
            // Always scrollable, even when short, so the pull works.
            contentHeight: Math.max(column.height, height + 1)
            boundsBehavior: Flickable.DragOverBounds
            // A drag past the top only pulls: no fling bounces there.
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            Column {
                id: column
                width: flick.width

                ShellLargeTitle {
                    x: screen.sideInset
                    width: parent.width - 2 * screen.sideInset
                    title: "القراء"
                    color: ReciterPalette.text
                }

                Column {
                    id: headerBlock
                    visible: tab.count > 0
                    x: screen.sideInset
                    width: parent.width - 2 * screen.sideInset
                    topPadding: 4
                    bottomPadding: 18
                    SelectedReciterCard {
                        visible: tab.hasSelected
                        width: parent.width
                        height: implicitHeight
                        reciterId: tab.selectedId
                        name: tab.selectedName
                        imageUrl: tab.selectedImageUrl
                        fraction: tab.selectedFraction
                        line: tab.selectedLine
                        tapAction: () => tab.openSelected()
                    }
                    Item { width: 1; height: tab.hasSelected ? 14 : 0 }
                    PlaylistsRow {
                        width: parent.width
                        height: implicitHeight
                    }
                    Item { width: 1; height: 22 }
                    CollectionHeader {
                        width: parent.width
                        height: implicitHeight
                        subtitle: tab.collectionSubtitle
                        layout: tab.layout
                        arranging: tab.arranging
                        chooseLayoutAction: index => tab.chooseLayout(index)
                        arrangeAction: () => tab.arranging = true
                        doneAction: () => tab.arranging = false
                        resetAction: tab.resetOffered ? (() => tab.resetOrder()) : null
                    }
                }

                ReorderableReciterSliver {
                    id: sliver
                    visible: tab.count > 0
                    x: screen.sideInset
                    width: parent.width - 2 * screen.sideInset
                    items: tab.cells
                    geometry: tab.geometry
                    arranging: tab.arranging
                    floatValue: screen.floatValue
                    flickable: flick
                    topInContent: y
                    autoScrollTop: screen.safeTop + 22
                    autoScrollBottom: screen.autoScrollBottom
                    cellComponent: tab.rowLayout ? rowComponent : cellComponent
                    onArrangeRequested: tab.arranging = true
                    onReorderRequested: (from, to) => tab.reorder(from, to)
                    onOpenRequested: id => tab.open(id)
                }

                TafsirVoicesSection {
                    id: tafsir
                    visible: tab.count > 0 && model.shown
                    x: screen.sideInset
                    width: parent.width - 2 * screen.sideInset
                }

                Item {
                    visible: tab.count > 0
                    width: 1
                    height: screen.contentBottom
                }

                // Nothing offered: the catalogue's state fills the rest of the view.
                ReciterCatalogueState {
                    objectName: "reciterCatalogueState"
                    visible: tab.count === 0
                    width: parent.width
                    height: Math.max(implicitHeight, flick.height - y)
                    message: tab.catalogueMessage
                    retryAction: () => tab.retryCatalogue()
                }
            }
        }

        // The pull's indicator: follows the pull while dragging, spins while refreshing.
        Rectangle {
            id: pullIndicator
            objectName: "reciterPullIndicator"
            visible: pull.indicatorShown
            width: 36
            height: 36
            radius: 18
            x: (body.width - width) / 2
            y: tab.refreshing ? 16 : Math.min(pull.overshoot, 80 + 20) - height
            color: ReciterPalette.card
            border.width: 1
            border.color: ReciterPalette.outline
            BusyIndicator {
                anchors.centerIn: parent
                visible: tab.refreshing
                running: visible
                implicitWidth: 22
                implicitHeight: 22
            }
            FaIcon {
                anchors.centerIn: parent
                visible: !tab.refreshing
                glyph: Icons.glyph("arrowDown")
                size: 14
                rotation: pull.armed ? 180 : pull.progress * 150
                color: pull.armed ? AppColors.accent : ReciterPalette.muted
            }
        }
    }

    ReciterTransportBar {
        id: transport
        objectName: "recitersTransportBar"
        visible: screen.floatingWanted && screen.Window.window !== null
                 && AppBreakpoints.isTablet(screen.Window.width, screen.Window.height)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The bar keeps 10 under its card: with this it floats B + 8 up, as the content's room asks.
        anchors.bottomMargin: Math.max(0, screen.bottomInset - 2)
        service: visible ? tab.engine : null
        sideInset: 12
        scrollSource: flick
    }
}
