import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.QuranShell

// The reciters tab over scripted voices, light and dark: the four layouts and their columns
// as the lane widens, the header's two forms, a tile lifted and dragged into another place
// (the order stored), the reset with its undo, the catalogue loading and failed, the pull to
// refresh, the tafsir voices, and a tablet off the desktop with its transport bar.
// Screenshots are saved when SQ_SHOT_DIR is set.
TestCase {
    id: test
    name: "RecitersScreen"
    when: windowShown
    visible: true
    width: 900
    height: 1000

    Component {
        id: screenComponent
        QuranRecitersScreen { desktop: true }
    }
    Component {
        id: tabletComponent
        Window {
            width: 834
            height: 1112
            visible: true
            property alias screen: tabletScreen
            QuranRecitersScreen {
                id: tabletScreen
                anchors.fill: parent
                desktop: false
            }
        }
    }

    // The voice's page as its header shows it: the page's portrait, the other end of a flight.
    Component {
        id: voicePageComponent
        Item {
            id: voicePage
            property string voiceId: ""
            width: 420
            height: 1000
            ReciterHeader {
                id: header
                x: 16
                y: 64
                width: 388
                page: QtObject {
                    property string reciterId: voicePage.voiceId
                    property string reciterName: "عيّنة"
                    property string imageUrl: ""
                    property bool selected: true
                    property string capabilityLine: ""
                }
            }
        }
    }

    function init() {
        // A toast of an earlier case would stand over this one's pictures.
        if (AppToast.current)
            AppToast.current.closeEarly()
        phoneAudio.stop()
        shots.useDark(false)
        reciterTab.resetArrangement()
    }

    function makeScreen(w, h, scene, count) {
        const screen = createTemporaryObject(screenComponent, test, { width: w, height: h })
        verify(screen)
        reciterTab.stage(screen.tabState, scene, count === undefined ? 30 : count)
        TestFrames.render(screen)
        return screen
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
        if (item.contentItem && item.contentItem !== item)
            return findNamed(item.contentItem, name)
        return null
    }

    function shoot(item, name) {
        if (shots.dir.length === 0)
            return
        for (const dark of [false, true]) {
            shots.useDark(dark)
            TestFrames.render(item)
            wait(50)
            grabImage(item).save(shots.dir + "/" + name + (dark ? "_dark" : "_light") + ".png")
        }
        shots.useDark(false)
    }

    // A voice's tile and its page's header carry the same tag: the portrait flies between
    // them (held half way for the picture); a tile scrolled out of view gives no flight.
    function test_aVoicesPortraitFliesToItsPage() {
        const screen = makeScreen(420, 500, "grid")
        const id = screen.tabState.cells[0].id
        const portrait = findNamed(findNamed(screen, "reciterTile_" + id), "reciterCellPortrait")
        compare(portrait.SharedElement.tag, "reciter-portrait-" + id)
        const page = createTemporaryObject(voicePageComponent, test, { voiceId: id, x: 420 })
        compare(findNamed(page, "reciterHeaderPortrait").SharedElement.tag, portrait.SharedElement.tag)
        SharedElements.holdAt = 0.5
        const flights = Kit.flySharedElements(screen, page, screen, 300)
        compare(flights.length, 1)
        verify(flights[0].visible)
        compare(flights[0].source, portrait)
        TestFrames.render(screen)
        if (shots.dir.length > 0)
            grabImage(test).save(shots.dir + "/reciters_portrait_flight.png")
        flights[0].land()
        SharedElements.holdAt = -1

        screen.list.contentY = screen.list.contentHeight - screen.list.height
        tryVerify(() => !SharedElements.onScreen(portrait))
        compare(Kit.flySharedElements(screen, page, screen, 300).length, 0)
    }

    function test_theFourLayouts_data() {
        return [
            { tag: "two columns", layout: 0, columns: 2, rows: false },
            { tag: "three columns", layout: 1, columns: 3, rows: false },
            { tag: "list", layout: 2, columns: 1, rows: true },
            { tag: "names", layout: 3, columns: 1, rows: true }
        ]
    }
    function test_theFourLayouts(data) {
        const screen = makeScreen(420, 1000, "grid")
        const switcher = findNamed(screen, "reciterLayoutSwitch")
        verify(switcher)
        mouseClick(findNamed(switcher, "reciterLayout" + data.layout))
        tryCompare(screen.tabState, "layout", data.layout)
        compare(screen.tabState.geometry.columns, data.columns)
        compare(screen.tabState.rowLayout, data.rows)
        if (data.layout !== 0)
            tryVerify(() => reciterTab.storedLayout() === ["two", "three", "list", "names"][data.layout])
        compare(screen.grid.state.count, 6)
        verify(findNamed(screen, "selectedReciterCard"))
        verify(findNamed(screen, "reciterPlaylistsRow"))
        shoot(screen, "reciters_layout_" + ["two", "three", "list", "names"][data.layout])
    }

    function test_columnsGrowWithTheLane_data() {
        return [
            { tag: "narrow", width: 420, columns: 2 },
            { tag: "medium", width: 640, columns: 3 },
            { tag: "wide", width: 900, columns: 4 }
        ]
    }
    function test_columnsGrowWithTheLane(data) {
        const screen = makeScreen(data.width, 1000, "grid")
        compare(screen.tabState.geometry.columns, data.columns)
        compare(screen.tabState.contentWidth, Math.min(data.width, ShellTabLayout.tabBodyWidth(data.width, 1000)) - 36)
    }

    function test_headerShowsTheCountAndTheSavedList() {
        const screen = makeScreen(420, 1000, "offline")
        compare(screen.tabState.collectionSubtitle, "6 قارئاً · القائمة المحفوظة")
        compare(findNamed(screen, "selectedReciterName").text, "عبد الرحمن السالم")
        compare(findNamed(screen, "selectedReciterLine").text, "محملة 2 من 100 · قيد التنزيل 1")
        verify(findNamed(screen, "reciterHeaderPlain"))
        mouseClick(findNamed(screen, "reciterArrangePill"))
        verify(screen.tabState.arranging)
        tryVerify(() => findNamed(screen, "reciterHeaderArranging") !== null)
        // No saved order: no reset offered.
        compare(findNamed(screen, "reciterResetPill"), null)
        mouseClick(findNamed(screen, "reciterDonePill"))
        verify(!screen.tabState.arranging)
    }

    function test_aLiftedTileFollowsThePointerAndDropsIntoPlace() {
        const screen = makeScreen(420, 1000, "grid")
        const grid = screen.grid.state
        const first = findNamed(screen, "reciterTile_" + screen.tabState.cells[0].id)
        verify(first)
        // Outside arranging a long press both enters it and lifts the tile.
        const from = first.mapToItem(null, first.width / 2, first.height / 2)
        verify(grid.start(0, Qt.point(from.x, from.y)))
        verify(screen.tabState.arranging)
        const third = findNamed(screen, "reciterTile_" + screen.tabState.cells[3].id)
        const over = third.mapToItem(null, third.width / 2, third.height / 2)
        grid.move(Qt.point((from.x + over.x) / 2, (from.y + over.y) / 2 + 20))
        grid.move(Qt.point(over.x, over.y))
        compare(grid.targetIndex, 3)
        const copy = findNamed(test.Window.window.contentItem, "reciterCarriedCopy")
        verify(copy)
        tryVerify(() => grid.copyLift > 0.99, 3000)
        wait(400)
        if (shots.dir.length > 0) {
            for (const dark of [false, true]) {
                shots.useDark(dark)
                wait(80)
                grabImage(test.Window.window.contentItem).save(shots.dir + "/reciters_lifted" + (dark ? "_dark" : "_light") + ".png")
            }
            shots.useDark(false)
        }
        const ids = screen.tabState.cells.map(c => c.id)
        grid.end()
        tryVerify(() => !grid.dragging, 5000)
        compare(reciterTab.order(), [ids[1], ids[2], ids[3], ids[0], ids[4], ids[5]])
        reciterTab.republish()
        compare(screen.tabState.cells.map(c => c.id), reciterTab.order())
    }

    function test_aPressWhileArrangingLiftsTheTile() {
        const screen = makeScreen(420, 1000, "grid")
        screen.tabState.arranging = true
        const grid = screen.grid.state
        const tile = findNamed(screen, "reciterTile_" + screen.tabState.cells[1].id)
        const target = findNamed(screen, "reciterTile_" + screen.tabState.cells[0].id)
        const a = tile.mapToItem(test, tile.width / 2, tile.height / 2)
        const b = target.mapToItem(test, target.width / 2, target.height / 2)
        mousePress(test, a.x, a.y)
        tryVerify(() => grid.dragging, 3000)
        compare(grid.carriedIndex, 1)
        for (let i = 1; i <= 6; ++i)
            mouseMove(test, a.x + (b.x - a.x) * i / 6, a.y + (b.y - a.y) * i / 6, -1, Qt.LeftButton)
        compare(grid.targetIndex, 0)
        mouseRelease(test, b.x, b.y)
        tryVerify(() => !grid.dragging, 5000)
        compare(reciterTab.order()[0], "voice_1")
        compare(reciterTab.order().length, 6)
    }

    function test_resetOffersAnUndo() {
        const screen = makeScreen(420, 1000, "grid")
        const saved = screen.tabState.cells.map(c => c.id).reverse()
        reciterTab.setOrder(saved)
        screen.tabState.arranging = true
        tryVerify(() => findNamed(screen, "reciterResetPill") !== null)
        const reset = findNamed(screen, "reciterResetPill")
        mouseClick(reset)
        compare(reciterTab.order(), [])
        verify(AppToast.current)
        compare(AppToast.current.message, "عاد الترتيب الافتراضي")
        compare(AppToast.current.actionLabel, "تراجع")
        screen.tabState.undoReset()
        compare(reciterTab.order(), saved)
    }

    function test_catalogueStates_data() {
        return [
            { tag: "loading", scene: "loading", failed: false },
            { tag: "failed", scene: "failed", failed: true }
        ]
    }
    function test_catalogueStates(data) {
        const screen = makeScreen(420, 800, data.scene)
        const state = findNamed(screen, "reciterCatalogueState")
        verify(state)
        compare(state.failed, data.failed)
        compare(findNamed(screen, "selectedReciterCard"), null)
        compare(findNamed(screen, "reorderableReciterSliver"), null)
        shoot(screen, "reciters_catalogue_" + data.tag)
        if (data.failed) {
            state.retryAction()
            compare(reciterTab.commands(), ["refreshCatalog"])
        }
    }

    function test_pullingDownRefreshes() {
        const screen = makeScreen(420, 1000, "grid")
        const list = screen.list
        mousePress(list, 200, 100)
        for (let y = 110; y <= 400; y += 10)
            mouseMove(list, 200, y, -1, Qt.LeftButton)
        verify(findNamed(screen, "reciterPullIndicator"))
        mouseRelease(list, 200, 400)
        tryVerify(() => reciterTab.commands().indexOf("refreshAll") >= 0, 3000)
        compare(reciterTab.commands(), ["refreshCatalog", "refreshAll"])
        tryVerify(() => !screen.tabState.refreshing)
    }

    function test_tafsirVoicesTakeRoomOnlyWhenOffered() {
        const screen = makeScreen(420, 1000, "grid")
        compare(findNamed(screen.list.contentItem, "tafsirVoicesSection"), null)
        const hidden = screen.tafsirSection
        compare(hidden.height, 0)
        reciterTab.stageTafsir(hidden.model, 2)
        tryVerify(() => hidden.visible)
        verify(hidden.height > 60)
        compare(hidden.model.voices.length, 2)
        screen.list.contentY = screen.list.contentHeight - screen.list.height
        shoot(screen, "reciters_tafsir_voices")
        reciterTab.stageTafsir(hidden.model, 0)
        tryCompare(hidden, "height", 0)
    }

    function test_aTabletOffTheDesktopFloatsTheTransportBar() {
        verify(phoneAudio.playQueue(1, 3))
        const window = createTemporaryObject(tabletComponent, test)
        verify(window)
        const screen = window.screen
        reciterTab.stage(screen.tabState, "grid")
        TestFrames.render(screen)
        verify(screen.floatingWanted)
        compare(screen.contentBottom, 8 + 112)
        const bar = findNamed(screen, "recitersTransportBar")
        verify(bar)
        tryVerify(() => findNamed(bar, "reciter-transport-card") !== null, 3000)
        // The queue's reciter is marked playing.
        compare(screen.tabState.playingReciterId, screen.tabState.cells[0].id)
        verify(screen.tabState.cells[0].playing)
        wait(400)
        if (shots.dir.length > 0) {
            for (const dark of [false, true]) {
                shots.useDark(dark)
                wait(120)
                grabImage(window.contentItem).save(shots.dir + "/reciters_tablet" + (dark ? "_dark" : "_light") + ".png")
            }
            shots.useDark(false)
        }
    }

    function test_onTheDesktopNoBarAndNoAllowance() {
        const screen = makeScreen(420, 1000, "grid")
        compare(screen.contentBottom, 8)
        compare(findNamed(screen, "recitersTransportBar"), null)
    }
}
