import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands

// The shell in a window: its tabs, the Ctrl shortcuts through the real key path, and
// screenshots of the shell in light and dark (saved when SQ_SHOT_DIR is set).
TestCase {
    id: test
    name: "QuranShell"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    Component {
        id: shellComponent
        QuranShellScreen { width: test.width; height: test.height }
    }

    SignalSpy {
        id: navigation
        target: ShellNavigation
        signalName: "requested"
    }

    function makeShell() {
        const shell = createTemporaryObject(shellComponent, test)
        verify(shell)
        TestFrames.render(shell)
        return shell
    }

    function visibleTabs(shell) {
        return shell.tabViews.filter(v => v && v.visible).map(v => v.viewKey)
    }

    function test_opensOnTheMushafTabWithFiveDestinations() {
        const shell = makeShell()
        compare(shell.shellModel.index, 0)
        compare(visibleTabs(shell), ["quran-reader-tab"])
        compare(shell.shellModel.labels.length, 5)
    }

    // Only the mushaf is built with the shell; another tab's view comes on its first showing
    // and stays, the same view with its state, after the user goes back to the mushaf.
    function test_aTabIsBuiltWhenFirstShownAndKept_data() {
        return [{tag: "study", key: Qt.Key_2, tab: 1, view: "tools-tab"},
                {tag: "reciters", key: Qt.Key_3, tab: 2, view: "reciters-tab"},
                {tag: "saved", key: Qt.Key_4, tab: 3, view: "bookmarks-tab"},
                {tag: "settings", key: Qt.Key_Comma, tab: 4, view: "settings-tab"}]
    }
    function test_aTabIsBuiltWhenFirstShownAndKept(data) {
        const shell = makeShell()
        const built = () => shell.tabViews.map(v => v !== null)
        compare(built(), [true, false, false, false, false])
        keyClick(data.key, Qt.ControlModifier)
        const expected = [true, false, false, false, false]
        expected[data.tab] = true
        compare(built(), expected)
        const view = shell.tabViews[data.tab]
        compare(view.viewKey, data.view)
        view.objectName = "kept-" + data.tag
        keyClick(Qt.Key_1, Qt.ControlModifier)
        compare(visibleTabs(shell), ["quran-reader-tab"])
        compare(built(), expected)
        verify(shell.tabViews[data.tab] === view)
        keyClick(data.key, Qt.ControlModifier)
        compare(visibleTabs(shell), [data.view])
        compare(shell.tabViews[data.tab].objectName, "kept-" + data.tag)
    }

    // The saved tab, made on its first showing, still follows the shell: it is active while it
    // is the selected tab, and its page opening and bookmark changes reach the shell's state.
    function test_theSavedTabBuiltOnFirstShowingIsWiredToTheShell() {
        const shell = makeShell()
        keyClick(Qt.Key_4, Qt.ControlModifier)
        const saved = shell.tabViews[3]
        compare(saved.active, true)
        keyClick(Qt.Key_2, Qt.ControlModifier)
        compare(saved.active, false)
        keyClick(Qt.Key_4, Qt.ControlModifier)
        compare(saved.active, true)

        const revision = shell.shellModel.bookmarksRevision
        saved.changed()
        compare(shell.shellModel.bookmarksRevision, revision + 1)
        saved.openPage(5)
        compare(shell.shellModel.index, 0)
        compare(visibleTabs(shell), ["quran-reader-tab"])
    }

    function test_ctrlKeysSwitchTabsAndOpenSearch() {
        const shell = makeShell()
        const keys = [[Qt.Key_2, "tools-tab"], [Qt.Key_3, "reciters-tab"], [Qt.Key_4, "bookmarks-tab"],
                      [Qt.Key_Comma, "settings-tab"], [Qt.Key_1, "quran-reader-tab"], [Qt.Key_5, "settings-tab"]]
        for (const [key, view] of keys) {
            keyClick(key, Qt.ControlModifier)
            compare(visibleTabs(shell), [view])
        }
        navigation.clear()
        keyClick(Qt.Key_F, Qt.ControlModifier)
        compare(navigation.count, 1)
        compare(navigation.signalArguments[0][0], "/quran/search")
        const before = shell.shellModel.sidebarCollapsed
        shell.shellModel.windowWidth = 1280
        keyClick(Qt.Key_B, Qt.ControlModifier)
        compare(shell.shellModel.sidebarChoice, true)
        keyClick(Qt.Key_B, Qt.ControlModifier)
        compare(shell.shellModel.sidebarChoice, false)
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

    // The settings tab is the settings page; its tour row brings the mushaf back.
    function test_settingsTourRowShowsTheMushaf() {
        const shell = makeShell()
        keyClick(Qt.Key_Comma, Qt.ControlModifier)
        const settings = shell.tabViews[4]
        compare(visibleTabs(shell), ["settings-tab"])
        verify(findNamed(settings, "section-reader"))
        const flick = settings.flickable
        flick.contentY = flick.contentHeight - flick.height
        TestFrames.render(shell)
        const row = findNamed(settings, "row-tour")
        verify(row)
        mouseClick(row, 120, row.height / 2)
        tryCompare(shell.shellModel, "index", 0)
        compare(visibleTabs(shell), ["quran-reader-tab"])
    }

    function test_readerKeysTurnLeavesOnlyOnTheMushafTab() {
        const shell = makeShell()
        const reader = shell.tabViews[0]
        tryCompare(reader.state, "started", true)
        verify(DesktopReaderCommands.hasReader)
        tryCompare(DesktopReaderCommands, "readerInView", true)
        // A leaf is one page, or two in the spread this wide window shows.
        const first = reader.state.currentPage
        keyClick(Qt.Key_Left)
        tryVerify(() => reader.state.currentPage > first)
        const next = reader.state.currentPage
        keyClick(Qt.Key_Right)
        tryCompare(reader.state, "currentPage", first)
        keyClick(Qt.Key_Space)
        tryCompare(reader.state, "currentPage", next)
        keyClick(Qt.Key_Space, Qt.ShiftModifier)
        tryCompare(reader.state, "currentPage", first)
        keyClick(Qt.Key_PageDown)
        tryCompare(reader.state, "currentPage", next)
        keyClick(Qt.Key_PageUp)
        tryCompare(reader.state, "currentPage", first)

        // On another tab the reader is hidden and the leaf keys do nothing.
        keyClick(Qt.Key_2, Qt.ControlModifier)
        tryCompare(DesktopReaderCommands, "readerInView", false)
        keyClick(Qt.Key_Left)
        wait(50)
        compare(reader.state.currentPage, first)
        // Back on the mushaf tab the keys have focus again and the reader counts a re-entry.
        const entries = shell.shellModel.readerEntries
        keyClick(Qt.Key_1, Qt.ControlModifier)
        compare(shell.shellModel.readerEntries, entries + 1)
        tryCompare(DesktopReaderCommands, "readerInView", true)
        keyClick(Qt.Key_Left)
        tryCompare(reader.state, "currentPage", next)
    }

    // The app's route query reaches the reader: while a sheet (a kit route) is open the
    // reader's route is not current, so its start-up offers and its ticker wait; closed, it is.
    Component {
        id: routeComponent
        QtObject { function dismiss() {} }
    }
    function test_theReadersRouteIsNotCurrentUnderASheet() {
        const shell = makeShell()
        const reader = shell.tabViews[0]
        tryCompare(reader.state, "started", true)
        verify(ShellNavigation.shellCurrent)
        verify(reader.state.routeCurrent)
        const route = createTemporaryObject(routeComponent, test)
        KitWindow.pushRoute(route)
        verify(!ShellNavigation.shellCurrent)
        verify(!reader.state.routeCurrent)
        KitWindow.removeRoute(route)
        verify(ShellNavigation.shellCurrent)
        verify(reader.state.routeCurrent)
    }

    function shoot(item, name) {
        if (shots.dir.length > 0)
            grabImage(item).save(shots.dir + "/" + name + ".png")
    }

    function test_screenshots_data() {
        return [{tag: "light", dark: false}, {tag: "dark", dark: true}]
    }
    function test_screenshots(data) {
        shots.useDark(data.dark)
        const shell = makeShell()
        shoot(shell, "shell-mushaf-" + data.tag)
        keyClick(Qt.Key_4, Qt.ControlModifier)
        TestFrames.render(shell)
        shoot(shell, "shell-saved-" + data.tag)
        shots.useDark(false)
    }
}
