import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Tasmee

// The recitation history screen pushed over a page stack, over the seeded history (2:6
// troubled in two sittings, its voice kept in the later one; 2:9 due for revision): the list
// with its figures, spot, stale ayah and sittings; a sitting's sheet, a unit opening the spot's
// sheet, its open button closing the screen on the page; a sheet closed by dragging stops the
// player; a swipe deletes; "إلغاء" keeps everything and "مسح" empties to the empty view.
// Screenshots of the list, both sheets and the empty view, light and dark.
TestCase {
    id: testCase
    name: "TasmeeHistoryScreen"
    when: windowShown
    visible: true
    width: 420
    height: 860

    property var jumps: []

    Component {
        id: hostComponent
        Item {
            width: testCase.width
            height: testCase.height
            property alias stack: stack
            StackView {
                id: stack
                anchors.fill: parent
                initialItem: Item { objectName: "readerPage" }
            }
        }
    }
    Component {
        id: screenComponent
        TasmeeHistoryScreen {}
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item) {
            const found = findNamed(item.contentItem, name)
            if (found)
                return found
        }
        return null
    }

    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }

    // Scrolls the screen's list until the item is inside it.
    function reveal(screen, item) {
        const list = screen.list
        const y = item.mapToItem(list.contentItem, 0, 0).y
        list.contentY = Math.max(0, Math.min(y - 40, list.contentHeight - list.height))
        TestFrames.render(testCase)
    }

    // Until the item has stopped moving (a sheet still fitting its grown content moves it).
    function settled(item) {
        let last = null
        tryVerify(() => {
            TestFrames.render(testCase)
            const at = item.mapToItem(testCase, 0, 0)
            const still = last !== null && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5
            last = at
            return still
        }, 10000)
    }

    function click(item) {
        verify(item, "an item to press")
        settled(item)
        verify(item.visible, item.objectName + " is shown")
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function open(seed) {
        tasmeeTest.reseed(seed)
        testCase.jumps = []
        const host = createTemporaryObject(hostComponent, testCase)
        host.stack.push(screenComponent, { jumpToPage: page => { testCase.jumps = testCase.jumps.concat([page]) } })
        tryVerify(() => !host.stack.busy)
        const screen = host.stack.currentItem
        tryVerify(() => !screen.history.loading, 5000)
        return host
    }

    function topSheet() {
        tryVerify(() => KitWindow.topRoute() !== null, 3000)
        const route = KitWindow.topRoute()
        verify(route, "a sheet")
        tryCompare(route, "progress", 1)
        return route
    }

    function cleanup() {
        while (KitWindow.topRoute())
            KitWindow.topRoute().dismiss()
        tryVerify(() => KitWindow.topRoute() === null, 3000)
        tasmeeTest.palette(false)
    }
    function cleanupTestCase() {
        // The next tests read the history as first seeded.
        tasmeeTest.reseed(true)
    }

    function test_theList_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theList(data) {
        tasmeeTest.palette(data.dark)
        const host = open(true)
        const screen = host.stack.currentItem
        compare(findNamed(screen, "savedHeaderSubtitle").text, Numerals.format("3 جلسة"))
        compare(findNamed(screen, "tasmeeStatAyahs").text, Numerals.format("3"))
        const spot = findNamed(screen, "tasmeeTroubleRow0")
        verify(spot)
        compare(findNamed(spot, "tasmeeTroubleTitle").text, Numerals.format(screen.history.surahName(2) + " · الآية 6"))
        verify(findNamed(spot, "tasmeeTroubleVoice").visible, "8000 bytes or more and a sitting: the button")
        // The words are read from the Quran text: the flagged word is marked.
        tryVerify(() => findNamed(spot, "tasmeeTroubleAyah").visible, 5000)
        verify(findNamed(screen, "tasmeeStaleRow0"))
        verify(!findNamed(screen, "tasmeeStaleRow1"), "the spot is not listed again")
        verify(findNamed(screen, "tasmeeSittingRow_later"))
        verify(findNamed(findNamed(screen, "tasmeeSittingRow_later"), "tasmeeSittingMic").visible)
        verify(findNamed(screen, "tasmeeClearButton"))
        save(host, "tasmee_history_list_" + data.tag)
    }

    function test_aSittingThenItsUnitThenTheMushaf_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_aSittingThenItsUnitThenTheMushaf(data) {
        tasmeeTest.palette(data.dark)
        const host = open(true)
        const screen = host.stack.currentItem
        reveal(screen, findNamed(screen, "tasmeeSittingRow_later"))
        click(findNamed(findNamed(screen, "tasmeeSittingRow_later"), "tasmeeSittingFace"))
        let sheet = topSheet()
        tryVerify(() => findNamed(sheet, "tasmeeUnitRow1") !== null, 5000)
        // Two pills without hints, skips or corrections: the recited count and the length.
        const tags = findNamed(sheet, "tasmeeSittingTags")
        let pills = 0
        for (let i = 0; i < tags.children.length; ++i)
            pills += tags.children[i].objectName === "tasmeeSittingTag" ? 1 : 0
        compare(pills, 2)
        compare(findNamed(findNamed(sheet, "tasmeeUnitRow0"), "tasmeeUnitVerdict").text, Numerals.format("1 للمراجعة"))
        verify(findNamed(findNamed(sheet, "tasmeeUnitRow0"), "tasmeeUnitVoice").visible)
        save(host, "tasmee_history_sitting_" + data.tag)

        click(findNamed(sheet, "tasmeeUnitRow0"))
        tryVerify(() => KitWindow.topRoute() !== sheet && KitWindow.topRoute() !== null, 5000)
        sheet = topSheet()
        compare(KitWindow.routeCount(), 1, "no sitting sheet left behind")
        compare(findNamed(sheet, "tasmeeSpotHeadline").text, "سُمعت مختلفة")
        verify(findNamed(sheet, "tasmeeSpotDot").visible)
        verify(!findNamed(sheet, "tasmeeSpotOccasions").visible, "opened from a unit: no sittings count")
        verify(findNamed(sheet, "tasmeeSpotVoice").visible)
        tryVerify(() => findNamed(sheet, "tasmeeSpotAyah") && findNamed(sheet, "tasmeeSpotAyah").visible, 5000)
        verify(!findNamed(sheet, "tasmeeSpotNoPlace").visible)
        save(host, "tasmee_history_spot_" + data.tag)

        click(findNamed(sheet, "tasmeeSpotOpen"))
        tryVerify(() => host.stack.depth === 1 && !host.stack.busy, 10000)
        compare(testCase.jumps, [3])
    }

    function test_aSheetClosedByDraggingStopsThePlayer() {
        const host = open(true)
        const screen = host.stack.currentItem
        click(findNamed(screen, "tasmeeTroubleRow0"))
        const sheet = topSheet()
        compare(findNamed(sheet, "tasmeeSpotOccasions").text, Numerals.format("في 2 جلسات"))
        click(findNamed(sheet, "tasmeeSpotVoice"))
        tryVerify(() => screen.history.player.currentKey !== "", 5000)
        // Dragged down and let go: the sheet's own dismissal.
        const grip = sheet.contentItem || sheet
        mouseDrag(grip, grip.width / 2, 20, 0, testCase.height * 0.8, Qt.LeftButton, Qt.NoModifier, 50)
        tryVerify(() => KitWindow.topRoute() === null, 5000)
        tryVerify(() => screen.history.player.currentKey === "", 3000)
    }

    function test_aSwipeDeletesTheSitting() {
        const host = open(true)
        const screen = host.stack.currentItem
        const row = findNamed(screen, "tasmeeSittingRow_old")
        reveal(screen, row)
        const face = findNamed(row, "tasmeeSittingFace")
        const start = face.mapToItem(testCase, face.width * 0.2, face.height / 2)
        mousePress(testCase, start.x, start.y)
        for (let step = 1; step <= 10; ++step)
            mouseMove(testCase, start.x + step * face.width / 16, start.y)
        mouseRelease(testCase, start.x + 10 * face.width / 16, start.y)
        tryVerify(() => findNamed(screen, "tasmeeSittingRow_old") === null, 5000)
        tryCompare(findNamed(screen, "savedHeaderSubtitle"), "text", Numerals.format("2 جلسة"), 5000)
        verify(!findNamed(screen, "tasmeeStaleRow0"), "2:9 went with its only sitting")
    }

    function test_clearing_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_clearing(data) {
        tasmeeTest.palette(data.dark)
        const host = open(true)
        const screen = host.stack.currentItem
        reveal(screen, findNamed(screen, "tasmeeClearButton"))
        click(findNamed(screen, "tasmeeClearButton"))
        let alert = topSheet()
        click(findNamed(alert.contentItem, "alertAction0"))
        tryVerify(() => KitWindow.topRoute() === null, 3000)
        verify(!screen.history.empty, "cancel changes nothing")
        compare(screen.history.sittings.length, 3)

        reveal(screen, findNamed(screen, "tasmeeClearButton"))
        // Past the double-click interval: a second press, not a double click.
        wait(600)
        click(findNamed(screen, "tasmeeClearButton"))
        alert = topSheet()
        click(findNamed(alert.contentItem, "alertAction1"))
        tryVerify(() => screen.history.empty, 5000)
        verify(findNamed(screen, "tasmeeHistoryEmpty").visible)
        verify(!findNamed(screen, "tasmeeHistoryList").visible)
        compare(findNamed(screen, "savedHeaderSubtitle").text, "لم تُسجَّل جلسات بعد")
        compare(tasmeeTest.voiceFiles(), 0)
        save(host, "tasmee_history_empty_" + data.tag)
    }
}
