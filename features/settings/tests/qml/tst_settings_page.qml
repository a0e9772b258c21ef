import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.QuranShell
import Qirfa.SettingsScreens

// The settings page in a window: its sections in order, switch rows writing through the
// controller from the switch and from the row, the inert OLED row under a light theme, the
// rows that open screens, the support badge, and screenshots of the top and the bottom in
// light and dark (saved when SQ_SHOT_DIR is set).
TestCase {
    id: test
    name: "SettingsPage"
    when: windowShown
    visible: true
    width: 1100
    height: 860

    Component {
        id: pageComponent
        QuranSettingsScreen {
            width: test.width
            height: test.height
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
        }
    }

    SignalSpy { id: pushes; target: ShellNavigation; signalName: "screenRequested" }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function shoot(item, name) {
        if (shots.dir.length > 0)
            grabImage(item).save(shots.dir + "/" + name + ".png")
    }

    function scrollTo(page, row) {
        const flick = page.flickable
        const y = row.mapToItem(flick.contentItem, 0, 0).y
        flick.contentY = Math.max(0, Math.min(y - 80, flick.contentHeight - flick.height))
        TestFrames.render(page)
    }

    function init() {
        SettingsController.setThemeMode("light")
        shots.useDark(false)
        pushes.clear()
    }

    function test_sectionsInOrder() {
        const page = createTemporaryObject(pageComponent, test)
        TestFrames.render(page)
        const names = ["section-appearance", "section-reader", "section-numerals", "section-hijri",
                       "section-tasmee", "section-about"]
        let last = -1
        for (const name of names) {
            const section = find(page, name)
            verify(section, name)
            const y = section.mapToItem(page.flickable.contentItem, 0, 0).y
            verify(y > last, name)
            last = y
        }
        compare(find(page, "settings-title").title, "الإعدادات")
        // Always scrollable, also where everything would fit.
        verify(page.flickable.contentHeight > page.flickable.height)
    }

    function test_switchRowsToggleFromTheSwitchAndTheRow() {
        const page = createTemporaryObject(pageComponent, test)
        TestFrames.render(page)
        const row = find(page, "switch-reader_page_fold")
        verify(row)
        scrollTo(page, row)
        const before = SettingsController.readerPageFold
        mouseClick(row, 120, row.height / 2)
        compare(SettingsController.readerPageFold, !before)
        mouseClick(find(row, "switch"))
        compare(SettingsController.readerPageFold, before)
        // The fold's subtitle follows the gold edge at once.
        const gold = find(page, "switch-reader_gold_page_edge")
        SettingsController.setReaderGoldPageEdge(true)
        mouseClick(gold, 120, gold.height / 2)
        compare(SettingsController.readerGoldPageEdge, false)
        compare(find(row, "subtitle").text, "خط خفيف على طرف الصفحة وعند كعبها.")
        SettingsController.setReaderGoldPageEdge(true)
    }

    // The recitation section's first row is the option to hide the text: a tap anywhere on it
    // or on its switch flips the stored value, with the icon and the subtitle.
    function test_concealRowFlipsFromAnywhere() {
        SettingsController.setTasmeeConceal(false)
        const page = createTemporaryObject(pageComponent, test)
        TestFrames.render(page)
        const row = find(page, "tasmee-display-options")
        verify(row)
        scrollTo(page, row)
        compare(find(row, "subtitle").text, "تبقى الصفحة كما هي، ويتابعك ويُعلّم الكلمات")
        compare(find(row, "tasmee-conceal-icon").glyph, 0xF06E)
        // The row after it still draws its hairline.
        verify(find(page, "switch-tasmee_keep_recordings").dividerAbove)
        mouseClick(row, 120, row.height / 2)
        tryCompare(SettingsController, "tasmeeConceal", true)
        compare(find(row, "subtitle").text, "تظهر كل كلمة حين تقولها")
        compare(find(row, "tasmee-conceal-icon").glyph, 0xF070)
        compare(find(row, "switch").value, true)
        // The switch's thumb settles in 150 ms.
        wait(300)
        shoot(page, "settings_tasmee_conceal_on_light")
        shots.useDark(true)
        wait(300)
        shoot(page, "settings_tasmee_conceal_on_dark")
        shots.useDark(false)
        mouseClick(find(row, "switch"))
        tryCompare(SettingsController, "tasmeeConceal", false)
        compare(find(row, "subtitle").text, "تبقى الصفحة كما هي، ويتابعك ويُعلّم الكلمات")
    }

    function test_oledRowIsInertInLight() {
        const page = createTemporaryObject(pageComponent, test)
        TestFrames.render(page)
        const row = find(page, "switch-dark_oled")
        verify(row)
        verify(!find(row, "switch").enabled)
        mouseClick(row, 120, row.height / 2)
        compare(SettingsController.darkOled, false)
        compare(find(row, "subtitle").text, "يُفعَّل مع النمط أو لون الصفحة الداكن.")
        SettingsController.setThemeMode("dark")
        tryCompare(find(row, "switch"), "enabled", true)
        mouseClick(row, 120, row.height / 2)
        compare(SettingsController.darkOled, true)
        SettingsController.setDarkOled(false)
    }

    function test_rowsOpenTheirScreens() {
        const page = createTemporaryObject(pageComponent, test)
        TestFrames.render(page)
        for (const name of ["row-study-text-size", "row-hijri", "row-tasmee-history", "row-help", "row-about",
                            "row-contact"]) {
            pushes.clear()
            const row = find(page, name)
            verify(row, name)
            scrollTo(page, row)
            mouseClick(row, 120, row.height / 2)
            // The support chat is pushed once its controller is there.
            tryCompare(pushes, "count", 1)
            wait(50)
            compare(pushes.count, 1, name)
        }
        const share = find(page, "row-share")
        scrollTo(page, share)
        // «شارك التطبيق»: the five lines through the system share, here on the clipboard, and
        // the toast that says so.
        const copied = shots.clipboard.length
        mouseClick(share, 120, share.height / 2)
        tryVerify(() => shots.clipboard.length === copied + 1)
        const lines = shots.clipboard[copied].split("\n")
        compare(lines.length, 5)
        compare(lines[1], "")
        compare(lines[4], "الموقع: https://sadafiyyah.app")
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "نُسخ النص، الصقه حيث تريد", 5000)
        const tours = shots.tourRequests
        const tour = find(page, "row-tour")
        mouseClick(tour, 120, tour.height / 2)
        compare(shots.tourRequests, tours + 1)
        // «ما الجديد» opens the release notes' archive over the settings, pushing nothing.
        pushes.clear()
        const whatsNew = find(page, "row-whats-new")
        scrollTo(page, whatsNew)
        mouseClick(whatsNew, 120, whatsNew.height / 2)
        tryVerify(() => KitWindow.routeCount() === 1, 5000)
        compare(pushes.count, 0)
        KitWindow.topRoute().dismiss()
        tryVerify(() => KitWindow.routeCount() === 0, 5000)
    }

    function test_studyTextSizeRowShowsThePercentage() {
        const page = createTemporaryObject(pageComponent, test)
        StudyTextScale.set(1.0)
        compare(page.model.studyTextSizeSubtitle, "100٪ · للتفسير والإعراب وسائر أدوات الدراسة.")
        StudyTextScale.set(1.08)
        SettingsController.setUseEasternNumerals(true)
        compare(page.model.studyTextSizeSubtitle, "١٠٨٪ · للتفسير والإعراب وسائر أدوات الدراسة.")
        SettingsController.setUseEasternNumerals(false)
        StudyTextScale.set(1.0)
    }

    function test_supportBadge_data() {
        return [
            { tag: "no controller", unread: -1, name: "support-chevron" },
            { tag: "none unread", unread: 0, name: "support-chevron" },
            { tag: "three unread", unread: 3, name: "support-pill" },
        ]
    }
    function test_supportBadge(data) {
        const page = createTemporaryObject(pageComponent, test)
        page.model.showSupportUnread(data.unread)
        TestFrames.render(page)
        const row = find(page, "row-contact")
        verify(find(row, data.name))
        if (data.unread > 0)
            compare(page.model.supportUnreadText, "3")
    }

    function test_screenshots_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_screenshots(data) {
        SettingsController.setThemeMode(data.dark ? "dark" : "light")
        shots.useDark(data.dark)
        const page = createTemporaryObject(pageComponent, test)
        wait(200)
        TestFrames.render(page)
        shoot(page, "settings-top-" + data.tag)
        page.flickable.contentY = page.flickable.contentHeight - page.flickable.height
        wait(100)
        TestFrames.render(page)
        shoot(page, "settings-bottom-" + data.tag)
        verify(page.flickable.contentY > 0)
    }
}
