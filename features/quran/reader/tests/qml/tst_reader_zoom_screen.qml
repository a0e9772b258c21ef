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

        // A continuous column's slot takes no scale gesture: Control + wheel and two fingers
        // over it zoom nothing (the column scrolls); the zoom command still zooms the top slot.
        function test_aColumnsSlotTakesNoScaleGesture() {
            SettingsController.setReaderSinglePage(true)
            tryVerify(() => reader.state.continuousMode && reader.pager !== null && reader.pager.slot > 0)
            wait(300)
            const zoom = reader.state.activeZoomObject()
            verify(zoom !== null)
            compare(zoom.zoom, 1)
            ctrlWheel(1)
            compare(zoom.zoom, 1)
            verify(!reader.state.zoomed)
            // Two fingers spread apart over the middle of the column.
            const touch = touchEvent(reader)
            touch.press(0, reader, 400, 550).press(1, reader, 500, 550).commit()
            for (let i = 1; i <= 8; ++i)
                touch.move(0, reader, 400 - 15 * i, 550).move(1, reader, 500 + 15 * i, 550).commit()
            touch.release(0, reader, 280, 550).release(1, reader, 620, 550).commit()
            wait(100)
            compare(reader.state.activeZoomObject().zoom, 1)
            verify(!reader.state.zoomed)
            verify(DesktopReaderCommands.zoomIn())
            tryVerify(() => Math.abs(reader.state.activeZoomObject().zoom - 1.25) < 1e-4, 2000)
            verify(DesktopReaderCommands.zoomReset())
            tryCompare(reader.state.activeZoomObject(), "zoom", 1, 2000)
            SettingsController.setReaderSinglePage(false)
            tryVerify(() => !reader.state.continuousMode)
        }

        // The short landscape window scrolls its page: a zoom survives the window's resize, and
        // two fingers may pinch the page in to 0.86, no further, before it glides back to fit.
        function test_theLandscapePagePinchesInAndGlidesBack() {
            root.width = 1000
            root.height = 560
            tryVerify(() => currentLeaf() !== null && currentLeaf().landscapeScroll)
            wait(300)
            ctrlWheel(1)
            const zoomed = zoomOf()
            verify(zoomed > 1.5)
            root.width = 1040
            root.height = 580
            tryVerify(() => currentLeaf() !== null && currentLeaf().landscapeScroll)
            wait(100)
            compare(zoomOf(), zoomed)
            // Two fingers drawn together over the zoomed page, far past 0.86 (at fit a pinch in
            // would open the overview instead).
            const leaf = currentLeaf()
            const at = leaf.mapToItem(reader, leaf.width / 2, 280)
            const touch = touchEvent(reader)
            touch.press(0, reader, at.x - 200, at.y).press(1, reader, at.x + 200, at.y).commit()
            let least = zoomed
            for (let i = 1; i <= 10; ++i) {
                touch.move(0, reader, at.x - 200 + 18 * i, at.y).move(1, reader, at.x + 200 - 18 * i, at.y).commit()
                least = Math.min(least, zoomOf())
            }
            verify(least < 0.9, "pinched to " + least)
            verify(least >= 0.86 - 1e-6, "no further than 0.86: " + least)
            touch.release(0, reader, at.x - 20, at.y).release(1, reader, at.x + 20, at.y).commit()
            tryCompare(reader.state.activeZoomObject(), "zoom", 1, 2000)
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
