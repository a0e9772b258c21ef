import QtQuick
import QtTest
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The page's zoom as the user drives it: Control + wheel, a small zoom gliding back, the
// zoomed page's edge turn, the double click back to fit, the zoom commands, the spread's
// settle.
Item {
    id: root
    width: 900
    height: 1100
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component {
        id: readerComponent
        MushafReaderScreen { anchors.fill: parent }
    }

    TestCase {
        name: "ReaderZoomScreen"
        when: windowShown

        property var reader: null

        function init() {
            root.width = 900
            root.height = 1100
            reader = createTemporaryObject(readerComponent, root)
            tryVerify(() => reader.pager !== null && reader.state.controller !== null)
            reader.state.controller.navigateToPage(10)
            tryCompare(reader.state.pageController, "position", 9)
        }

        // The page leaf under a pager slot.
        function leafIn(item) {
            if (!item)
                return null
            if (item.zoomGestures !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = leafIn(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        function currentLeaf() {
            return leafIn(reader.pager.itemAtIndex(reader.state.controller.currentPage - 1))
        }
        function zoomOf(leaf) {
            return reader.state.activeZoomObject().zoom
        }
        // Control + wheel notches at the page's middle (positive: zoom in).
        function ctrlWheel(notches) {
            mouseWheel(reader, 450, 550, 0, 120 * notches, Qt.NoButton, Qt.ControlModifier)
        }

        function test_controlWheelZoomsAndSettlesSharp() {
            const leaf = currentLeaf()
            verify(leaf !== null)
            const before = leaf.zoomGestures.settledView.generation
            ctrlWheel(1)
            verify(zoomOf() > 1.5)
            verify(reader.state.zoomed)
            verify(!reader.state.swipeEnabled)
            // 180 ms after it rests the page is drawn at the new zoom.
            tryVerify(() => leaf.zoomGestures.settledView.generation === before + 1, 2000)
            compare(leaf.zoomGestures.settledView.zoom, zoomOf())
            grabImage(root).save(testOutputDir + "/reader_zoomed_page.png")
        }

        function test_aZoomEndingAtFitGlidesBack() {
            mouseWheel(reader, 450, 550, 0, 4, Qt.NoButton, Qt.ControlModifier)
            const z = zoomOf()
            verify(z > 1.01 && z <= 1.02, "zoom " + z)
            tryCompare(reader.state.activeZoomObject(), "zoom", 1, 2000)
            tryCompare(reader.state, "zoomed", false)
        }

        function test_aZoomedPageDraggedPastItsEdgeTurns() {
            ctrlWheel(1)
            verify(reader.state.zoomed)
            // The first drag takes the page to its edge; the second finds it pinned there.
            mouseDrag(reader, 300, 550, 500, 0, Qt.LeftButton, Qt.NoModifier, 20)
            compare(reader.state.controller.currentPage, 10)
            verify(reader.state.zoomed)
            mouseDrag(reader, 300, 550, 200, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(reader.state.controller, "currentPage", 11)
            // The page left behind is back at rest.
            const left = leafIn(reader.pager.itemAtIndex(9))
            if (left)
                compare(reader.state.zoomed, false)
        }

        function test_aDoubleClickOnAZoomedPageReturnsToFit() {
            ctrlWheel(1)
            const shown = reader.state.controlsVisible
            mouseClick(reader, 450, 550)
            compare(reader.state.controlsVisible, !shown)
            mouseClick(reader, 452, 551)
            // The second click is the double tap's, not the bars' toggle.
            compare(reader.state.controlsVisible, !shown)
            tryCompare(reader.state.activeZoomObject(), "zoom", 1, 2000)
            tryCompare(reader.state, "zoomed", false)
            // At rest a double click has nothing to do: both clicks toggle the bars.
            wait(500)
            mouseClick(reader, 450, 550)
            mouseClick(reader, 450, 550)
            compare(reader.state.controlsVisible, !shown)
        }

        function test_zoomCommands() {
            verify(DesktopReaderCommands.zoomIn())
            tryVerify(() => Math.abs(zoomOf() - 1.25) < 1e-4, 2000)
            verify(DesktopReaderCommands.zoomIn())
            tryVerify(() => Math.abs(zoomOf() - 1.5625) < 1e-4, 2000)
            verify(DesktopReaderCommands.zoomOut())
            tryVerify(() => Math.abs(zoomOf() - 1.25) < 1e-4, 2000)
            verify(DesktopReaderCommands.zoomReset())
            tryCompare(reader.state.activeZoomObject(), "zoom", 1, 2000)
            tryCompare(reader.state, "zoomed", false)
            // From the fitted page (no frame in these pages) a step out opens the overview, a
            // step in closes it.
            verify(DesktopReaderCommands.zoomOut())
            tryCompare(reader.state, "overviewOpen", true)
            verify(DesktopReaderCommands.zoomIn())
            tryCompare(reader.state, "overviewOpen", false)
            compare(zoomOf(), 1)
        }

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The bar's percentage follows the page in view from the first page on, not only
        // after a page turn.
        function test_theZoomControlShowsThePagesZoom() {
            reader.state.showControls()
            const text = findNamed(reader, "percentText")
            verify(text !== null, "the desktop zoom control")
            verify(DesktopReaderCommands.zoomIn())
            tryVerify(() => Math.abs(zoomOf() - 1.25) < 1e-4, 2000)
            tryVerify(() => text.text.indexOf("100") < 0 && text.text.indexOf("١٠٠") < 0,
                      2000, "shows " + text.text + " at " + zoomOf())
            verify(DesktopReaderCommands.zoomReset())
            tryCompare(reader.state, "zoomed", false)
        }

        function test_theSpreadSettlesOnce() {
            root.width = 1600
            root.height = 1000
            tryVerify(() => reader.state.spreadMode && reader.pager !== null && reader.pager.spread)
            tryCompare(reader.state.spreadController, "position", 4)
            wait(700) // the pager's rest on the new leaf has returned the spread to rest
            const before = reader.state.zoomSteps.spreadSettled.generation
            mouseWheel(reader, 800, 500, 0, 120, Qt.NoButton, Qt.ControlModifier)
            verify(reader.state.spreadZoom.zoom > 1.5)
            verify(reader.state.zoomed)
            tryVerify(() => reader.state.zoomSteps.spreadSettled.generation === before + 1, 2000)
            compare(reader.state.zoomSteps.spreadSettled.zoom, reader.state.spreadZoom.zoom)
            wait(300)
            compare(reader.state.zoomSteps.spreadSettled.generation, before + 1)
            grabImage(root).save(testOutputDir + "/reader_zoomed_spread.png")
        }
    }
}
