import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

TestCase {
    id: testCase
    name: "KhatmaDetail"
    when: windowShown
    visible: true
    width: 480
    height: 900

    property var jumps: []

    Component {
        id: hostComponent
        Item {
            width: 480
            height: 900
            property alias stack: stack
            // The reader's page under the plan screens.
            StackView {
                id: stack
                anchors.fill: parent
                initialItem: Item { objectName: "readerPage" }
            }
        }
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

    function click(item) {
        verify(item, "an item to press")
        TestFrames.render(testCase)
        verify(item.visible, item.objectName + " is shown")
        mouseClick(item, item.width / 2, item.height / 2)
    }

    // The plans screen over the samples, pushed over the reader's page, then a plan's detail.
    function openDetail(host, title) {
        host.stack.push(plansComponent, { jumpToPage: page => { testCase.jumps = testCase.jumps.concat([page]) } })
        tryVerify(() => !host.stack.busy)
        const plans = host.stack.currentItem
        tryVerify(() => !plans.plans.loading && plans.plans.activeCards.length === 3, 20000)
        let id = 0
        for (const card of plans.plans.activeCards)
            if (card.title === title)
                id = card.planId
        verify(id > 0, title)
        click(findNamed(plans, "active-" + id))
        tryVerify(() => host.stack.depth === 3 && !host.stack.busy)
        const detail = host.stack.currentItem
        tryVerify(() => !detail.detail.loading, 20000)
        tryVerify(() => detail.flick.opacity === 1, 3000)
        return detail
    }
    Component {
        id: plansComponent
        KhatmaScreen {}
    }

    function chooseTile(value) {
        const route = KitWindow.topRoute()
        verify(route, "a sheet")
        tryVerify(() => findNamed(route, "sheetTile-" + value) !== null, 3000)
        tryCompare(route, "progress", 1)
        click(findNamed(route, "sheetTile-" + value))
        tryVerify(() => KitWindow.topRoute() === null, 3000)
    }

    function test_aPlanFollowedFromItsDetail_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_aPlanFollowedFromItsDetail(data) {
        khatmaTest.install(true, data.dark)
        const host = createTemporaryObject(hostComponent, testCase)
        const detail = openDetail(host, "الختمة الأولى")
        const state = detail.detail
        verify(state.behind)
        verify(findNamed(detail, "paceLine").text.startsWith("متأخر ب"))
        compare(findNamed(detail, "todayHeading").text, "ورد اليوم")
        save(host, "khatma_detail_behind_" + data.tag)
        if (data.dark)
            return

        // Done today: the heading, the badge and "تراجع"; "تراجع" takes it back.
        click(findNamed(detail, "markDone"))
        tryVerify(() => state.doneToday, 10000)
        compare(findNamed(detail, "todayHeading").text, "قرأت اليوم، والورد التالي")
        verify(findNamed(detail, "undoDone").visible)
        verify(findNamed(detail, "doneBadge").visible)
        save(host, "khatma_detail_done_today")
        click(findNamed(detail, "undoDone"))
        tryVerify(() => !state.doneToday, 10000)
        compare(findNamed(detail, "todayHeading").text, "ورد اليوم")

        // A schedule row's sheet: "وصلت إلى هنا" on ward 5 leaves wards 1–4 done.
        state.showAll = true
        TestFrames.render(testCase)
        const row = findNamed(detail, "dayRow5")
        detail.flick.contentY = Math.max(0, row.mapToItem(detail.flick.contentItem, 0, 0).y - 100)
        click(row)
        chooseTile("position")
        tryVerify(() => state.currentWard === 4, 10000)
        compare(state.titleLine, "4 من 30 وردًا")

        // The calendar opens on this month with today's border, and goes back a month.
        const calendar = findNamed(detail, "calendar")
        detail.flick.contentY = detail.flick.contentHeight - detail.flick.height
        TestFrames.render(testCase)
        click(findNamed(detail, "calendarHeader"))
        verify(calendar.open)
        TestFrames.render(testCase)
        detail.flick.contentY = Math.max(0, detail.flick.contentHeight - detail.flick.height)
        TestFrames.render(testCase)
        verify(findNamed(detail, "calendarBody").visible)
        const now = new Date()
        verify(findNamed(detail, "day" + now.getDate()) !== null)
        const title = state.monthTitle
        save(host, "khatma_detail_calendar")
        click(findNamed(detail, "previousMonth"))
        verify(state.monthTitle !== title)
        click(findNamed(detail, "nextMonth"))
        compare(state.monthTitle, title)

        // The menu renames the plan.
        click(findNamed(detail, "menuButton"))
        chooseTile("rename")
        tryVerify(() => findNamed(KitWindow.topRoute(), "renameField") !== null, 3000)
        const field = findNamed(KitWindow.topRoute(), "renameField")
        field.text = "  ختمة البيت  "
        click(findNamed(KitWindow.topRoute(), "renameSave"))
        tryVerify(() => state.title === "ختمة البيت", 10000)

        // "ابدأ الورد" leaves the plan screens for the reader on the ward's page.
        detail.flick.contentY = 0
        click(findNamed(detail, "startWard"))
        tryVerify(() => host.stack.depth === 1 && !host.stack.busy, 10000)
        compare(jumps.length, 1)
        verify(jumps[0] > 1)
    }

    function test_deletingFromTheMenuReturnsToTheList() {
        khatmaTest.install(true, false)
        const host = createTemporaryObject(hostComponent, testCase)
        const detail = openDetail(host, "ختمة جزء عمّ")
        click(findNamed(detail, "menuButton"))
        chooseTile("delete")
        tryVerify(() => KitWindow.topRoute() !== null, 3000)
        const alert = KitWindow.topRoute()
        tryCompare(alert, "progress", 1)
        click(findNamed(alert.contentItem, "alertAction1"))
        tryVerify(() => host.stack.depth === 2 && !host.stack.busy, 10000)
        const plans = host.stack.currentItem
        tryVerify(() => plans.plans.activeCards.length === 2, 10000)
        compare(khatmaTest.activePlans(), 2)
    }

    function test_aFinishedPlanAndAnotherEdition() {
        khatmaTest.install(true, false)
        const host = createTemporaryObject(hostComponent, testCase)
        const other = openDetail(host, "ختمة في مصحف آخر")
        verify(other.detail.otherMushaf)
        save(host, "khatma_detail_other_edition")
    }
}
