import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Quran.Reflow

TestCase {
    id: testCase
    name: "ReflowView"
    when: windowShown
    visible: true
    width: 900
    height: 1300

    Component {
        id: cardComponent
        Item {
            property alias card: card
            width: 520
            height: 260
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            Rectangle { anchors.fill: parent; color: AppColors.background }
            ReflowSizeCard { id: card; x: 10; y: 10; width: 500 }
        }
    }
    Component {
        id: screenComponent
        ReflowGalleryScreen { width: testCase.width; height: testCase.height }
    }

    function makeCard(properties) {
        const holder = createTemporaryObject(cardComponent, testCase)
        verify(holder)
        for (const key in (properties || {}))
            holder.card[key] = properties[key]
        TestFrames.render(holder)
        return holder
    }
    function textOf(item, name) { return findChild(item, name).text }
    // The x in the slider of a value (right to left: 1.0 at the right end).
    function xOf(slider, value) {
        const position = (value - slider.from) / (slider.to - slider.from)
        const visual = slider.mirrored ? 1 - position : position
        return slider.leftPadding + slider.handle.width / 2 + visual * (slider.availableWidth - slider.handle.width)
    }
    function drag(slider, from, to, release) {
        const y = slider.height / 2
        mousePress(slider, xOf(slider, from), y)
        const steps = 8
        for (let i = 1; i <= steps; ++i)
            mouseMove(slider, xOf(slider, from + (to - from) * i / steps), y)
        if (release)
            mouseRelease(slider, xOf(slider, to), y)
    }

    function init() {
        reflowTest.reset()
        ReflowPrefs.setZoom(1.0)
        ReflowPrefs.setFollow(true)
        wait(20)
    }

    function test_offTheCardSaysThePageIsAsPrinted() {
        const holder = makeCard()
        const card = holder.card
        compare(textOf(card, "reflow-size-value"), "×1.0")
        compare(textOf(card, "reflow-size-description"), "الصفحة كما طُبعت.")
        verify(!findChild(card, "reflow-follow-line").visible)
        grabImage(holder).save(testOutputDir + "/reflow_card_off.png")
    }

    function test_draggingMovesTheShownValueAndTheReleaseStoresIt() {
        const holder = makeCard()
        const card = holder.card
        drag(card.slider, 1.0, 1.5, false)
        tryCompare(card, "shown", 1.5)
        compare(ReflowPrefs.zoom, 1.0) // nothing stored during the drag
        compare(textOf(card, "reflow-size-value"), "×1.5")
        compare(textOf(card, "reflow-size-description"), "الخط نفسه في أسطر أكبر، يتدفق للأسفل.")
        verify(findChild(card, "reflow-follow-line").visible) // the follow line shows during the drag
        grabImage(holder).save(testOutputDir + "/reflow_card_dragging.png")
        mouseRelease(card.slider, xOf(card.slider, 1.5), card.slider.height / 2)
        tryCompare(ReflowPrefs, "zoom", 1.5)
        verify(ReflowPrefs.on)
        tryVerify(() => reflowTest.stored("reader_reflow_zoom") === 1.5)
        // The thumb follows the setting again after its drag.
        ReflowPrefs.setZoom(2.0)
        tryCompare(card.slider, "value", 2.0)
        // Dropped back at 1.0: off again.
        drag(card.slider, 2.0, 1.0, true)
        tryCompare(ReflowPrefs, "zoom", 1.0)
        verify(!ReflowPrefs.on)
        tryCompare(findChild(card, "reflow-follow-line"), "visible", false)
    }

    function test_theFollowSwitchStoresItsValue() {
        ReflowPrefs.setZoom(1.8)
        const holder = makeCard({ isTablet: true })
        const card = holder.card
        compare(textOf(card, "reflow-size-description"),
                "الخط نفسه في أسطر أكبر، يتدفق للأسفل. لا تظهر صفحتان متقابلتان في هذا الوضع.")
        verify(card.followSwitch.value)
        grabImage(holder).save(testOutputDir + "/reflow_card_on_tablet.png")
        mouseClick(card.followSwitch)
        tryCompare(ReflowPrefs, "follow", false)
        compare(card.followSwitch.value, false)
        tryVerify(() => reflowTest.stored("reader_reflow_follow") === false)
    }

    function screenshot(surah, page, zoom, stage, dark, name) {
        ReflowGallery.useDark(dark)
        const screen = createTemporaryObject(screenComponent, testCase,
                                             { surah: surah, page: page, zoom: zoom, stage: stage, dark: dark })
        verify(screen)
        tryVerify(() => screen.view.ready, 120000)
        verify(screen.view.rowCount > 0)
        TestFrames.render(screen)
        grabImage(screen).save(testOutputDir + "/" + name + ".png")
        ReflowGallery.useDark(false)
        return screen
    }

    function test_theTestScreenShowsRows_data() {
        const rows = []
        for (const place of [{ tag: "fatiha", surah: 1, page: 0 }, { tag: "page3", surah: 0, page: 3 },
                             { tag: "page50", surah: 0, page: 50 }])
            for (const zoom of [1.3, 2.0, 3.0])
                for (const stage of ["plain", "boxes"])
                    rows.push({ tag: place.tag + "_" + zoom.toFixed(1) + "_" + stage, surah: place.surah,
                                page: place.page, zoom: zoom, stage: stage })
        return rows
    }
    function test_theTestScreenShowsRows(data) {
        const screen = screenshot(data.surah, data.page, data.zoom, data.stage, false, "reflow_" + data.tag)
        compare(screen.view.shownSurah, data.page === 50 ? 3 : data.page === 3 ? 2 : 1)
        // Al-Imran opens on page 50 with its header; page 3 opens inside Al-Baqarah.
        compare(screen.view.firstRowKind, data.page === 3 ? "ReflowRowKind.text" : "ReflowRowKind.header")
    }

    function test_theTestScreenShowsAPageInPlaceAndInTheDark_data() {
        return [{ tag: "fatiha", page: 1, zoom: 1.3 }, { tag: "page3", page: 3, zoom: 2.0 }, { tag: "page50", page: 50, zoom: 3.0 }]
    }
    function test_theTestScreenShowsAPageInPlaceAndInTheDark(data) {
        screenshot(0, data.page, data.zoom, "inplace", false, "reflow_" + data.tag + "_inplace")
        screenshot(0, data.page, data.zoom, "plain", true, "reflow_" + data.tag + "_dark")
    }
}
