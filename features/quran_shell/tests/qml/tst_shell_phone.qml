import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranShell

// The shell's phone and tablet layouts (the shell made with `desktop: false`, as the phone
// test mode makes it): the bottom bar and its toast lift, landscape without a bar, the
// floating rail's slide and pill, the mini player over a queue of the scripted playback
// service, the tabs' clearance, and the artwork precache. Screenshots are saved when
// SQ_SHOT_DIR is set.
TestCase {
    id: test
    name: "ShellPhone"
    when: windowShown
    visible: true
    width: 1400
    height: 1400

    Component {
        id: shellComponent
        QuranShellScreen { desktop: false }
    }
    Component {
        id: desktopComponent
        QuranShellScreen { width: 1280; height: 860 }
    }
    Component {
        id: railComponent
        FloatingGlassRail {
            height: 900
            items: ShellLayoutRules.items(false)
        }
    }
    Component {
        id: precacheComponent
        ShellArtworkPrecache { width: 10; height: 10 }
    }

    function init() {
        phoneAudio.stop()
        shots.useDark(false)
    }

    function makeShell(w, h) {
        const shell = createTemporaryObject(shellComponent, test, { width: w, height: h })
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

    function visibleTabs(shell) {
        return shell.tabViews.filter(v => v && v.visible).map(v => v.viewKey)
    }

    function shoot(item, name) {
        if (shots.dir.length > 0)
            grabImage(item).save(shots.dir + "/" + name + ".png")
    }

    function test_phonePortraitHasItsBarAndLiftsToasts() {
        const shell = makeShell(390, 844)
        verify(shell.phoneLayout)
        compare(shell.tabletLayout, null)
        compare(shell.sidebar, null)
        const bar = shell.phoneLayout.bottomBar
        verify(bar.visible)
        compare(bar.height, 50)
        compare(bar.y, 844 - 50)
        compare(AppToast.bottomLift, 54)
        compare(shell.shellModel.guideNavHeight, 50)
        // The body ends above the bar: the bar never covers a tab.
        compare(shell.tabViews[0].height, 844 - 50)
        // The leftmost item opens the settings, the rightmost the mushaf; the selected one
        // takes the accent.
        mouseClick(bar, 20, 25)
        compare(shell.shellModel.index, 4)
        compare(visibleTabs(shell), ["settings-tab"])
        compare(bar.selectedPosition, 0)
        mouseClick(bar, 390 - 20, 25)
        compare(shell.shellModel.index, 0)
        mouseClick(bar, 390 / 2, 25)
        compare(shell.shellModel.index, 2)
        const item = findNamed(bar, "shell-bar-item-2")
        compare(item.Accessible.name, "القراء")
        verify(item.Accessible.selected)
    }

    function test_phoneLandscapeHasNoBarNoPlayerAndNoTourRectangle() {
        verify(phoneAudio.playQueue(1, 2))
        const shell = makeShell(844, 390)
        verify(shell.phoneLayout)
        verify(!shell.phoneLayout.bottomBar.visible)
        compare(shell.phoneLayout.floatingPlayer, null)
        compare(AppToast.bottomLift, 0)
        compare(shell.shellModel.guideNavHeight, 0)
        shell.shellModel.applyPageIndex(4)
        compare(shell.phoneLayout.floatingPlayer, null)
        compare(shell.tabViews[4].height, 390)
    }

    // The reciters tab, made on its first showing, takes the shell's platform flag.
    function test_recitersTabTakesTheShellsPlatformFlag() {
        const shell = makeShell(400, 800)
        shell.shellModel.applyPageIndex(2)
        TestFrames.render(shell)
        verify(shell.tabViews[2])
        compare(shell.tabViews[2].desktop, false)
    }

    function test_desktopRunKeepsTheDesktopLayout() {
        const shell = createTemporaryObject(desktopComponent, test)
        TestFrames.render(shell)
        verify(shell.sidebar)
        compare(shell.phoneLayout, null)
        compare(shell.tabletLayout, null)
        compare(shell.shellModel.guideNavHeight, 0)
        verify(shell.tabViews[0].isDesktop)
    }

    function test_miniPlayerShowsOffTheMushafAndLeavesAtOnceOnIt() {
        const shell = makeShell(390, 844)
        verify(shell.tabViews[0].isDesktop === false)
        const player = shell.phoneLayout.floatingPlayer
        verify(player)
        compare(player.state.lift, 48)
        verify(phoneAudio.playQueue(1, 3))
        // On the mushaf tab it waits out of view and frozen.
        compare(player.state.t, 0)
        verify(!player.state.live)
        verify(!player.state.inLayout)
        // Another tab: in place at once, without sliding.
        shell.shellModel.applyPageIndex(4)
        compare(player.state.t, 1)
        verify(player.state.live)
        const lane = findNamed(player, "shell-floating-lane")
        verify(lane)
        tryVerify(() => lane.height > 0)
        compare(lane.y + lane.height, 844 - 48)
        const transport = findNamed(player, "reciter-transport-bar")
        verify(transport)
        compare(transport.state.titleSurah, 1)
        tryVerify(() => findNamed(player, "reciter-transport-card") !== null)
        shoot(shell, "phone-mini-player-settings-light")
        // Back on the mushaf: gone at once.
        shell.shellModel.applyPageIndex(0)
        compare(player.state.t, 0)
        verify(!lane.visible)
        verify(!player.state.live)
    }

    function test_idleQueueLeavesTheEmptyFrameAndNoClearance() {
        const shell = makeShell(390, 844)
        shell.shellModel.applyPageIndex(4)
        const player = shell.phoneLayout.floatingPlayer
        verify(player.state.inLayout)
        const lane = findNamed(player, "shell-floating-lane")
        verify(lane)
        compare(findNamed(player, "reciter-transport-card"), null)
        compare(findNamed(shell.tabViews[4], "settings-bottom-space").height, 112)
    }

    function test_studySavedAndSettingsGainClearanceOnlyWhileActive() {
        const shell = makeShell(390, 844)
        const extras = () => shell.tabPages.map(p => p.clearance.extra)
        compare(extras(), [0, 0, 0, 0, 0])
        verify(phoneAudio.playQueue(2, 2))
        compare(extras(), [0, 104, 0, 104, 104])
        shell.shellModel.applyPageIndex(4)
        compare(findNamed(shell.tabViews[4], "settings-bottom-space").height, 112 + 104)
        shell.shellModel.applyPageIndex(3)
        verify(phoneAudio.stop())
        compare(extras(), [0, 0, 0, 0, 0])
        // The tablet layout has no floating player and asks for no clearance.
        verify(phoneAudio.playQueue(2, 2))
        const tablet = makeShell(1024, 1366)
        compare(tablet.tabPages.map(p => p.clearance.extra), [0, 0, 0, 0, 0])
    }

    function test_aDragThatScrollsFoldsTheExpandedPlayer() {
        const shell = makeShell(390, 844)
        shell.shellModel.applyPageIndex(4)
        TestFrames.render(shell)
        const flick = shell.tabViews[4].flickable
        shell.shellModel.playerExpanded = true
        mousePress(flick, 200, 500)
        for (let i = 1; i <= 12; ++i)
            mouseMove(flick, 200, 500 - i * 20)
        mouseRelease(flick, 200, 260)
        compare(shell.shellModel.playerExpanded, false)
        // A tap that scrolls nothing leaves it as it is.
        shell.shellModel.applyPageIndex(1)
        shell.shellModel.playerExpanded = true
        mouseClick(shell.tabViews[1], 200, 400)
        compare(shell.shellModel.playerExpanded, true)
        shell.shellModel.playerExpanded = false
    }

    function test_tabletRailSlidesAwayWhileTheReaderHidesItsBars() {
        const shell = makeShell(1024, 1366)
        verify(shell.tabletLayout)
        const rail = shell.tabletLayout.rail
        verify(rail.visible)
        compare(rail.width, 92)
        compare(rail.x, 1024 - 92)
        compare(rail.slide.value, 1)
        compare(AppToast.bottomLift, 0)
        compare(shell.shellModel.guideNavHeight, 0)
        shoot(shell, "tablet-rail-shown-light")
        shell.shellModel.reportControlsVisibility(false)
        // No pointers from the moment it hides, offstage once it has slid.
        verify(!rail.enabled)
        verify(rail.visible)
        tryCompare(rail, "visible", false)
        compare(rail.slide.value, 0)
        shoot(shell, "tablet-rail-hidden-light")
        // Any other tab brings it back.
        shell.shellModel.applyPageIndex(3)
        verify(rail.enabled)
        tryCompare(rail.slide, "value", 1)
        // Back to the reader: its bars show again, and so does the rail.
        shell.shellModel.applyPageIndex(0)
        verify(shell.shellModel.navVisible)
        verify(rail.enabled)
    }

    function test_tabChangeMovesThePillWithoutSliding() {
        const shell = makeShell(1024, 1366)
        const rail = shell.tabletLayout.rail
        const pill = findNamed(rail, "floating-rail-pill")
        verify(pill)
        compare(rail.selectedIndex, 4)
        compare(pill.y, rail.geometry.pill.y)
        // The settings item is the topmost; tapping it selects tab 4.
        const settingsItem = findNamed(rail, "floating-rail-item-0")
        verify(settingsItem.Accessible.name === "الإعدادات")
        verify(!settingsItem.Accessible.selected)
        mouseClick(settingsItem)
        compare(shell.shellModel.index, 4)
        compare(rail.selectedIndex, 0)
        verify(settingsItem.Accessible.selected)
        verify(!rail.slide.sliding)
        compare(rail.slide.value, 1)
        // The pill is on its way (320 ms) to the new place.
        verify(pill.y > rail.geometry.pill.y)
        tryCompare(pill, "y", rail.geometry.pill.y)
        compare(rail.slide.value, 1)
        // A tap on the selected item still reports it.
        mouseClick(settingsItem)
        compare(shell.shellModel.index, 4)
    }

    function test_tabsAreClearOfTheRailAndTheReaderOnlyInLandscape() {
        const portrait = makeShell(1024, 1366)
        portrait.shellModel.applyPageIndex(1)
        compare(portrait.tabViews[1].width, 1024 - 184)
        compare(portrait.tabViews[0].width, 1024)
        const landscape = makeShell(1366, 1024)
        landscape.shellModel.applyPageIndex(1)
        compare(landscape.tabViews[1].width, 1366 - 184)
        compare(landscape.tabViews[0].width, 1366 - 184)
    }

    function test_hiddenRailLetsTapsThroughAndStartsOffstageWhenMadeHidden() {
        const under = createTemporaryObject(tapCatcher, test)
        const rail = createTemporaryObject(railComponent, test, { hidden: true, x: 200 })
        TestFrames.render(rail)
        verify(!rail.visible)
        compare(rail.slide.value, 0)
        mouseClick(test, 200 + 40, 450)
        compare(under.taps, 1)
        rail.hidden = false
        verify(rail.enabled)
        tryCompare(rail, "visible", true)
        tryCompare(rail.slide, "value", 1)
        // Shown, the capsule takes the tap.
        let selected = -1
        rail.selected.connect(i => selected = i)
        mouseClick(test, 200 + 44, rail.geometry.capsule.y + rail.geometry.panelPadding + rail.geometry.itemExtent * 2.5)
        compare(selected, 2)
        compare(under.taps, 1)
        rail.hidden = true
        mouseClick(test, 200 + 44, rail.geometry.capsule.y + rail.geometry.panelPadding + rail.geometry.itemExtent * 2.5)
        compare(under.taps, 2)
    }

    Component {
        id: tapCatcher
        MouseArea {
            property int taps: 0
            width: test.width
            height: test.height
            onClicked: taps++
        }
    }

    function test_transportShowsNothingWithoutAnAudioService() {
        const shell = makeShell(390, 844)
        verify(phoneAudio.playQueue(1, 1))
        shell.shellModel.applyPageIndex(4)
        const player = shell.phoneLayout.floatingPlayer
        tryVerify(() => findNamed(player, "reciter-transport-card") !== null)
        player.state.service = null
        compare(findNamed(player, "shell-floating-lane"), null)
        compare(findNamed(player, "reciter-transport-card"), null)
    }

    function test_precacheAsksOnceForEachNewReciter() {
        const precache = createTemporaryObject(precacheComponent, test, { reciterId: "qaloon_a" })
        tryCompare(precache, "precacheCount", 1)
        compare(precache.lastPrecached, "qaloon_a")
        precache.reciterId = "qaloon_a"
        precache.reciterId = null
        compare(precache.precacheCount, 1)
        precache.reciterId = "qaloon_a"
        compare(precache.precacheCount, 1)
        precache.reciterId = "qaloon_b"
        compare(precache.precacheCount, 2)
        compare(precache.lastPrecached, "qaloon_b")
    }

    function test_phoneLayoutPrecachesTheAccessorysReciter() {
        const shell = makeShell(390, 844)
        verify(phoneAudio.playQueue(1, 1))
        const id = shell.shellModel.playerAccessory.reciterId
        verify(id.length > 0)
        tryCompare(shell.phoneLayout, "lastPrecached", id)
        const count = shell.phoneLayout.precacheCount
        verify(phoneAudio.stop())
        verify(phoneAudio.playQueue(2, 2))
        compare(shell.phoneLayout.precacheCount, count)
    }

    function test_screenshots_data() {
        return [{tag: "light", dark: false}, {tag: "dark", dark: true}]
    }
    function test_screenshots(data) {
        shots.useDark(data.dark)
        const phone = makeShell(390, 844)
        shoot(phone, "phone-portrait-" + data.tag)
        verify(phoneAudio.playQueue(18, 19))
        phone.shellModel.applyPageIndex(4)
        TestFrames.render(phone)
        shoot(phone, "phone-mini-player-settings-" + data.tag)
        const landscape = makeShell(844, 390)
        shoot(landscape, "phone-landscape-" + data.tag)
        const tablet = makeShell(1024, 1366)
        tablet.shellModel.applyPageIndex(3)
        TestFrames.render(tablet)
        shoot(tablet, "tablet-rail-" + data.tag)
    }
}
