import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Quran.ReadingStats

TestCase {
    id: testCase
    name: "ReadingStats"
    when: windowShown
    visible: true
    width: 480
    height: 900

    Component {
        id: screenComponent
        ReadingStatsScreen { width: 480; height: 900 }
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

    function makeScreen(kind, dark) {
        statsTest.seed(kind, dark)
        const screen = createTemporaryObject(screenComponent, testCase)
        verify(screen)
        tryVerify(() => !screen.stats.loading, 3000)
        return screen
    }

    function firstPage(screen) {
        tryVerify(() => screen.pager.itemAtIndex(0) !== null && screen.pager.itemAtIndex(0).week.loaded === true, 3000)
        const page = screen.pager.itemAtIndex(0)
        tryVerify(() => !page.chart.animating, 3000)
        return page
    }

    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }

    function test_anEmptyLogShowsTheEmptyState() {
        const screen = makeScreen("empty", false)
        verify(screen.stats.empty)
        verify(findNamed(screen, "emptyState").visible)
        verify(!screen.pager.visible)
        save(screen, "reading_stats_empty")
    }

    function test_aSeededLogShowsThisWeekFirst_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_aSeededLogShowsThisWeekFirst(data) {
        const screen = makeScreen("sample", data.dark)
        compare(screen.stats.weekCount, 9)
        const page = firstPage(screen)
        compare(page.week.dotCount, 7)
        compare(page.week.wideDot, 0)
        tryVerify(() => page.week.changeShown === true, 3000)
        verify(findNamed(page, "changeBadge").visible)
        verify(page.chart.average > 0)
        verify(findNamed(screen, "allTimeCard").visible)
        save(screen, "reading_stats_sample_" + data.tag)
    }

    function test_theNinthWeekShowsSevenNarrowDots() {
        const screen = makeScreen("sample", false)
        screen.pager.positionViewAtIndex(8, ListView.Beginning)
        tryVerify(() => screen.pager.itemAtIndex(8) !== null && screen.pager.itemAtIndex(8).week.loaded === true, 3000)
        const page = screen.pager.itemAtIndex(8)
        compare(page.week.dotCount, 7)
        compare(page.week.wideDot, -1)
        verify(!page.week.changeShown)
    }

    function test_aSingleWeekHasNoDotsAndNoBadge() {
        const screen = makeScreen("single", false)
        compare(screen.stats.weekCount, 1)
        const page = firstPage(screen)
        verify(!findNamed(page, "weekDots").visible)
        verify(!findNamed(page, "changeBadge").visible)
        save(screen, "reading_stats_single")
    }
}
