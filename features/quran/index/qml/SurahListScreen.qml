import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Index

// The mushaf index: the header over the selected tab's rows, opened with the reader's surah,
// naqza, juz, hizb or thumun as the first row under the header (rows above it are reached by
// scrolling up), the surahs as a grid on large windows. A tap moves the reader there; on
// success `openCallback` runs (the reader's sheet closes).
Rectangle {
    id: screen
    property int initialFahrasTab: 0
    property var openCallback: null
    // The window size the layout rules read (the sheet passes the window's).
    property real windowWidth: Window.window ? Window.window.width : width
    property real windowHeight: Window.window ? Window.window.height : height
    property real bottomInset: 0
    readonly property alias screenState: fahras
    readonly property bool compact: FahrasLayout.isCompactLandscapeSheet(windowWidth, windowHeight)
    readonly property bool grid: fahras.selectedTab === 0 && FahrasLayout.usesSurahGrid(windowWidth, windowHeight)
    readonly property Item view: grid ? gridLoader.item : listLoader.item
    readonly property real bottomRoom: bottomInset + 32

    color: AppColors.background
    // Laid out right to left here, whatever the mirroring around it: every row, the tabs and
    // the grid say so themselves.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    SurahListScreenState {
        id: fahras
        initialTab: screen.initialFahrasTab
        onOpened: if (typeof screen.openCallback === "function") screen.openCallback()
        onJumpFailed: text => AppToast.show(screen, text, { icon: Fa.circleInfo })
        onScrollToAnchor: screen.showAnchor()
        onRowsChanged: Qt.callLater(screen.showAnchorIfReset)
    }

    // Where the anchor row stands once shown: above it the user has scrolled into the rows
    // before it.
    property real anchorY: 0
    property bool positionPending: true
    function showAnchor() {
        keptOffset = -1
        placeAnchor()
        // Rows made while placing can change the estimate the first placing used.
        Qt.callLater(placeAnchor)
    }
    function placeAnchor() {
        const v = view
        if (!v || fahras.rowCount === 0)
            return
        v.forceLayout()
        const index = grid ? FahrasLayout.gridAnchorStart(fahras.anchorIndex, v.columns, fahras.rowCount) : fahras.anchorIndex
        v.positionViewAtIndex(index, grid ? GridView.Beginning : ListView.Beginning)
        anchorY = v.contentY
        positionPending = false
    }
    function showAnchorIfReset() {
        const v = view
        if (!v)
            return
        // Typed while at or below the anchor: the list stays where it was, as far from the
        // (new) anchor row as before.
        if (keptOffset >= 0) {
            const offset = keptOffset
            keptOffset = -1
            keepOffsetFromAnchor(offset)
            return
        }
        // A new model starts at its first row; put the anchor back at the top.
        if (positionPending || v.contentY <= v.originY + 0.5)
            showAnchor()
    }
    // The distance below the anchor row to keep while the rows change under a query; -1 when
    // nothing is kept.
    property real keptOffset: -1
    function keepOffsetFromAnchor(offset) {
        const v = view
        if (!v || fahras.rowCount === 0)
            return
        placeAnchor()
        // Rows past the end are not there to stand on: the end of the list, as far as it goes.
        const end = Math.max(anchorY, v.originY + v.contentHeight + v.bottomMargin - v.height)
        v.contentY = Math.min(anchorY + offset, end)
    }
    onGridChanged: Qt.callLater(showAnchor)

    FahrasHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        screenState: fahras
        compact: screen.compact
        search.changeAction: text => {
            const v = screen.view
            const above = v ? v.contentY < screen.anchorY - 0.5 : false
            // Scrolled into the rows above the anchor: back to the anchor. Otherwise the list
            // keeps its place below the anchor while the rows change.
            screen.keptOffset = v && !above && !screen.positionPending && text !== fahras.query
                ? Math.max(0, v.contentY - screen.anchorY) : -1
            if (fahras.changeSearch(text, above))
                Qt.callLater(screen.showAnchor)
        }
        search.clearAction: () => { header.search.clear(); fahras.clearSearch() }
    }

    TopEdgeFade {
        id: area
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        fadeColor: AppColors.background

        BusyIndicator {
            anchors.centerIn: parent
            visible: fahras.listLoading || (fahras.tabLoading && !fahras.listLoading)
            running: visible
            palette.dark: AppColors.accent
        }
        EmptyFahrasState {
            anchors.fill: parent
            visible: !fahras.listLoading && !fahras.tabLoading && fahras.rowCount === 0
            text: fahras.emptyText
        }
        Loader {
            id: listLoader
            anchors.fill: parent
            active: !screen.grid && !fahras.listLoading
            visible: !fahras.tabLoading && fahras.rowCount > 0
            sourceComponent: ListView {
                id: list
                objectName: "fahrasList"
                readonly property int columns: 1
                clip: true
                model: fahras.rows
                spacing: 8
                topMargin: 4
                // Room enough below a late anchor for it to stand first under the header.
                bottomMargin: Math.max(screen.bottomRoom,
                                       fahras.anchorIndex > 0 ? height - (fahras.rowCount - fahras.anchorIndex) * 70 : 0)
                leftMargin: 0
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 600
                onMovementStarted: forceActiveFocus()
                delegate: Item {
                    id: slot
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: loader.item ? loader.item.implicitHeight : 80
                    Loader {
                        id: loader
                        x: 16
                        width: parent.width - 32
                        sourceComponent: slot.modelData.kind === "surah" ? surahTile : indexTile
                        property var rowData: slot.modelData
                        property int rowIndex: slot.index
                    }
                }
                ScrollBar.vertical: FahrasScrollBar { bottomPadding: screen.bottomRoom }
            }
        }
        Loader {
            id: gridLoader
            anchors.fill: parent
            active: screen.grid && !fahras.listLoading
            visible: fahras.rowCount > 0
            sourceComponent: GridView {
                id: gridView
                objectName: "fahrasGrid"
                readonly property int columns: FahrasLayout.gridColumns(FahrasLayout.laneWidthOf(screen))
                clip: true
                model: fahras.rows
                layoutDirection: Qt.RightToLeft
                leftMargin: 12
                rightMargin: 12
                topMargin: 4
                bottomMargin: Math.max(screen.bottomRoom, fahras.anchorIndex > 0
                    ? height - Math.ceil((fahras.rowCount - fahras.anchorIndex) / columns) * cellHeight : 0)
                cellWidth: (width - 24) / columns
                cellHeight: FahrasLayout.surahTileExtent() + 8
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 600
                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    width: GridView.view.cellWidth
                    height: GridView.view.cellHeight
                    Loader {
                        x: 4
                        width: parent.width - 8
                        height: parent.height - 8
                        sourceComponent: surahTile
                        property var rowData: cell.modelData
                        property int rowIndex: cell.index
                    }
                }
                ScrollBar.vertical: FahrasScrollBar { bottomPadding: screen.bottomRoom }
            }
        }
    }

    Component {
        id: surahTile
        SurahTile {
            readonly property var r: parent ? parent.rowData : ({})
            objectName: "surahTile" + (parent ? parent.rowIndex : -1)
            number: r.number || 0
            name: r.surahName || ""
            ayahCount: r.ayahCount || 0
            makki: !!r.makki
            marked: r.markKey === fahras.currentMarkKey
            onTapped: fahras.open(parent.rowIndex)
        }
    }
    Component {
        id: indexTile
        IndexTile {
            objectName: "indexTile" + rowIndex
            screenState: fahras
            rowIndex: parent ? parent.rowIndex : -1
            row: parent ? parent.rowData : ({})
            marked: row.markKey === fahras.currentMarkKey
            onTapped: fahras.open(rowIndex)
        }
    }
}
