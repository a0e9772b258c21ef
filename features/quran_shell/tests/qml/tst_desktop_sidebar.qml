import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands

// The desktop sidebar in the shell: its rows, collapse and expand, the browser following the
// reader, the reading controls and the saved tab; screenshots of each (SQ_SHOT_DIR).
TestCase {
    id: test
    name: "DesktopSidebar"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    Component {
        id: shellComponent
        QuranShellScreen { width: test.width; height: test.height }
    }

    // The application mirrors everything for right to left; the shell is laid out inside that.
    Component {
        id: mirroredShellComponent
        Item {
            property alias shell: mirroredShell
            width: test.width
            height: test.height
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            QuranShellScreen { id: mirroredShell; anchors.fill: parent }
        }
    }

    function makeShell() {
        const shell = createTemporaryObject(shellComponent, test)
        verify(shell)
        TestFrames.render(shell)
        return shell
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function shoot(item, name) {
        if (shots.dir.length > 0)
            grabImage(item).save(shots.dir + "/" + name + ".png")
    }

    function settle(shell) {
        wait(300)
        TestFrames.render(shell)
    }

    function init() {
        shots.useDark(false)
    }

    function test_fiveRowsWithHintsAndARowSelectsItsTab() {
        const shell = makeShell()
        const sidebar = shell.sidebar
        tryCompare(sidebar, "width", 320)
        for (let i = 0; i < 5; ++i) {
            const row = findNamed(sidebar, "sidebarRow" + i)
            verify(row, "row " + i)
            verify(row.hint.indexOf("Ctrl+") >= 0)
        }
        const clicks = shots.selectionClicks()
        mouseClick(findNamed(sidebar, "sidebarRow4"))
        compare(shell.shellModel.index, 4)
        compare(shots.selectionClicks(), clicks + 1)
        mouseClick(findNamed(sidebar, "sidebarRow0"))
        compare(shell.shellModel.index, 0)
    }

    function test_underTheAppsMirroringTheSidebarStaysAtTheRightEdge() {
        const holder = createTemporaryObject(mirroredShellComponent, test)
        verify(holder)
        TestFrames.render(holder)
        const sidebar = holder.shell.sidebar
        tryCompare(sidebar, "width", 320)
        const place = sidebar.mapToItem(holder, 0, 0)
        compare(place.x + sidebar.width, holder.width)
        // The row reads right to left: its label lies left of its icon.
        const row = findNamed(sidebar, "sidebarRow0")
        verify(row)
        const glyph = findNamed(row, "sidebarRowGlyph")
        verify(glyph)
        verify(glyph.mapToItem(row, 0, 0).x > row.width / 2, "the icon leads at the right")
    }

    function test_toggleRowCollapsesAndExpands() {
        const shell = makeShell()
        const sidebar = shell.sidebar
        tryCompare(sidebar, "width", 320)
        verify(findNamed(sidebar, "browseList0"))
        mouseClick(findNamed(sidebar, "sidebarToggle"))
        compare(shell.shellModel.sidebarCollapsed, true)
        // The lower section goes at once; the width follows over 220 ms.
        verify(!findNamed(sidebar, "browseList0"))
        verify(sidebar.width > 68)
        tryCompare(sidebar, "width", 68)
        tryCompare(DesktopReaderFlags, "sidebarShowsReading", false)
        TestFrames.render(shell)
        shoot(shell, "sidebar-collapsed")
        keyClick(Qt.Key_B, Qt.ControlModifier)
        tryCompare(sidebar, "width", 320)
        tryCompare(DesktopReaderFlags, "sidebarShowsReading", true)
    }

    function test_aNarrowWindowStaysCollapsed() {
        const shell = makeShell()
        shell.width = 900
        compare(shell.shellModel.sidebarCollapsed, true)
        tryCompare(shell.sidebar, "width", 68)
        keyClick(Qt.Key_B, Qt.ControlModifier)
        compare(shell.shellModel.sidebarCollapsed, true)
        keyClick(Qt.Key_B, Qt.ControlModifier)
        shell.width = 1280
        tryCompare(shell.sidebar, "width", 320)
    }

    function test_browserMarksTheCurrentEntryAndATapShowsTheMushaf() {
        const shell = makeShell()
        const sidebar = shell.sidebar
        const list = findNamed(sidebar, "browseList0")
        tryVerify(() => list.count === 3)
        const controller = list.model
        keyClick(Qt.Key_2, Qt.ControlModifier)
        compare(shell.shellModel.index, 1)
        // A tap on surah 3 jumps and brings the mushaf forward.
        TestFrames.render(shell)
        const row = list.itemAtIndex(2)
        verify(row)
        mouseClick(row)
        tryCompare(shell.shellModel, "index", 0)
        tryCompare(list.model, "currentIndex", 2)
        verify(list.itemAtIndex(2).current)
        // Each mode shows its own list.
        for (let mode = 1; mode < 4; ++mode) {
            mouseClick(findNamed(sidebar, "browseMode" + mode))
            compare(shell.shellModel.browseMode, mode)
            const shown = findNamed(sidebar, "browseList" + mode)
            verify(shown)
            tryVerify(() => shown.count > 0)
            verify(shown.model.currentIndex >= 0)
        }
    }

    function test_continuousScrollSwitchFlipsTheSetting() {
        const shell = makeShell()
        tryVerify(() => DesktopReaderCommands.hasReader)
        const row = findNamed(shell.sidebar, "continuousScrollRow")
        verify(row)
        const before = row.value
        mouseClick(row, row.width / 2, row.height / 2)
        tryCompare(row, "value", !before)
        mouseClick(findNamed(shell.sidebar, "continuousScrollSwitch"))
        tryCompare(row, "value", before)
    }

    // A palette switched while the shell shows recolours the washed rows too (they once kept
    // the light wash under a dark palette, light text on a light card).
    function test_washedRowsFollowAPaletteSwitch() {
        const shell = makeShell()
        tryVerify(() => DesktopReaderCommands.hasReader)
        const row = findNamed(shell.sidebar, "continuousScrollRow")
        verify(row)
        // Colours as text: a value read from a property keeps reading the property.
        const light = String(row.color)
        compare(light, String(AppColors.chrome.inkWash(0.05)))
        shots.useDark(true)
        verify(AppColors.isDark)
        compare(String(row.color), String(AppColors.chrome.inkWash(0.05)))
        verify(String(row.color) !== light, light)
        shots.useDark(false)
        compare(String(row.color), light)
    }

    // The listening card's gear opens the reader settings over the window; dismissed, the
    // window has no sheet left.
    function test_theListeningCardsGearOpensTheReaderSettings() {
        const shell = makeShell()
        tryVerify(() => DesktopReaderCommands.hasReader)
        const gear = findNamed(shell.sidebar, "settingsAction")
        verify(gear)
        compare(KitWindow.topRoute(), null)
        mouseClick(gear)
        let route = null
        tryVerify(() => (route = KitWindow.topRoute()) !== null)
        tryVerify(() => route.sheet && findNamed(route.sheet, "reader-settings-sheet") !== null)
        tryCompare(route, "progress", 1)
        route.dismiss()
        tryVerify(() => KitWindow.topRoute() === null)
    }

    // The listening card's ayah steps go the reader's way (its tray walk follows, turns and
    // toasts), not straight to the engine.
    function test_theListeningCardStepsThroughTheReader() {
        const shell = makeShell()
        tryVerify(() => DesktopReaderCommands.hasReader)
        const player = findNamed(shell.sidebar, "sidebarPlayer")
        verify(player)
        verify(typeof player.state.stepHandler === "function", "the card hands its steps on")
        verify(player.state.stepHandler(-1), "the reader takes the step")
        compare(player.toastGlyph("nextAyah"), 0xF051)
    }

    function test_startingAutoScrollBringsTheMushafForward() {
        const shell = makeShell()
        tryVerify(() => DesktopReaderCommands.autoScroll !== null)
        keyClick(Qt.Key_Comma, Qt.ControlModifier)
        compare(shell.shellModel.index, 4)
        const toggle = findNamed(findNamed(shell.sidebar, "sidebarAutoScroll"), "playToggle")
        verify(toggle)
        compare(findNamed(findNamed(shell.sidebar, "sidebarAutoScroll"), "label").text, "تمرير تلقائي")
        mouseClick(toggle)
        compare(shell.shellModel.index, 0)
        // The stepper sends the level to the reader, which shows it back.
        const level = DesktopReaderCommands.autoScroll.level
        mouseClick(findNamed(findNamed(shell.sidebar, "sidebarAutoScroll"), "faster"))
        tryCompare(DesktopReaderCommands.autoScroll, "level", level + 1)
        mouseClick(findNamed(findNamed(shell.sidebar, "sidebarAutoScroll"), "slower"))
        tryCompare(DesktopReaderCommands.autoScroll, "level", level)
    }

    function test_savedTabListsOpensAndRemovesPages() {
        shots.setSavedPages(["12", "x", "3", "12"])
        const shell = makeShell()
        keyClick(Qt.Key_4, Qt.ControlModifier)
        const saved = shell.tabViews[3]
        saved.state.segment = 1
        tryCompare(saved.state, "loading", false)
        const cards = findNamed(saved, "savedPageCards")
        verify(cards)
        tryCompare(cards, "count", 3)
        compare(saved.state.pages, [3, 12, 12])
        const revision = shell.shellModel.bookmarksRevision
        TestFrames.render(shell)
        const second = cards.itemAtIndex(1)
        const bin = findNamed(second, "cardDelete")
        verify(bin)
        mouseClick(bin)
        tryCompare(cards, "count", 1)
        compare(shots.savedPages(), ["3"])
        compare(shell.shellModel.bookmarksRevision, revision + 1)
        compare(shell.shellModel.index, 3)
        // Opening a card moves the reader there and shows it.
        mouseClick(cards.itemAtIndex(0))
        compare(shell.shellModel.index, 0)
        shots.setSavedPages([])
    }

    function test_savedTabListsTheMarksWithoutAHeader() {
        shots.setMarks(["2:5:1", "1:3:0"])
        const shell = makeShell()
        keyClick(Qt.Key_4, Qt.ControlModifier)
        const saved = shell.tabViews[3]
        compare(saved.state.segment, 0)
        const marks = findNamed(saved, "savedMarks")
        verify(marks && marks.visible)
        compare(marks.closeOnOpen, false)
        compare(marks.header, null)
        verify(marks.bottomInset >= 112)
        tryCompare(marks.state, "count", 2, 5000)
        compare(marks.state.shown[0].surah, 2)
        tryVerify(() => findNamed(marks.list.contentItem, "markCard0") !== null)
        verify(!findNamed(saved, "savedHeaderTitle"))
        // An opened mark shows the reader at its page, the tab left as it is.
        marks.openPage(4)
        compare(shell.shellModel.index, 0)
        shots.setMarks([])
    }

    function test_screenshots_data() {
        return [{tag: "light", dark: false}, {tag: "dark", dark: true}]
    }
    function test_screenshots(data) {
        shots.useDark(data.dark)
        shots.setSavedPages(["2", "5", "6"])
        const shell = makeShell()
        const sidebar = shell.sidebar
        tryCompare(sidebar, "width", 320)
        for (let mode = 0; mode < 4; ++mode) {
            shell.shellModel.browseMode = mode
            settle(shell)
            shoot(shell, "sidebar-browse" + mode + "-" + data.tag)
        }
        shell.shellModel.browseMode = 0
        keyClick(Qt.Key_4, Qt.ControlModifier)
        const saved = shell.tabViews[3]
        saved.state.segment = 1
        tryCompare(saved.state, "loading", false)
        settle(shell)
        shoot(shell, "saved-cards-" + data.tag)
        shots.setSavedPages([])
        saved.state.load()
        tryCompare(saved.state, "loading", false)
        settle(shell)
        shoot(shell, "saved-empty-" + data.tag)
        saved.state.segment = 0
        settle(shell)
        shoot(shell, "saved-marks-" + data.tag)
        mouseClick(findNamed(sidebar, "sidebarToggle"))
        tryCompare(sidebar, "width", 68)
        settle(shell)
        shoot(shell, "sidebar-collapsed-" + data.tag)
        keyClick(Qt.Key_B, Qt.ControlModifier)
        shots.useDark(false)
    }
}
