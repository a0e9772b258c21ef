import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands
import Qirfa.Kit
import Qirfa.PrintLabels

// The reader screen as the user drives it: keys through the desktop commands, the wheel and
// a drag, right to left; the spread on a wide window.
Item {
    id: root
    width: 900
    height: 1100
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component {
        id: focusTaker
        Item { focus: true }
    }
    Component {
        id: readerComponent
        MushafReaderScreen { anchors.fill: parent }
    }

    TestCase {
        name: "ReaderScreen"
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

        function cleanup() {
            readerLabels.forget()
            SettingsController.setReaderSinglePage(false)
            SettingsController.setReaderReturnCard(false)
            SettingsController.setThemeMode("light")
        }

        function test_keysTurnRightToLeft() {
            DesktopReaderCommands.nextLeaf()
            compare(reader.state.controller.currentPage, 11)
            tryCompare(reader.state.pageController, "position", 10)
            // Page 11 lies to the left of page 10: the pager's content moved right.
            const leaf = reader.pager.itemAtIndex(10)
            verify(leaf !== null)
            compare(reader.pager.mapFromItem(leaf, 0, 0).x, 0)
            DesktopReaderCommands.previousLeaf()
            compare(reader.state.controller.currentPage, 10)
        }

        // A key turned under hidden bars leaves the search pill's line as it was (no text laid
        // out in the key); once the bars show, the line reads the new page, as it does when the
        // bars are shown at the key.
        function test_thePositionLineFollowsTurnsOnceShown_data() {
            return [
                { tag: "bars hidden at the key", hidden: true },
                { tag: "bars shown at the key", hidden: false },
            ]
        }
        function test_thePositionLineFollowsTurnsOnceShown(data) {
            const top = findChild(reader, "readerTopBar")
            reader.state.showControls()
            tryCompare(top.parent, "opacity", 1)
            tryVerify(() => top.pill !== null)
            const line = top.pill.positionLine
            tryVerify(() => line.text.indexOf("10") >= 0)
            if (data.hidden) {
                reader.state.hideControls()
                tryCompare(top.parent, "visible", false)
            }
            const fitted = line.text
            DesktopReaderCommands.nextLeaf()
            compare(reader.state.controller.currentPage, 11)
            compare(line.page, 11)
            compare(line.live, !data.hidden)
            compare(line.stale, data.hidden)
            compare(line.text === fitted, data.hidden)
            if (data.hidden) {
                reader.state.showControls()
                tryCompare(top.parent, "opacity", 1)
            }
            verify(line.live && !line.stale)
            verify(line.text.indexOf("11") >= 0, line.text)
            if (data.hidden)
                grabImage(root).save(testOutputDir + "/reader_position_line_after_hidden_turn.png")
        }

        function test_aTapOnThePageGivesTheReaderTheKeys() {
            const other = createTemporaryObject(focusTaker, root)
            other.forceActiveFocus()
            verify(!reader.activeFocus)
            const shown = reader.state.controlsVisible
            mouseClick(reader, 450, 550)
            tryVerify(() => reader.activeFocus)
            compare(reader.state.controlsVisible, !shown)
        }

        function test_theBarsStandOverThePageAndFadeWithATap() {
            const top = findChild(reader, "readerTopBar")
            const bottom = findChild(reader, "readerBottomBar")
            verify(top && bottom)
            if (!reader.state.controlsVisible)
                reader.state.showControls()
            tryCompare(top.parent, "opacity", 1)
            verify(top.visible && bottom.visible)
            tryVerify(() => top.pill !== null)
            compare(top.pill.positionLine.page, 10)
            compare(top.y, 0)
            compare(bottom.y + bottom.height, reader.height - reader.bottomInset)
            // On the desktop the ticker sits between the spacer and the zoom control at rest.
            tryCompare(findChild(reader, "percentText"), "text", "100٪")
            mouseClick(reader, 450, 550)
            compare(reader.state.controlsVisible, false)
            tryCompare(top.parent, "opacity", 0)
            verify(!top.parent.visible && !bottom.parent.visible)
            verify(!top.parent.enabled && !bottom.parent.enabled)
            mouseClick(reader, 450, 550)
            compare(reader.state.controlsVisible, true)
            tryCompare(top.parent, "opacity", 1)
            // The ticker's landing is the reader's jump.
            bottom.jumpToPage(20)
            tryCompare(reader.state.controller, "currentPage", 20)
        }

        function test_aRightClickOffAnyAyahSaysHowToSelect() {
            const shown = reader.state.controlsVisible
            mouseClick(reader, 450, 550, Qt.RightButton)
            tryVerify(() => AppToast.current !== null)
            verify(["اضغط مطوّلًا على آية لتفتح درجها.", "سيتم تفعيل تحديد الآيات بعد اعتماد خريطة المصحف."]
                   .indexOf(AppToast.current.message) >= 0)
            verify(!reader.state.selection.pageTrayOpen)
            compare(reader.state.controlsVisible, shown) // a right click is no tap
        }

        function test_wheelDownTurnsForward() {
            mouseWheel(reader, 450, 550, 0, -120)
            compare(reader.state.controller.currentPage, 11)
            wait(400)
            mouseWheel(reader, 450, 550, 0, 120)
            compare(reader.state.controller.currentPage, 10)
        }

        function test_dragToTheRightTurnsForward() {
            mouseDrag(reader.pager, 200, 500, 500, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(reader.state.controller, "currentPage", 11)
            tryCompare(reader.pager, "moving", false)
            mouseDrag(reader.pager, 700, 500, -500, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(reader.state.controller, "currentPage", 10)
        }

        function test_wideWindowShowsTheSpread() {
            root.width = 1600
            root.height = 1000
            tryVerify(() => reader.state.spreadMode)
            tryVerify(() => reader.pager !== null && reader.pager.spread)
            tryCompare(reader.state.spreadController, "position", 4)
            // From the even page of leaf 4 to the even page of leaf 5.
            DesktopReaderCommands.nextLeaf()
            compare(reader.state.controller.currentPage, 12)
            tryCompare(reader.state.spreadController, "position", 5)
            const image = grabImage(root)
            image.save(testOutputDir + "/reader_spread.png")
        }

        // With the bars hidden each page of the spread carries its chrome: the odd right-hand
        // page the surah chip and the bookmark, the even left-hand one the juz; no prayer pill.
        function test_hiddenBarsShowEachPagesChrome() {
            root.width = 1600
            root.height = 1000
            tryVerify(() => reader.state.spreadMode && reader.pager !== null && reader.pager.spread)
            DesktopReaderCommands.nextLeaf()
            tryCompare(reader.state.spreadController, "position", 5)
            reader.state.hideControls()
            tryVerify(() => reader.state.pageChromeVisible)
            const chromes = {}
            tryVerify(() => {
                const found = findChromes(reader)
                for (const c of found) chromes[c.page] = c
                return chromes[11] !== undefined && chromes[12] !== undefined
            })
            verify(chromes[11].state.bookmarkInStart)
            verify(!chromes[11].state.bookmarkInEnd && !chromes[11].state.juzChip)
            verify(!chromes[12].state.surahChip && !chromes[12].state.bookmarkInStart && !chromes[12].state.bookmarkInEnd)
            verify(!chromes[11].state.prayerPill && !chromes[12].state.prayerPill)
            verify(chromes[11].foot.visible && chromes[12].foot.visible)
            tryCompare(chromes[11], "opacity", 1)
            wait(800)
            grabImage(root).save(testOutputDir + "/reader_spread_chrome.png")
        }

        // The bars shown and hidden (each page with its own chrome) on a single page and a
        // spread, light and dark.
        function test_barsShownAndHiddenScreens_data() {
            return [
                { tag: "single light", width: 900, height: 1100, theme: "light" },
                { tag: "single dark", width: 900, height: 1100, theme: "dark" },
                { tag: "spread light", width: 1600, height: 1000, theme: "light" },
                { tag: "spread dark", width: 1600, height: 1000, theme: "dark" },
            ]
        }
        function test_barsShownAndHiddenScreens(data) {
            SettingsController.setThemeMode(data.theme)
            root.width = data.width
            root.height = data.height
            tryVerify(() => reader.state.spreadMode === (data.width > 1200) && reader.pager !== null)
            const name = data.tag.replace(" ", "_")
            reader.state.showControls()
            tryCompare(reader, "chromeFade", 1)
            const bottom = findChild(reader, "readerBottomBar")
            tryVerify(() => reader.state.bars.bottomBarHeight > 0)
            compare(reader.state.bars.bottomBarHeight, bottom.height)
            verify(!reader.state.searchStepperShown)
            wait(200)
            grabImage(root).save(testOutputDir + "/reader_bars_shown_" + name + ".png")
            reader.state.hideControls()
            tryCompare(reader, "chromeFade", 0)
            verify(reader.state.pageChromeVisible)
            verify(reader.state.searchStepperShown)
            tryVerify(() => findChromes(reader).length > 0)
            wait(200)
            grabImage(root).save(testOutputDir + "/reader_bars_hidden_" + name + ".png")
        }

        // Half way through the fade both bars are half faded and slid toward their edge by
        // half of 8 % of their height (the fade held there: this reader is the test's own).
        function test_theBarsSlideFromTheirEdges() {
            const top = findChild(reader, "readerTopBar")
            const bottom = findChild(reader, "readerBottomBar")
            reader.state.showControls()
            tryCompare(reader, "chromeFade", 1)
            reader.chromeFade = 0.5
            tryCompare(reader, "chromeFade", 0.5)
            compare(top.parent.opacity, 0.5)
            compare(bottom.parent.opacity, 0.5)
            fuzzyCompare(top.mapToItem(reader, 0, 0).y, -0.04 * top.height, 0.01)
            fuzzyCompare(bottom.mapToItem(reader, 0, 0).y - (reader.height - reader.bottomInset - bottom.height),
                         0.04 * bottom.height, 0.01)
        }

        // With the card on, a jump away offers the page left behind, toward it: at the right
        // after going forward, at the left after going back. A tap goes back.
        function test_theReturnCardStandsTowardTheEarlierPage() {
            SettingsController.setReaderReturnCard(true)
            const holder = () => findChild(reader, "returnCard")
            // The pages the earlier tests left behind are not the reading place.
            reader.state.controller.settleReading()
            tryVerify(() => !reader.state.returnCardShown)
            reader.state.controller.navigateToPage(13)
            tryVerify(() => reader.state.returnCardShown)
            compare(reader.state.returnCardPage, 10)
            verify(!reader.state.returnCardAtLeft)
            tryVerify(() => holder() !== null && holder().opacity === 1)
            verify(holder().x > root.width / 2)
            // Above the bottom bar while the bars show.
            const bottom = findChild(reader, "readerBottomBar")
            compare(reader.state.returnCardBottom, reader.bottomInset + bottom.height + 10)
            wait(400)
            grabImage(root).save(testOutputDir + "/reader_return_card_right.png")

            reader.state.controller.settleReading()
            tryVerify(() => !reader.state.returnCardShown)
            reader.state.controller.navigateToPage(8)
            tryVerify(() => reader.state.returnCardShown && reader.state.returnCardAtLeft)
            compare(reader.state.returnCardPage, 13)
            tryVerify(() => holder() !== null && holder().opacity === 1 && holder().x === 12)
            wait(400)
            grabImage(root).save(testOutputDir + "/reader_return_card_left.png")
            findChild(reader, "readerReturnCard").tap()
            tryCompare(reader.state.controller, "currentPage", 13, 3000)
            tryVerify(() => !reader.state.returnCardShown)
        }

        // The index sheet over the reader: its screen, once the sheet has opened.
        function openFahrasScreen() {
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null)
            tryCompare(route, "progress", 1)
            let found = null
            tryVerify(() => (found = findFahrasScreen(route.sheet)) !== null)
            return { route: route, screen: found }
        }
        function findFahrasScreen(item) {
            if (!item)
                return null
            if (item.screenState !== undefined && item.initialFahrasTab !== undefined)
                return item
            const children = item.children || []
            for (let i = 0; i < children.length; ++i) {
                const found = findFahrasScreen(children[i])
                if (found)
                    return found
            }
            return null
        }

        // The downloads sheet is handed the reader's controller and the play action. (This
        // fixture has no download service, so the reader's own call declines: the sheets' host
        // is asked directly.)
        function findSheetsHost(item) {
            if (!item)
                return null
            if (item.fahrasTab !== undefined && typeof item.show === "function")
                return item
            const children = item.children || []
            for (let i = 0; i < children.length; ++i) {
                const found = findSheetsHost(children[i])
                if (found)
                    return found
            }
            return null
        }
        function test_theDownloadsSheetGetsTheReadersController() {
            const host = findSheetsHost(reader)
            verify(host)
            host.show(ReaderSheets.Downloads, 0, -1)
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null)
            tryCompare(route, "progress", 1)
            let sheet = null
            tryVerify(() => (sheet = findChild(route.sheet, "audio-downloads-sheet")) !== null)
            verify(sheet.controller === reader.state.controller)
            compare(typeof sheet.playAction, "function")
            grabImage(root).save(testOutputDir + "/reader_sheet_downloads.png")
            route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
        }

        // The top bar's index button opens the index at the surahs with the bars down for the
        // sheet; a tap on a row moves the reader, closes the sheet and brings the bars back.
        function test_theIndexButtonOpensTheIndex() {
            reader.state.showControls()
            tryCompare(reader, "chromeFade", 1)
            const top = findChild(reader, "readerTopBar")
            let button = null
            tryVerify(() => (button = findChild(top, "rehal")) !== null)
            const opened = reader.state.sheets.sheetsOpened
            mouseClick(button.parent)
            compare(reader.state.sheets.sheetsOpened, opened + 1)
            const sheet = openFahrasScreen()
            compare(sheet.screen.initialFahrasTab, 0)
            compare(sheet.screen.screenState.selectedTab, 0)
            verify(!reader.state.controlsVisible)
            // The reader's surah is the anchor; the next surah's row takes the reader there.
            tryVerify(() => sheet.screen.screenState.rowCount > 1)
            const anchor = sheet.screen.screenState.anchorIndex
            const target = anchor + 1 < sheet.screen.screenState.rowCount ? anchor + 1 : anchor - 1
            const page = reader.state.controller.currentPage
            sheet.screen.screenState.open(target)
            tryVerify(() => KitWindow.topRoute() === null)
            verify(reader.state.controller.currentPage !== page)
            tryVerify(() => reader.state.controlsVisible)
        }

        // The page chrome's chips and foot open the index at their tabs (juz 2, hizbs 3, thumuns 4);
        // once the sheet has closed the page keeps its chrome and the bars stay down.
        function test_thePageChromeOpensTheIndexAtItsTab_data() {
            return [
                { tag: "surah chip", action: "surahTapAction", tab: 0 },
                { tag: "juz chip", action: "juzTapAction", tab: 2 },
                { tag: "page plate", action: "pagePlateTapAction", tab: 4 },
                { tag: "hizb label", action: "hizbTapAction", tab: 3 },
            ]
        }
        function test_thePageChromeOpensTheIndexAtItsTab(data) {
            reader.state.hideControls()
            tryVerify(() => reader.state.pageChromeVisible)
            let chrome = null
            tryVerify(() => (chrome = findChromes(reader).find(c => c.page === 10)) !== undefined)
            chrome[data.action]()
            const sheet = openFahrasScreen()
            compare(sheet.screen.screenState.selectedTab, data.tab)
            sheet.route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
            tryVerify(() => reader.state.pageChromeVisible)
            verify(!reader.state.controlsVisible)
        }

        function test_anIndexTabOutOfRangeIsClamped_data() {
            return [{ tag: "below", tab: -3, expected: 0 }, { tag: "above", tab: 9, expected: 4 }]
        }
        function test_anIndexTabOutOfRangeIsClamped(data) {
            reader.state.openFahrasAtTab(data.tab)
            const sheet = openFahrasScreen()
            compare(sheet.screen.initialFahrasTab, data.expected)
            sheet.route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
        }

        function findChromes(item) {
            let out = item.objectName === "pageChrome" ? [item] : []
            for (let i = 0; i < item.children.length; ++i)
                out = out.concat(findChromes(item.children[i]))
            return out
        }

        function test_continuousScrollKeepsThePage() {
            SettingsController.setReaderSinglePage(true)
            tryVerify(() => reader.state.continuousMode)
            tryVerify(() => reader.pager !== null && reader.pager.slot > 0)
            // Page 10 at the top, and again once a narrower window shrinks every slot.
            tryVerify(() => Math.abs(reader.pager.offset - 9 * reader.pager.slot) < 1)
            root.width = 700
            tryVerify(() => Math.abs(reader.pager.offset - 9 * reader.pager.slot) < 1)
            compare(reader.state.controller.currentPage, 10)
            // Back to the pager, on the same page.
            SettingsController.setReaderSinglePage(false)
            tryVerify(() => !reader.state.continuousMode && reader.pager !== null && reader.pager.spread === false)
            tryCompare(reader.state.pageController, "position", 9)
        }

        // With the print's labels loaded, as the program starts: the switch to the continuous
        // scroll in a narrow window and back draws every printed foot's labels at a size of their
        // own, none into a picture of nothing (the leaves the column made ahead, planned before
        // their chrome had room, drew them a fraction of a pixel big; the column does not always
        // show one before it lays it out, the persistent chrome's test holds one there).
        function test_theContinuousScrollDrawsNoLabelIntoNothing() {
            readerLabels.load()
            tryVerify(() => MushafPrintLabels.revision > 0)
            failOnWarning(/QPainter::begin/)
            root.width = 500
            root.height = 900
            SettingsController.setReaderSinglePage(true)
            tryVerify(() => reader.state.continuousMode && reader.pager !== null && reader.pager.slot > 0, 5000,
                      "the column")
            tryVerify(() => Math.abs(reader.pager.offset - 9 * reader.pager.slot) < 1, 5000, "page 10 at the top")
            // The page's foot under it in the column, in the print's digits.
            tryVerify(() => findChromes(reader).some(c => c.page === 10 && c.foot.visible && c.foot.model.digitsPrinted
                                                         && c.foot.model.labelScale > 0.05), 5000, "page 10's foot")
            reader.state.hideControls()
            tryCompare(reader, "chromeFade", 0)
            grabImage(root).save(testOutputDir + "/reader_continuous_printed_feet.png")
            SettingsController.setReaderSinglePage(false)
            tryVerify(() => !reader.state.continuousMode && reader.pager !== null, 5000, "the pager")
            tryCompare(reader.state.pageController, "position", 9)
            tryVerify(() => findChromes(reader).some(c => c.page === 10 && c.foot.visible && c.foot.model.digitsPrinted),
                      5000, "page 10's foot in the pager")
            grabImage(root).save(testOutputDir + "/reader_pager_printed_feet.png")
        }

        function test_jumpSlidesIntoFarPages() {
            reader.state.jumpToPage(300)
            tryCompare(reader.state.controller, "currentPage", 300, 3000)
            compare(reader.state.pageController.position, 299)
            tryVerify(() => !reader.state.programmaticMove, 3000)
        }
    }
}
