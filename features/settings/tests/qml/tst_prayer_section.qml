import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.Registry
import Qirfa.SettingsScreens

// The prayer-times section of the settings over a controller the test hands times to: the
// city row and its picker (filter, headings, no results, a choice that closes it), the method
// row and its picker, the six cells with the next prayer highlighted, the countdown strip,
// the Libyan table's plain row; screenshots light and dark (saved when SQ_SHOT_DIR is set).
TestCase {
    id: test
    name: "PrayerSection"
    when: windowShown
    visible: true
    width: 720
    height: 900

    Component {
        id: sectionComponent
        Rectangle {
            property alias section: section
            width: test.width
            height: test.height
            color: AppColors.background
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            PrayerLocationSection {
                id: section
                x: 24
                y: 24
                width: parent.width - 48
            }
        }
    }

    readonly property var someTimes: ({ fajr: "05:41", shurouq: "07:09", dhuhr: "12:14", asr: "14:52",
                                        maghrib: "17:13", isha: "18:37" })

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
    function findAll(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name && item.visible)
            into.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAll(item.children[i], name, into)
        return into
    }
    function windowRoot() {
        let p = test
        while (p.parent)
            p = p.parent
        return p
    }
    function shoot(name) {
        if (shots.dir.length > 0)
            grabImage(windowRoot()).save(shots.dir + "/prayer-" + name + ".png")
    }
    function openRoute() {
        const route = KitWindow.topRoute()
        verify(route, "a sheet is open")
        tryCompare(route, "progress", 1)
        return route
    }
    function closeRoutes() {
        while (KitWindow.topRoute())
            KitWindow.removeRoute(KitWindow.topRoute())
    }
    function controller() {
        return Services.find("PrayerTimesController")
    }

    function init() {
        SettingsController.setThemeMode("light")
        shots.useDark(false)
        prayerFake.clearTimes()
    }
    function cleanup() {
        closeRoutes()
    }

    function test_1_cityPickerChoosesAPlace() {
        const page = createTemporaryObject(sectionComponent, test)
        TestFrames.render(page)
        verify(page.section.height > 0)
        const row = find(page, "row-prayer-city")
        // A first run is in Tripoli.
        compare(row.valueLine, "طرابلس")
        mouseClick(find(page, "chip-choose-city"))
        let route = openRoute()
        const picker = find(route.sheet, "city-picker")
        verify(picker)
        compare(picker.cities.count, 181)
        // The whole list under both headings.
        const headers = findAll(picker.contentItem, "city-header", []).map(h => h.text)
        compare(headers[0], "المدن الليبية")

        const input = find(picker, "city-search-input")
        // Typed keys stay in the field while the list follows each one.
        mouseClick(input)
        keyClick(Qt.Key_T)
        keyClick(Qt.Key_R)
        keyClick(Qt.Key_I)
        compare(input.text, "tri")
        verify(input.activeFocus)
        input.text = "ليبيا"
        compare(picker.cities.count, 124)
        input.text = "tri"
        verify(picker.cities.count >= 1)
        TestFrames.render(picker)
        const tiles = findAll(picker.contentItem, "city-tile", [])
        verify(tiles.some(t => t.nameAr === "طرابلس"))
        input.text = "Lon"
        compare(picker.cities.count, 1)
        input.text = "طرابلس "
        compare(picker.cities.count, 0)
        verify(find(picker, "city-no-results"))
        input.text = "مصر"
        compare(picker.cities.count, 3)
        TestFrames.render(picker)
        shoot("city-picker-query")

        const misrata = findAll(picker.contentItem, "city-tile", []).find(t => t.nameAr === "مصراتة")
        mouseClick(misrata)
        tryVerify(() => KitWindow.topRoute() === null)
        compare(controller().cityName, "مصراتة")
        compare(controller().countryCode, "LY")
        compare(row.valueLine, "مصراتة")
        tryVerify(() => prayerFake.stored("prayer_city_name") === "مصراتة")
        tryVerify(() => prayerFake.stored("prayer_country_code") === "LY")

        // Opened again, the query is gone and the chosen place is marked.
        page.section.showCityPicker()
        route = openRoute()
        const again = find(route.sheet, "city-picker")
        compare(again.cities.count, 181)
        compare(find(again, "city-search-input").text, "")
        TestFrames.render(again)
        const marked = findAll(again.contentItem, "city-tile", []).filter(t => t.selected).map(t => t.nameAr)
        compare(marked, ["مصراتة"])
    }

    function test_2_methodPickerListsTheMethods_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_2_methodPickerListsTheMethods(data) {
        shots.useDark(data.dark)
        const page = createTemporaryObject(sectionComponent, test)
        TestFrames.render(page)
        const methodRow = find(page, "row-prayer-method")
        verify(methodRow.tappable)
        mouseClick(methodRow)
        const route = openRoute()
        const picker = find(route.sheet, "method-picker")
        verify(picker)
        compare(picker.rows.length, 21)
        const current = controller().calcMethod
        compare(picker.rows.filter(r => r.selected).map(r => r.id), [current])
        // "auto" names what it resolves to in Libya.
        verify(picker.rows[0].description.endsWith(" هنا: رابطة العالم الإسلامي."), picker.rows[0].description)
        TestFrames.render(picker)
        shoot("method-picker-" + data.tag)
        const choice = data.dark ? "auto" : "egyptian"
        const choiceRow = find(route.sheet, "method-row-" + choice)
        verify(choiceRow)
        mouseClick(choiceRow)
        tryVerify(() => KitWindow.topRoute() === null)
        compare(controller().calcMethod, choice)
        tryVerify(() => prayerFake.stored("prayer_calc_method") === choice)
        compare(methodRow.valueLine, data.dark ? "تلقائي · رابطة العالم الإسلامي" : "الهيئة المصرية العامة للمساحة")
    }

    function test_3_timesAndCountdown_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_3_timesAndCountdown(data) {
        shots.useDark(data.dark)
        const page = createTemporaryObject(sectionComponent, test)
        TestFrames.render(page)
        // No times yet: every cell reads "--:--" and there is no strip.
        for (const key of ["fajr", "shurouq", "dhuhr", "asr", "maghrib", "isha"])
            compare(find(find(page, "prayer-cell-" + key), "time").text, "--:--")
        verify(!find(page, "prayer-countdown"))

        prayerFake.showTimes(someTimes, "asr", 45 * 60 + 5)
        TestFrames.render(page)
        compare(find(find(page, "prayer-cell-asr"), "time").text, "14:52")
        verify(find(page, "prayer-cell-asr").next)
        verify(!find(page, "prayer-cell-dhuhr").next)
        compare(find(page, "countdown-text").text, "العصر بعد 45:05")
        prayerFake.advance(1000)
        compare(find(page, "countdown-text").text, "العصر بعد 45:04")
        shoot("section-" + data.tag)

        // The highlight follows the next prayer; shurouq never takes it.
        prayerFake.showTimes(someTimes, "shurouq", 600)
        verify(!find(page, "prayer-cell-shurouq").next)
        verify(!find(page, "prayer-countdown"))
        prayerFake.showTimes(someTimes, "isha", 2 * 3600 + 3 * 60 + 4)
        verify(find(page, "prayer-cell-isha").next)
        verify(!find(page, "prayer-cell-asr").next)
        compare(find(page, "countdown-text").text, "العشاء بعد 2:03:04")
    }

    function test_4_theLibyanTableRowTakesNoTap() {
        const page = createTemporaryObject(sectionComponent, test)
        TestFrames.render(page)
        verify(controller().inLibya)
        prayerFake.showTimes(someTimes, "fajr", 3600, true)
        TestFrames.render(page)
        const source = find(page, "row-prayer-source")
        verify(source)
        verify(!source.tappable)
        compare(source.valueLine, "جداول الهيئة العامة للأوقاف (ليبيا)")
        verify(!find(page, "row-prayer-method"))
        mouseClick(source)
        wait(50)
        compare(KitWindow.topRoute(), null)
        // Without the table the method row is back.
        prayerFake.showTimes(someTimes, "fajr", 3600, false)
        verify(find(page, "row-prayer-method"))
    }

    // A place abroad takes its country's method and gets its own times; another method
    // computes them again.
    function test_5_cairoTakesItsMethodAndItsTimes() {
        const page = createTemporaryObject(sectionComponent, test)
        TestFrames.render(page)
        mouseClick(find(page, "chip-choose-city"))
        let route = openRoute()
        const picker = find(route.sheet, "city-picker")
        find(picker, "city-search-input").text = "القاهرة"
        TestFrames.render(picker)
        const cairo = findAll(picker.contentItem, "city-tile", []).find(t => t.nameAr === "القاهرة")
        verify(cairo)
        mouseClick(cairo)
        tryVerify(() => KitWindow.topRoute() === null)
        compare(controller().cityName, "القاهرة")
        compare(controller().countryCode, "EG")
        TestFrames.render(page)
        const methodRow = find(page, "row-prayer-method")
        compare(methodRow.valueLine, "تلقائي · الهيئة المصرية العامة للمساحة")
        const fajrCell = () => find(find(page, "prayer-cell-fajr"), "time").text
        const egyptianFajr = fajrCell()
        verify(egyptianFajr !== "--:--")
        compare(egyptianFajr, controller().displayTime("fajr"))

        // The closed picker lets pointers through only once it is gone.
        wait(600)
        mouseClick(find(page, "row-prayer-method"))
        route = openRoute()
        mouseClick(find(route.sheet, "method-row-muslim_world_league"))
        tryVerify(() => KitWindow.topRoute() === null)
        compare(find(page, "row-prayer-method").valueLine, "رابطة العالم الإسلامي")
        // Fajr at 18 degrees instead of 19.5 comes later.
        tryVerify(() => fajrCell() > egyptianFajr, 1000, fajrCell() + " after " + egyptianFajr)
    }

    // A Libyan place with a timetable shows the table's own label and the table's times.
    function test_6_aTableWithItsLabelNamesTheSource() {
        prayerFake.useTable(true)
        const page = createTemporaryObject(sectionComponent, test)
        TestFrames.render(page)
        mouseClick(find(page, "chip-choose-city"))
        const route = openRoute()
        const picker = find(route.sheet, "city-picker")
        find(picker, "city-search-input").text = "طرابلس"
        TestFrames.render(picker)
        const tripoli = findAll(picker.contentItem, "city-tile", []).find(t => t.nameAr === "طرابلس")
        verify(tripoli)
        mouseClick(tripoli)
        tryVerify(() => KitWindow.topRoute() === null)
        tryVerify(() => controller().usingLibyaTable)
        TestFrames.render(page)
        const source = find(page, "row-prayer-source")
        verify(source)
        compare(source.valueLine, "جداول عيّنة محسوبة، ليست جداول الأوقاف")
        compare(find(find(page, "prayer-cell-fajr"), "time").text, "05:01")
        compare(find(find(page, "prayer-cell-isha"), "time").text, "19:35")
        // The closed picker is drawn until it is gone.
        wait(600)
        shoot("section-sample-table")
        prayerFake.useTable(false)
    }
}
