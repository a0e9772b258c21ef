import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Khatma

TestCase {
    id: testCase
    name: "Khatma"
    when: windowShown
    visible: true
    width: 480
    height: 900

    // The plans screen on a page stack, as the shell pushes it.
    Component {
        id: hostComponent
        Item {
            width: 480
            height: 900
            property alias stack: stack
            StackView {
                id: stack
                anchors.fill: parent
                initialItem: KhatmaScreen {}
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

    function makeHost(samples, dark) {
        khatmaTest.install(samples, dark)
        const host = createTemporaryObject(hostComponent, testCase)
        verify(host)
        const screen = host.stack.currentItem
        tryVerify(() => !screen.plans.loading, 20000)
        return host
    }

    function click(item) {
        verify(item, "an item to press")
        // Positioners lay out on the frame: one is drawn before each press.
        TestFrames.render(testCase)
        verify(item.visible, item.objectName + " is shown")
        mouseClick(item, item.width / 2, item.height / 2)
    }

    function openForm(host) {
        const form = host.stack.currentItem
        tryVerify(() => form.form.loaded, 20000)
        return form
    }

    function test_aFirstPlanFromTheEmptyState() {
        const host = makeHost(false, false)
        const screen = host.stack.currentItem
        verify(screen.plans.empty)
        verify(findNamed(screen, "emptyState").visible)
        save(host, "khatma_empty")

        click(findNamed(screen, "addButton"))
        tryVerify(() => host.stack.depth === 2 && !host.stack.busy)
        const form = openForm(host)
        compare(form.form.scopeDescription, "القرآن كاملًا")
        compare(form.form.name, "الختمة الأولى")
        compare(form.form.amountText, "جزء")
        const preview = findNamed(form, "planPreview")
        verify(preview.visible)
        verify(findNamed(form, "finishText").text.startsWith("تختم بإذن الله يوم "))
        save(host, "khatma_form_amount")

        // Finish in a number of days; a long press on plus adds ten.
        click(findNamed(form, "mode1"))
        compare(form.form.howMuch, 1)
        const days = findNamed(form, "daysStepper")
        verify(days.visible)
        compare(form.form.days, 30)
        TestFrames.render(testCase)
        mousePress(days.plusButton, 20, 20)
        tryVerify(() => form.form.days === 40, 3000)
        mouseRelease(days.plusButton, 20, 20)
        compare(form.form.days, 40)
        verify(findNamed(form, "snapRow").visible)
        click(days.minusButton)
        compare(form.form.days, 39)
        save(host, "khatma_form_days")

        click(findNamed(form, "mode2"))
        compare(form.form.howMuch, 2)
        compare(form.form.specialPlans.length, 8)
        tryVerify(() => findNamed(form, "special29") !== null)
        save(host, "khatma_form_special")

        click(findNamed(form, "mode0"))
        TestFrames.render(testCase)
        form.flick.contentY = form.flick.contentHeight - form.flick.height
        const start = findNamed(form, "startButton")
        click(start)
        tryVerify(() => host.stack.depth === 1 && !host.stack.busy, 10000)
        tryVerify(() => screen.plans.activeCards.length === 1, 10000)
        const card = screen.plans.activeCards[0]
        compare(card.title, "الختمة الأولى")
        compare(card.percentText, "0%")
        tryVerify(() => card.loaded, 10000)
        verify(card.bottomLine.startsWith("ورد اليوم: "))

        // The reader's page turns through the first juz finish the first ward.
        const pages = []
        for (let p = 1; p <= 22; ++p)
            pages.push(p)
        khatmaTest.credit(pages)
        tryVerify(() => card.progress > 0, 10000)
        compare(card.percentText, "3%")
        tryVerify(() => card.doneToday, 10000)
        save(host, "khatma_list_one")

        // The header's plus names the next plan after the ones listed.
        click(findNamed(screen, "plusButton"))
        tryVerify(() => host.stack.depth === 2 && !host.stack.busy)
        const second = openForm(host)
        compare(second.nextNumber, 2)
        compare(second.form.name, "الختمة الثانية")
    }

    function test_theSamplePlans_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theSamplePlans(data) {
        const host = makeHost(true, data.dark)
        const screen = host.stack.currentItem
        tryVerify(() => screen.plans.activeCards.length === 3, 10000)
        compare(screen.plans.completedCount, 1)
        const cards = screen.plans.activeCards
        for (let i = 0; i < cards.length; ++i)
            tryVerify(() => cards[i].loaded, 10000)
        const byTitle = {}
        for (let i = 0; i < cards.length; ++i)
            byTitle[cards[i].title] = cards[i]
        verify(byTitle["الختمة الأولى"].behind)
        verify(byTitle["الختمة الأولى"].wardLine.indexOf("متأخر ب") > 0)
        compare(byTitle["ختمة في مصحف آخر"].bottomLine, "تُقرأ في مصحف آخر")
        verify(byTitle["ختمة جزء عمّ"].doneToday)
        compare(byTitle["ختمة جزء عمّ"].streak, 3)
        const toggle = findNamed(screen, "completedToggle")
        verify(toggle.visible)
        verify(findNamed(screen, "completed-" + screen.plans.completedPlans[0].id) === null)
        click(toggle)
        tryVerify(() => findNamed(screen, "completed-" + screen.plans.completedPlans[0].id) !== null)
        save(host, "khatma_list_" + data.tag)
        click(toggle)
        tryVerify(() => findNamed(screen, "completed-" + screen.plans.completedPlans[0].id) === null)
    }

    function test_aTooLongPlanCannotStart() {
        const host = makeHost(false, true)
        const screen = host.stack.currentItem
        screen.openCreate()
        tryVerify(() => host.stack.depth === 2 && !host.stack.busy)
        const form = openForm(host)
        click(findNamed(form, "unitChip0"))
        verify(form.form.preview.tooLong)
        verify(findNamed(form, "tooLongText").visible)
        verify(!form.form.canSave)
        save(host, "khatma_form_long_dark")
        // Back without saving: nothing stored.
        form.close()
        tryVerify(() => host.stack.depth === 1 && !host.stack.busy)
        compare(khatmaTest.activePlans(), 0)
    }

    // The sheet the form's scope field opens, wherever the kit puts its route.
    function pickerSheet(form) {
        return findNamed(form.Window.window ? form.Window.window.contentItem : form, "scopeDone") !== null
            ? form.Window.window.contentItem : form
    }
    function findInWindow(form, name) {
        return findNamed(form.Window.window ? form.Window.window.contentItem : form, name)
    }

    function test_theScopePicker_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theScopePicker(data) {
        const host = makeHost(false, data.dark)
        host.stack.currentItem.openCreate()
        tryVerify(() => host.stack.depth === 2 && !host.stack.busy)
        const form = openForm(host)

        // A new form: the whole Quran, no wheels, "تم" enabled.
        click(findNamed(form, "scopeField"))
        tryVerify(() => form.picker !== null)
        const picker = form.picker
        tryVerify(() => findInWindow(form, "scopeDone") !== null, 5000)
        compare(picker.kindIndex, 0)
        verify(findInWindow(form, "scopeKind-0").selected)
        compare(findInWindow(form, "scopeDescription").text, "من الفاتحة إلى الناس")
        verify(findInWindow(form, "scopeDone").enabled)
        compare(findInWindow(form, "wheel-juz-from"), null)
        wait(1500)
        save(testCase.Window.window.contentItem, "khatma_scope_quran_" + data.tag)

        // The first look at the juz: both wheels at juz 30; juz 5 on the to wheel brings the
        // from wheel to 5.
        click(findInWindow(form, "scopeKind-1"))
        tryVerify(() => findInWindow(form, "wheel-juz-from") !== null)
        const fromWheel = findInWindow(form, "wheel-juz-from")
        const toWheel = findInWindow(form, "wheel-juz-to")
        tryCompare(fromWheel, "currentIndex", 29)
        tryCompare(toWheel, "currentIndex", 29)
        toWheel.choose(4)
        compare(picker.from, 5)
        tryCompare(fromWheel, "currentIndex", 4)
        // The juz 29 shortcut, whatever the wheels showed.
        click(findInWindow(form, "juzShortcut-29"))
        compare(picker.from, 29)
        compare(picker.to, 29)
        tryCompare(fromWheel, "currentIndex", 28)
        tryCompare(toWheel, "currentIndex", 28)
        click(findInWindow(form, "juzShortcut-30"))
        wait(1500)
        save(testCase.Window.window.contentItem, "khatma_scope_juz_" + data.tag)
        click(findInWindow(form, "scopeDone"))
        tryVerify(() => form.picker === null, 5000)
        compare(form.form.scopeDescription, "جزء عمّ")
        compare(form.form.name, "ختمة جزء عمّ")
        compare(form.form.quranScope, false)

        // Reopened: the juz shown as chosen; the ayahs start at 78:1 to 78:40; the to row's
        // surah takes that surah's last ayah; a dismissal keeps the scope.
        click(findNamed(form, "scopeField"))
        tryVerify(() => form.picker !== null)
        const again = form.picker
        compare(again.kindIndex, 1)
        compare(again.from, 30)
        click(findInWindow(form, "scopeKind-6"))
        compare(again.fromSurah, 78)
        compare(again.fromAyah, 1)
        compare(again.toSurah, 78)
        compare(again.toAyah, 40)
        tryVerify(() => findInWindow(form, "wheel-ayahs-to-surah") !== null)
        findInWindow(form, "wheel-ayahs-to-surah").choose(79)
        compare(again.toSurah, 80)
        compare(again.toAyah, again.ayahCount(80))
        verify(again.toAyah > 30)
        tryVerify(() => findInWindow(form, "wheel-ayahs-to-ayah-80") !== null)
        wait(1500)
        save(testCase.Window.window.contentItem, "khatma_scope_ayahs_" + data.tag)
        keyClick(Qt.Key_Escape)
        tryVerify(() => form.picker === null, 5000)
        compare(form.form.scopeDescription, "جزء عمّ")
        form.close()
        tryVerify(() => host.stack.depth === 1 && !host.stack.busy)
    }
}
