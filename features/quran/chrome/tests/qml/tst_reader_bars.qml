import QtQuick
import Qirfa.Testing
import QtTest
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.GlassTabBar
import Qirfa.Quran.Chrome

TestCase {
    id: testCase
    name: "ReaderBars"
    when: windowShown
    visible: true
    width: 1280
    height: 860

    // What the bars read of the reader controller.
    Component {
        id: controllerComponent
        QtObject {
            property int currentPage: 50
            property string surahName: "البقرة"
            property int currentJuz: 3
            property int currentHizb: 5
            readonly property bool isContentPage: currentPage >= 1 && currentPage <= 602
            property var searchCursor: null
            property var steps: []
            property int dismissals: 0
            function stepSearchCursor(step) {
                steps = steps.concat([step])
                if (searchCursor)
                    searchCursor = { hits: searchCursor.hits, index: Math.max(0, Math.min(searchCursor.hits.length - 1, searchCursor.index + step)) }
            }
            function dismissSearchCursor() { dismissals += 1; searchCursor = null }
        }
    }
    Component {
        id: surfaceComponent
        Rectangle {
            property alias content: holder
            color: AppColors.background
            width: 420
            height: 120
            Item { id: holder; anchors.fill: parent; anchors.margins: 10 }
        }
    }
    Component { id: topBarComponent; TopBar {} }
    Component { id: stepperComponent; ReaderSearchStepper {} }
    Component { id: zoomComponent; ReaderZoomControl {} }
    Component { id: rowComponent; ReaderAutoScrollRow {} }
    Component { id: bottomBarComponent; BottomBar {} }
    Component { id: alignedComponent; TabBarAligned { Item { width: parent.width; height: 20 } } }
    Component {
        id: asideComponent
        Rectangle { width: 40; height: 30; color: "teal" }
    }
    Component {
        id: zoomObjectComponent
        QtObject { property real zoom: 1 }
    }

    function hits(n) {
        const list = []
        for (let i = 0; i < n; ++i)
            list.push({ surah: 2, ayah: i + 1 })
        return list
    }
    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        return null
    }
    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }

    function init() {
        tryVerify(() => MushafPrintLabels.revision >= 1, 5000, "the fixture labels load")
    }

    function test_topBarIsEmptyOffTheContentPages() {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const bar = createTemporaryObject(topBarComponent, testCase, { controller: controller, width: 600 })
        verify(bar.visible)
        tryVerify(() => bar.implicitHeight > 42, 2000)
        controller.currentPage = 0
        verify(!bar.visible)
        compare(bar.implicitHeight, 0)
        controller.currentPage = 603
        verify(!bar.visible)
    }

    function test_thePillAsksForTheSearchRoute() {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const bar = createTemporaryObject(topBarComponent, testCase, { controller: controller, width: 600 })
        const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'searchRequested' }", testCase)
        spy.target = bar
        tryVerify(() => bar.pill !== null)
        TestFrames.render(bar)
        mouseClick(bar.pill)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "/quran/search")
        compare(spy.signalArguments[0][1].returnToReader, true)
        // The position line shows the printed names once the labels are in.
        const line = bar.pill.positionLine
        compare(line.page, 50)
        verify(line.hasNames)
        compare(line.shownItems, 4)
    }

    function test_thePillHasABorderOnlyInALightTheme() {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const bar = createTemporaryObject(topBarComponent, testCase, { controller: controller, width: 600 })
        tryVerify(() => bar.pill !== null)
        bar.pill.dark = false
        verify(bar.pill.borderColor.a > 0)
        bar.pill.dark = true
        compare(bar.pill.borderColor.a, 0)
    }

    function test_stepperStates_data() {
        return [{ tag: "one hit", n: 1, index: 0, counter: "1 / 1", back: false, forward: false },
                { tag: "first of 120", n: 120, index: 0, counter: "1 / 120", back: false, forward: true },
                { tag: "last of 120", n: 120, index: 119, counter: "120 / 120", back: true, forward: false }]
    }
    function test_stepperStates(data) {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const surface = createTemporaryObject(surfaceComponent, testCase, { width: 260, height: 60 })
        const stepper = createTemporaryObject(stepperComponent, surface.content, { controller: controller })
        verify(!stepper.visible)
        compare(stepper.implicitWidth, 0)
        controller.searchCursor = { hits: hits(data.n), index: data.index }
        verify(stepper.visible)
        compare(stepper.implicitHeight, 24)
        const counter = findNamed(stepper, "counter")
        compare(counter.text, data.counter)
        const previous = findNamed(stepper, "previous")
        const next = findNamed(stepper, "next")
        compare(previous.controlEnabled, data.back)
        compare(next.controlEnabled, data.forward)
        // An arrow that is off is a disabled item, the state a screen reader is given.
        compare(previous.enabled, data.back)
        compare(next.enabled, data.forward)
        compare(findNamed(stepper, "close").enabled, true)
        // A disabled arrow is dimmed to 38 % and ignores taps.
        compare(previous.children[1].opacity, data.back ? 1 : 0.38)
        const width = stepper.implicitWidth
        mouseClick(previous)
        mouseClick(next)
        // Back from the last hit enables the next arrow, which then steps forward again.
        const expected = data.back ? [-1, 1] : data.forward ? [1] : []
        compare(controller.steps, expected)
        // The capsule keeps its width while stepping.
        compare(stepper.implicitWidth, width)
        if (data.tag === "first of 120") {
            controller.searchCursor = { hits: hits(120), index: 0 }
            save(surface, "bars_stepper_1_of_120")
        }
        mouseClick(findNamed(stepper, "close"))
        compare(controller.dismissals, 1)
        verify(!stepper.visible)
    }

    function test_stepperGrowsOnTablets() {
        const controller = createTemporaryObject(controllerComponent, testCase)
        controller.searchCursor = { hits: hits(3), index: 1 }
        const stepper = createTemporaryObject(stepperComponent, testCase, { controller: controller, s: 1.28 })
        compare(stepper.implicitHeight, 24 * 1.28)
        compare(findNamed(stepper, "previous").width, 24 * 1.28 + 6)
    }

    function test_zoomStates_data() {
        return [{ tag: "100 %", zoom: 1.0, text: "100٪", zoomed: false },
                { tag: "101 %", zoom: 1.01, text: "101٪", zoomed: false },
                { tag: "just above 101 %", zoom: 1.011, text: "101٪", zoomed: true },
                { tag: "125 %", zoom: 1.25, text: "125٪", zoomed: true }]
    }
    function test_zoomStates(data) {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const zoom = createTemporaryObject(zoomObjectComponent, testCase, { zoom: data.zoom })
        let resets = 0, ins = 0, outs = 0
        const control = createTemporaryObject(zoomComponent, testCase, {
            controller: controller, activeZoom: () => zoom,
            zoomIn: () => { ins += 1 }, zoomOut: () => { outs += 1 }, reset: () => { resets += 1 } })
        compare(control.width, 140)
        const percent = findNamed(control, "percent")
        compare(findNamed(control, "percentText").text, data.text)
        compare(percent.zoomed, data.zoomed)
        compare(String(findNamed(control, "percentText").color), String(data.zoomed ? AppColors.accent : AppColors.textSecondary))
        // The tooltips as the tour writes the shortcuts, each kept left to right.
        const ltr = key => "\u2066Ctrl" + key + "\u2069"
        compare(findNamed(control, "zoomOut").tooltip, "تصغير (" + ltr("-") + ")")
        compare(findNamed(control, "zoomIn").tooltip, "تكبير (" + ltr("=") + ")")
        compare(percent.ToolTip.text, data.zoomed ? "الحجم الأصلي (" + ltr("0") + ")" : "الحجم الأصلي")
        compare(TestAccessible.name(findNamed(control, "zoomOut")), "تصغير (" + ltr("-") + ")")
        mouseClick(percent)
        compare(resets, data.zoomed ? 1 : 0)
        mouseClick(findNamed(control, "zoomIn"))
        mouseClick(findNamed(control, "zoomOut"))
        compare(ins, 1)
        compare(outs, 1)
    }

    function test_zoomWithoutAZoomableViewReadsRest() {
        const controller = createTemporaryObject(controllerComponent, testCase)
        let current = null
        const control = createTemporaryObject(zoomComponent, testCase, { controller: controller, activeZoom: () => current })
        compare(control.scale, 1)
        compare(findNamed(control, "percentText").text, "100٪")
        // A page change asks for the zoom again.
        current = createTemporaryObject(zoomObjectComponent, testCase, { zoom: 1.5 })
        controller.currentPage = 51
        compare(findNamed(control, "percentText").text, "150٪")
    }

    // The level and the percentage follow the digits setting as it flips, not at their next change.
    function test_levelAndPercentFollowTheDigitsSetting() {
        const row = createTemporaryObject(rowComponent, testCase, { width: 320, level: 8 })
        const controller = createTemporaryObject(controllerComponent, testCase)
        const zoom = createTemporaryObject(zoomObjectComponent, testCase, { zoom: 1.25 })
        const control = createTemporaryObject(zoomComponent, testCase, { controller: controller, activeZoom: () => zoom })
        compare(findNamed(row, "level").text, "9")
        compare(findNamed(control, "percentText").text, "125٪")
        chromeTest.setEasternNumerals(true)
        compare(findNamed(row, "level").text, "٩")
        compare(findNamed(control, "percentText").text, "١٢٥٪")
        chromeTest.setEasternNumerals(false)
        compare(findNamed(row, "level").text, "9")
    }

    function test_autoScrollRowSizesAndStates_data() {
        return [{ tag: "regular stopped", w: 1280, h: 860, running: false, level: 0, height: 40 },
                { tag: "regular running", w: 1280, h: 860, running: true, level: 12, height: 40 },
                { tag: "compact stopped", w: 800, h: 400, running: false, level: 7, height: 36 },
                { tag: "compact running", w: 800, h: 400, running: true, level: 12, height: 36 }]
    }
    function test_autoScrollRowSizesAndStates(data) {
        const surface = createTemporaryObject(surfaceComponent, testCase, { width: 340, height: 64 })
        let toggles = 0, slower = 0, faster = 0
        const row = createTemporaryObject(rowComponent, surface.content, {
            width: 320, windowWidth: data.w, windowHeight: data.h, running: data.running, level: data.level,
            toggleAction: () => { toggles += 1 }, slowerAction: () => { slower += 1 },
            fasterAction: () => { faster += 1 } })
        compare(row.compact, data.h === 400)
        compare(row.implicitHeight, data.height)
        row.height = row.implicitHeight
        compare(findNamed(row, "label").text, data.running ? "جاري التمرير" : "تمرير تلقائي")
        compare(findNamed(row, "level").text, String(data.level + 1))
        compare(findNamed(row, "slower").stepEnabled, data.level > 0)
        compare(findNamed(row, "faster").stepEnabled, data.level < 12)
        mouseClick(findNamed(row, "slower"))
        mouseClick(findNamed(row, "faster"))
        mouseClick(findNamed(row, "playToggle"))
        compare(slower, data.level > 0 ? 1 : 0)
        compare(faster, data.level < 12 ? 1 : 0)
        compare(toggles, 1)
        save(surface, "bars_auto_scroll_" + data.tag.replace(" ", "_"))
    }

    function test_theAsidesStepAsideWhileTheTickerIsOpen() {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const bar = createTemporaryObject(bottomBarComponent, testCase, {
            controller: controller, width: 1280, windowWidth: 1280, windowHeight: 860,
            leadingAside: asideComponent, trailingAside: asideComponent })
        bar.height = Qt.binding(() => bar.implicitHeight)
        compare(bar.layout, "tabletLandscape")
        const leading = findNamed(bar, "leadingAside")
        const trailing = findNamed(bar, "trailingAside")
        verify(leading.visible && trailing.visible)
        verify(leading.enabled)
        bar.ticker.model.open()
        tryCompare(bar, "tickerOpen", true)
        verify(!leading.enabled)
        verify(!trailing.enabled)
        tryCompare(leading, "progress", 0, 2000)
        bar.ticker.model.cancel()
        tryCompare(bar, "tickerOpen", false, 3000)
        verify(leading.enabled)
        tryCompare(leading, "progress", 1, 2000)
    }

    // The bar's top border is its surface's, fading with the overview; it has no other side.
    function test_theBottomBarsBorderFadesWithTheOverview_data() {
        return [{ tag: "at rest", t: 0, opacity: 1 }, { tag: "half way", t: 0.5, opacity: 0.5 },
                { tag: "open", t: 1, opacity: 0 }]
    }
    function test_theBottomBarsBorderFadesWithTheOverview(data) {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const bar = createTemporaryObject(bottomBarComponent, testCase, {
            controller: controller, width: 420, windowWidth: 420, windowHeight: 860 })
        bar.height = Qt.binding(() => bar.implicitHeight)
        ReaderOverview.publishForTesting(AppColors.background, data.t)
        const borders = []
        const walk = item => {
            if (item.objectName === "topBorder")
                borders.push(item)
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        walk(bar)
        compare(borders.length, 1)
        verify(borders[0].visible)
        compare(borders[0].height, 1)
        fuzzyCompare(borders[0].opacity, data.opacity, 1e-9)
        fuzzyCompare(borders[0].color.a, AppColors.isDark ? 0.12 : 0.08, 0.002)
        ReaderOverview.publishForTesting(AppColors.background, 0)
    }

    function test_theBottomBarLayouts_data() {
        return [{ tag: "portrait", w: 420, h: 860, layout: "portrait", controls: false, player: true },
                { tag: "phone landscape", w: 800, h: 400, layout: "phoneLandscape", controls: true, player: false },
                { tag: "desktop", w: 1280, h: 860, layout: "tabletLandscape", controls: false, player: true }]
    }
    function test_theBottomBarLayouts(data) {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const bar = createTemporaryObject(bottomBarComponent, testCase, {
            controller: controller, width: data.w, windowWidth: data.w, windowHeight: data.h,
            player: asideComponent, autoScrollRow: asideComponent, leadingAside: asideComponent })
        bar.height = Qt.binding(() => bar.implicitHeight)
        compare(bar.layout, data.layout)
        compare(findNamed(bar, "settingsAction").parent.parent.visible, data.controls)
        compare(findNamed(bar, "playerSlot").parent.parent.visible, data.player)
        // The landscape phone has no asides.
        compare(findNamed(bar, "leadingAside").visible, data.layout !== "phoneLandscape")
        controller.currentPage = 0
        verify(!bar.visible)
        compare(bar.implicitHeight, 0)
    }

    function test_aFoldHostGetsAHeadlessTicker() {
        const controller = createTemporaryObject(controllerComponent, testCase)
        const bar = createTemporaryObject(bottomBarComponent, testCase, { controller: controller, width: 600 })
        const ticker = bar.pageTicker("fold-ticker", testCase)
        verify(ticker)
        compare(ticker.objectName, "fold-ticker")
        verify(ticker.headless)
        compare(ticker.page, 50)
        controller.currentPage = 60
        compare(ticker.page, 60)
        ticker.destroy()
    }

    function test_alignedRowsUseTheSideInsetWithoutAFrame() {
        TabBarMetrics.clear()
        const row = createTemporaryObject(alignedComponent, testCase, { width: 600, side: 16 })
        compare(row.state.insetLeft, 16)
        compare(row.state.insetRight, 16)
        row.state.alignNow()
        verify(row.state.measured)
        compare(row.contentItem.x, 16)
        compare(row.contentItem.width, 600 - 32)
    }
}
