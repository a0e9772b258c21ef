import QtQuick
import QtTest
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.Kit

// The reader's sheets and its range bar as the user meets them: the bars' settings button
// opens the settings over the lowered bars and closing it gives back the bars and the page
// chrome as they were; a picked range shows its bar above the page, and copying clears it; its
// share opens the passage's share menu.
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

    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "ReaderSheetsScreen"
        when: windowShown

        property var reader: null

        function init() {
            reader = createTemporaryObject(readerComponent, root)
            tryVerify(() => reader.pager !== null && reader.state.controller !== null)
            reader.state.controller.navigateToPage(1)
            tryCompare(reader.state.pageController, "position", 0)
        }

        function cleanup() {
            const route = KitWindow.topRoute()
            if (route)
                route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
        }

        function openedSheet() {
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null)
            tryCompare(route, "progress", 1)
            return route
        }

        function test_theSettingsButtonOpensItsSheetOverTheLoweredBars_data() {
            return [
                { tag: "bars shown", hidden: false },
                { tag: "bars hidden, page chrome shown", hidden: true },
            ]
        }
        function test_theSettingsButtonOpensItsSheetOverTheLoweredBars(data) {
            if (data.hidden) {
                reader.state.hideControls()
                tryCompare(reader, "chromeFade", 0)
            } else {
                tryCompare(reader, "chromeFade", 1)
            }
            const wasControls = reader.state.controlsVisible
            const wasPageChrome = reader.state.pageChromeVisible
            compare(wasControls, !data.hidden)
            if (data.hidden) {
                // The bars' button is not there while they are hidden: the fold's and the
                // desktop's way in is the same call.
                reader.state.openReaderSettingsSheet()
            } else {
                // The touch layout's bottom bar carries the settings button.
                reader.isDesktop = false
                let button = null
                tryVerify(() => (button = findChild(reader, "readerSettingsAction")) !== null)
                mouseClick(button)
            }
            const route = openedSheet()
            compare(reader.state.controlsVisible, false)
            tryCompare(reader, "chromeFade", 0)
            compare(reader.state.sheets.openSheets, 1)
            grabImage(root).save(testOutputDir + "/reader_sheet_settings_" + (data.hidden ? "from_hidden" : "from_shown") + ".png")
            route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
            tryCompare(reader.state.sheets, "openSheets", 0)
            compare(reader.state.controlsVisible, wasControls)
            compare(reader.state.pageChromeVisible, wasPageChrome)
        }

        // A finger's tap on the page toggles the bars: the scene hands the leaf a mouse event
        // made from the touch.
        function test_aFingersTapOnThePageTogglesTheBars() {
            tryCompare(reader, "chromeFade", 1)
            const touch = touchEvent(reader)
            touch.press(0, reader, 450, 550).commit()
            touch.release(0, reader, 450, 550).commit()
            tryCompare(reader.state, "controlsVisible", false)
        }

        // A mouse dragged down from the top opens the search once it has come 56 px down
        // within a sideways drift of 0.6 of that; a drag drifting more, or too short, does not.
        function test_aMousePullDownFromTheTopOpensTheSearch_data() {
            return [
                { tag: "60 down", dx: 0, dy: 60, opens: true },
                { tag: "60 down, 30 aside", dx: 30, dy: 60, opens: true },
                { tag: "60 down, 40 aside", dx: 40, dy: 60, opens: false },
                { tag: "40 down", dx: 0, dy: 40, opens: false },
            ]
        }
        function test_aMousePullDownFromTheTopOpensTheSearch(data) {
            reader.state.hideControls()
            tryCompare(reader, "chromeFade", 0)
            const spy = createTemporaryObject(spyComponent, root, { target: reader.state, signalName: "searchRequested" })
            const area = reader.state.searchPull.area
            verify(reader.state.searchPull.enabled)
            verify(area.height > 0)
            const x = 450, y = area.y + 20
            mousePress(root, x, y)
            for (let i = 1; i <= 6; ++i)
                mouseMove(root, x + data.dx * i / 6, y + data.dy * i / 6)
            mouseRelease(root, x + data.dx, y + data.dy)
            wait(50)
            compare(spy.count, data.opens ? 1 : 0)
        }

        function test_thePickedRangeShowsItsBarAndCopyClearsIt() {
            compare(findChild(reader, "readerRangeBar"), null)
            reader.state.hideControls()
            tryCompare(reader, "chromeFade", 0)
            ReaderGallery.pickRange(reader.state.controller, "1:1-7")
            let bar = null
            tryVerify(() => (bar = findChild(reader, "readerRangeBar")) !== null && bar.height > 0)
            compare(reader.state.rangeActions.range.fromAyah, 1)
            compare(reader.state.rangeActions.range.toAyah, 7)
            // Above the shell's inset, at the bottom of the screen.
            const place = bar.mapToItem(root, 0, 0)
            verify(place.y + bar.height <= root.height - reader.bottomInset + 0.5)
            verify(place.y > root.height / 2)
            grabImage(root).save(testOutputDir + "/reader_range_bar.png")
            const copy = findChild(bar, "copyRange")
            verify(copy !== null)
            mouseClick(copy)
            tryVerify(() => reader.state.rangeActions.range === null)
            tryVerify(() => findChild(reader, "readerRangeBar") === null)
        }

        // The bar's share opens the glass menu "مشاركة المقطع" from the button; Escape closes
        // it with the range kept and nothing shared.
        function test_thePickedRangesShareOpensThePassageMenu() {
            reader.state.hideControls()
            tryCompare(reader, "chromeFade", 0)
            ReaderGallery.pickRange(reader.state.controller, "1:1-7")
            let bar = null
            tryVerify(() => (bar = findChild(reader, "readerRangeBar")) !== null && bar.height > 0)
            const share = findChild(bar, "shareRange")
            mouseClick(share)
            let menu = null
            tryVerify(() => (menu = KitWindow.topRoute()) !== null && menu.objectName === "glassMenuRoute", 10000)
            tryCompare(menu, "progress", 1)
            const title = findChild(menu.contentItem, "glassMenuTitle")
            compare(title.text, "مشاركة المقطع")
            verify(menu.anchor !== null)
            grabImage(root).save(testOutputDir + "/reader_range_share_menu.png")
            keyClick(Qt.Key_Escape)
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            // Gone from the screen too (its exit runs after it left the stack).
            tryVerify(() => !menu.visible, 5000)
            compare(reader.state.rangeActions.range.toAyah, 7)
            mouseClick(findChild(bar, "clearRange"))
            tryVerify(() => reader.state.rangeActions.range === null)
        }
    }
}
