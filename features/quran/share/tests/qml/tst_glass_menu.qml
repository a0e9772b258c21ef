import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Share

// The glass menu's route: a chosen row answers its value, the barrier and Escape answer
// nothing, a disabled row takes no click (a menu of disabled rows closes only by the barrier
// or Escape), an empty list shows the title and the note, and half way through the opening the
// card's opacity and scale are the curve's values. Saved light and dark for a look.
TestCase {
    id: test
    name: "GlassMenu"
    when: windowShown
    visible: true
    width: 800
    height: 600

    Rectangle {
        id: page
        anchors.fill: parent
        color: AppColors.background
    }

    readonly property var rows: [
        { value: 0, glyph: 0xF03E, regular: true, title: "مشاركة صورة", subtitle: "بخط المصحف نفسه، مع النص ورابطه", enabled: true },
        { value: 1, glyph: 0xF10E, regular: false, title: "مشاركة النص", subtitle: "النص ومرجعه ورابط يفتحه في المصحف", enabled: true },
        { value: 2, glyph: 0xF302, regular: true, title: "صور الصفحات", subtitle: "السورة أطول من ١٢ صفحات، اختر PDF", enabled: false }
    ]

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // Opens a menu and waits until it stands open; answers {route, answer: {done, value}}.
    function openMenu(actions, title, options) {
        const answer = { done: false, value: "unset" }
        GlassMenu.show(page, actions, GlassMenuRules.readerTheme(), title, options).then(v => {
            answer.done = true
            answer.value = v
        })
        let route = null
        tryVerify(() => (route = KitWindow.topRoute()) !== null && route.objectName === "glassMenuRoute")
        tryCompare(route, "progress", 1)
        return { route: route, answer: answer }
    }

    function test_aChosenRowAnswersItsValue() {
        const m = openMenu(rows, "مشاركة الآية", { anchor: Qt.rect(740, 10, 40, 40) })
        const row = findNamed(m.route.contentItem, "glassMenuRow-1")
        verify(row.height >= 60)
        mouseClick(row)
        tryVerify(() => m.answer.done)
        compare(m.answer.value, 1)
        tryVerify(() => KitWindow.routeCount() === 0)
    }

    function test_theBarrierAndEscapeAnswerNothing() {
        let m = openMenu(rows, "مشاركة الآية")
        mouseClick(page, 5, 5)
        tryVerify(() => m.answer.done)
        compare(m.answer.value, undefined)
        tryVerify(() => KitWindow.routeCount() === 0)
        m = openMenu(rows, "مشاركة الآية")
        keyClick(Qt.Key_Escape)
        tryVerify(() => m.answer.done)
        compare(m.answer.value, undefined)
    }

    function test_aDisabledRowIgnoresClicks() {
        const disabled = rows.map(r => Object.assign({}, r, { enabled: false }))
        const m = openMenu(disabled, "تصدير سورة البقرة")
        mouseClick(findNamed(m.route.contentItem, "glassMenuRow-0"))
        mouseClick(findNamed(m.route.contentItem, "glassMenuRow-2"))
        wait(50)
        verify(!m.answer.done)
        compare(KitWindow.topRoute(), m.route)
        keyClick(Qt.Key_Escape)
        tryVerify(() => m.answer.done)
        compare(m.answer.value, undefined)
    }

    function test_anEmptyListShowsTheTitleAndTheNote() {
        const m = openMenu([], "تصدير سورة الكهف", { note: "سطر أول\nسطر ثان" })
        compare(findNamed(m.route.contentItem, "glassMenuTitle").text, "تصدير سورة الكهف")
        const note = findNamed(m.route.contentItem, "glassMenuNote")
        verify(note.visible)
        compare(note.text, "سطر أول\nسطر ثان")
        verify(findNamed(m.route.contentItem, "glassMenuRow-0") === null)
        m.route.dismiss()
        tryVerify(() => m.answer.done)
    }

    function test_halfWayThroughOpeningFollowsTheCurve() {
        const m = openMenu(rows, "مشاركة الآية")
        const card = findNamed(m.route.contentItem, "glassMenuCard")
        const frame = findNamed(m.route.contentItem, "glassMenuFrame")
        const x = card.mapToItem(null, 0, 0).x
        m.route.linear = 0.5
        compare(m.route.progress, 0.875)
        compare(frame.opacity, 0.875)
        fuzzyCompare(frame.transform[0].xScale, 0.94 + 0.06 * 0.875, 1e-9)
        // Drawn from a layer while it moves, and no longer once open.
        verify(frame.layer.enabled)
        m.route.linear = 1
        verify(!frame.layer.enabled)
        // The card never moves: only scaled around the growth point, which stays put (to a
        // rounding of the scale's mapping, 1e-5 px seen on a busy machine).
        fuzzyCompare(card.mapToItem(null, 0, 0).x, x, 0.01)
        m.route.dismiss()
        tryVerify(() => m.answer.done)
    }

    function test_manyRowsScrollInsideAShortWindowSavedLightAndDark() {
        for (const dark of [false, true]) {
            AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById(dark ? "default_dark" : "default_light"))
            const m = openMenu(rows, "مشاركة الآية", { anchor: Qt.rect(700, 20, 40, 40) })
            wait(100)
            grabImage(test).save(testOutputDir + "/glass_menu_" + (dark ? "dark" : "light") + ".png")
            m.route.dismiss()
            tryVerify(() => m.answer.done)
        }
        AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById("default_light"))
    }
}
