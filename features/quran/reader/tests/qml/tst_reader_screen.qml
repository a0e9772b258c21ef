import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands
import Qirfa.Kit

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
            SettingsController.setReaderSinglePage(false)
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
            verify(!top.parent.visible)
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

        function test_jumpSlidesIntoFarPages() {
            reader.state.jumpToPage(300)
            tryCompare(reader.state.controller, "currentPage", 300, 3000)
            compare(reader.state.pageController.position, 299)
            tryVerify(() => !reader.state.programmaticMove, 3000)
        }
    }
}
