import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Quran.Chrome

// The persistent chrome over a stand-in page (the paper, and the printed page as a framed
// block), its header and footer modes, the printed foot as the labels load, and the prayer
// pill with the today sheet on a fixed day. Each screen is saved beside the binary.
TestCase {
    id: testCase
    name: "PersistentChrome"
    when: windowShown
    visible: true
    width: 1280
    height: 900

    // The desktop window the chrome takes its scale from (a tablet by the breakpoints).
    readonly property size desktop: Qt.size(1600, 1000)

    function usePalette(id) {
        AppColors.chrome = MushafThemeCatalog.chromeOf(MushafThemeCatalog.paletteById(id))
    }

    function cleanup() {
        while (KitWindow.topRoute()) {
            const r = KitWindow.topRoute()
            KitWindow.removeRoute(r)
            r.destroy()
        }
        usePalette("default_light")
        chromeTest.loadLabels()
        tryVerify(() => MushafPrintLabels.revision > 0)
    }

    // A leaf: the paper, the page block at `pageRect` with ruled lines, the chrome over it.
    Component {
        id: leafComponent
        MushafPaletteScope {
            id: leaf
            property string paletteId: "default_light"
            property alias chrome: chrome
            property int page: 3
            property bool spread: false
            property var header: ({ surahName: "البقرة", juz: 1 })
            width: 560
            height: 860
            mushafPalette: MushafThemeCatalog.paletteById(paletteId)
            readonly property rect pageRect: Qt.rect(28, 56, width - 56, height - 112)
            Rectangle {
                anchors.fill: parent
                color: leaf.mushafPalette.paper
            }
            Rectangle {
                x: leaf.pageRect.x; y: leaf.pageRect.y; width: leaf.pageRect.width; height: leaf.pageRect.height
                color: "transparent"
                border.color: leaf.mushafPalette.gold
                border.width: 2
                Column {
                    anchors.fill: parent
                    anchors.margins: 24
                    spacing: 26
                    Repeater {
                        model: 15
                        Rectangle {
                            width: parent.width; height: 6; radius: 3
                            color: leaf.mushafPalette.ink; opacity: 0.16
                        }
                    }
                }
            }
            PersistentReaderChrome {
                id: chrome
                anchors.fill: parent
                page: leaf.page
                spread: leaf.spread
                headerChrome: leaf.header
                pageRect: leaf.pageRect
                bookmarkedPages: [3]
                windowSize: testCase.desktop
            }
        }
    }

    function makeLeaf(properties, parentItem) {
        const leaf = createTemporaryObject(leafComponent, parentItem || testCase, properties || {})
        verify(leaf)
        TestFrames.render(leaf)
        return leaf
    }

    function centreX(item) { return item.mapToItem(testCase, item.width / 2, 0).x }

    function test_aSinglePageInLightAndDark_data() {
        return [{ tag: "light", palette: "default_light" }, { tag: "dark", palette: "default_dark" }]
    }
    function test_aSinglePageInLightAndDark(data) {
        usePalette(data.palette)
        chromeTest.showPrayerDayAt(18, 30)
        const leaf = makeLeaf({ paletteId: data.palette, page: 3 })
        const c = leaf.chrome
        verify(c.surahChip.visible)
        verify(c.juzChip.visible)
        verify(c.endBookmark.visible)
        verify(!c.startBookmark.visible)
        compare(c.endBookmark.bookmarked, true)
        compare(c.endBookmark.Accessible.name, "إزالة علامة الصفحة")
        tryCompare(c.prayerPill, "visible", true)
        compare(c.prayerPill.text, "العشاء  19:33")
        // Surah at the right, juz and bookmark at the left, the pill in the middle.
        const middle = testCase.mapFromItem(leaf, leaf.width / 2, 0).x
        verify(centreX(c.surahChip) > middle)
        verify(centreX(c.juzChip) < middle)
        verify(centreX(c.endBookmark) < middle)
        fuzzyCompare(centreX(c.prayerPill), middle, 1)
        // The foot spans the printed page less 8 at each side and sits under it.
        fuzzyCompare(c.foot.width, leaf.pageRect.width - 16, 0.01)
        fuzzyCompare(c.foot.mapToItem(leaf, 0, 0).x, leaf.pageRect.x + 8, 0.01)
        verify(c.foot.mapToItem(leaf, 0, 0).y >= leaf.pageRect.y + leaf.pageRect.height)
        verify(c.foot.model.digitsPrinted)
        wait(100)
        grabImage(leaf).save(testOutputDir + "/persistent_chrome_single_" + data.tag + ".png")
    }

    Component {
        id: spreadComponent
        Row {
            // Right to left: page 3 at the right, page 4 at the left.
            layoutDirection: Qt.RightToLeft
            property alias rightLeaf: rightLeaf
            property alias leftLeaf: leftLeaf
            Loader { id: rightLeaf; sourceComponent: leafComponent; onLoaded: { item.page = 3; item.spread = true } }
            Loader { id: leftLeaf; sourceComponent: leafComponent; onLoaded: { item.page = 4; item.spread = true; item.header = { surahName: "البقرة", juz: 1 } } }
        }
    }

    function test_aSpreadFollowsTheOddAndEvenRules() {
        chromeTest.showPrayerDayAt(18, 30)
        const spread = createTemporaryObject(spreadComponent, testCase)
        verify(spread)
        TestFrames.render(spread)
        const right = spread.rightLeaf.item.chrome
        const left = spread.leftLeaf.item.chrome
        verify(right.surahChip.visible)
        verify(right.startBookmark.visible)
        verify(!right.endBookmark.visible)
        verify(!right.juzChip.visible)
        verify(!right.prayerPill.visible)
        verify(!left.surahChip.visible)
        verify(!left.startBookmark.visible && !left.endBookmark.visible)
        verify(left.juzChip.visible)
        verify(!left.prayerPill.visible)
        // The right page's bookmark stands left of its surah chip.
        verify(centreX(right.startBookmark) < centreX(right.surahChip))
        wait(100)
        grabImage(spread).save(testOutputDir + "/persistent_chrome_spread.png")
    }

    Component {
        id: headersComponent
        Rectangle {
            width: 900
            height: 560
            color: "#808080"
            MushafPaletteScope {
                anchors.fill: parent
                mushafPalette: MushafThemeCatalog.paletteById("default_light")
                Column {
                    width: parent.width
                    spacing: 12
                    Repeater {
                        model: [PersistentReaderChromeState.PortraitOverlayHeader, PersistentReaderChromeState.LandscapeOverlayHeader,
                                PersistentReaderChromeState.ScrollHeader, PersistentReaderChromeState.ScrollFooter]
                        Rectangle {
                            required property int modelData
                            width: parent.width
                            height: Math.max(80, shown.implicitHeight)
                            // A stand-in page under the header: the backdrop fades it out.
                            gradient: Gradient {
                                GradientStop { position: 0; color: "#2f6d4f" }
                                GradientStop { position: 1; color: "#d9c48a" }
                            }
                            PersistentReaderChrome {
                                id: shown
                                objectName: "mode" + modelData
                                width: parent.width
                                height: implicitHeight
                                mode: modelData
                                page: 45
                                headerChrome: ({ surahName: "آل عمران", juz: 3 })
                                leftInset: 60
                                rightInset: 60
                                windowSize: testCase.desktop
                            }
                        }
                    }
                }
            }
        }
    }

    function test_theHeaderModes() {
        chromeTest.showPrayerDayAt(18, 30)
        const headers = createTemporaryObject(headersComponent, testCase)
        verify(headers)
        TestFrames.render(headers)
        const portrait = findChild(headers, "mode" + PersistentReaderChromeState.PortraitOverlayHeader)
        const landscape = findChild(headers, "mode" + PersistentReaderChromeState.LandscapeOverlayHeader)
        const plain = findChild(headers, "mode" + PersistentReaderChromeState.ScrollHeader)
        const footer = findChild(headers, "mode" + PersistentReaderChromeState.ScrollFooter)
        verify(portrait && landscape && plain && footer)
        const s = ReaderChromeLayout.tabletScale(desktop.width, desktop.height)
        fuzzyCompare(landscape.height, ReaderChromeLayout.landscapeOverlayHeaderReserve(desktop.width, desktop.height), 0.001)
        compare(portrait.height, landscape.height)
        // Without the backdrop the row keeps 8 below it.
        fuzzyCompare(plain.height, ReaderChromeLayout.edgePadding(desktop.width, desktop.height) + 24 * s + 8, 0.001)
        verify(landscape.state.backdrop)
        verify(!plain.state.backdrop)
        // No spread rules: surah, pill, bookmark and juz in every header.
        for (const c of [portrait, landscape, plain]) {
            verify(c.surahChip.visible && c.juzChip.visible && c.endBookmark.visible)
            verify(c.prayerPill.visible)
            verify(centreX(c.surahChip) > centreX(c.prayerPill))
            verify(centreX(c.endBookmark) < centreX(c.prayerPill))
            // The row lines up with the insets.
            verify(c.surahChip.mapToItem(c, c.surahChip.width, 0).x <= c.width - 60 + 0.5)
        }
        verify(!footer.chipRow.visible)
        verify(footer.foot.visible)
        verify(footer.foot.showPageNumber)
        fuzzyCompare(footer.foot.width, footer.width - 120, 0.01)
        wait(100)
        grabImage(headers).save(testOutputDir + "/persistent_chrome_headers.png")
    }

    function baselineOf(item) { return item.mapToItem(testCase, 0, item.baselineOffset).y }

    function test_theFootFillsInOnOneBaseline() {
        chromeTest.forgetLabels()
        const leaf = makeLeaf({ page: 45 })
        const foot = leaf.chrome.foot
        verify(!foot.model.digitsPrinted)
        verify(foot.typedNumber.visible)
        compare(foot.typedNumber.text, "45")
        verify(!foot.hizbMarker.visible)
        compare(foot.pagePlate.Accessible.name, "صفحة 45")
        const typedBaseline = baselineOf(foot.typedNumber)
        wait(50)
        grabImage(leaf).save(testOutputDir + "/persistent_chrome_foot_before_labels.png")

        chromeTest.loadLabels()
        tryVerify(() => foot.model.digitsPrinted, 5000)
        TestFrames.render(leaf)
        verify(!foot.typedNumber.visible)
        compare(foot.digitRow.children.length, 3) // two digits and the repeater
        const digits = []
        for (let i = 0; i < foot.digitRow.children.length; ++i)
            if (foot.digitRow.children[i].label !== undefined) digits.push(foot.digitRow.children[i])
        compare(digits.length, 2)
        // Tens first, left to right, both on the typed number's baseline.
        verify(digits[0].x < digits[1].x)
        fuzzyCompare(baselineOf(digits[0]), typedBaseline, 0.01)
        fuzzyCompare(baselineOf(digits[1]), typedBaseline, 0.01)
        wait(50)
        grabImage(leaf).save(testOutputDir + "/persistent_chrome_foot_after_labels_45.png")
        // Page 45 lies past the fixture's 20 pages of hizbs: no hizb marker; page 12 has one.
        verify(!foot.hizbMarker.visible)
        leaf.page = 12
        tryVerify(() => foot.hizbMarker.visible)
        fuzzyCompare(baselineOf(foot.hizbMarker), typedBaseline, 0.01)
        compare(foot.hizbMarker.Accessible.name, "الحزب 2")
        wait(50)
        grabImage(leaf).save(testOutputDir + "/persistent_chrome_foot_after_labels_12.png")
    }

    // A leaf not laid out yet (no room, no page) has no foot to draw: its labels are not drawn
    // a fraction of a pixel big, into a picture of nothing; once it has its size the foot spans it.
    function test_aLeafWithoutRoomDrawsNoFoot() {
        failOnWarning(/QPainter::begin/)
        const leaf = makeLeaf({ page: 12, width: 0, height: 0 })
        const foot = leaf.chrome.foot
        tryVerify(() => foot.model.digitCount === 2)
        TestFrames.render(leaf)
        compare(foot.model.labelScale, 0)
        compare(foot.hizbMarker.width, 0)
        leaf.width = 560
        leaf.height = 860
        tryVerify(() => foot.model.labelScale > 0.1)
        TestFrames.render(leaf)
        verify(foot.hizbMarker.visible && foot.hizbMarker.width > 10)
    }

    // The foot's digit items, left to right.
    function digitItems(foot) {
        const out = []
        for (let i = 0; i < foot.digitRow.children.length; ++i)
            if (foot.digitRow.children[i].label !== undefined) out.push(foot.digitRow.children[i])
        return out.sort((a, b) => a.x - b.x)
    }

    // A turn to a page with as many digits keeps the foot's digit items (it renames them); one
    // with more or fewer has as many items as digits. Either way each item shows its digit's
    // label, on the one baseline.
    function test_aTurnKeepsTheFootsDigitItems_data() {
        return [
            { tag: "12 to 13", from: 12, to: 13 },
            { tag: "45 to 54", from: 45, to: 54 },
            { tag: "3 to 4", from: 3, to: 4 },
            { tag: "9 to 10", from: 9, to: 10 },
            { tag: "100 to 99", from: 100, to: 99 },
            { tag: "602 to 1", from: 602, to: 1 },
        ]
    }
    function test_aTurnKeepsTheFootsDigitItems(data) {
        chromeTest.loadLabels()
        const leaf = makeLeaf({ page: data.from })
        const foot = leaf.chrome.foot
        tryVerify(() => foot.model.digitsPrinted, 5000)
        TestFrames.render(leaf)
        const before = digitItems(foot)
        compare(before.length, String(data.from).length)
        const baseline = baselineOf(before[0])

        leaf.page = data.to
        TestFrames.render(leaf)
        const after = digitItems(foot)
        compare(after.length, String(data.to).length)
        if (after.length === before.length) {
            for (let i = 0; i < after.length; ++i)
                verify(after[i] === before[i], "digit item " + i + " kept")
        }
        const labels = foot.model.digitLabels
        compare(labels.length, after.length)
        for (let i = 0; i < after.length; ++i) {
            verify(after[i].label.valid)
            compare(after[i].label.bounds, labels[i].bounds)
            fuzzyCompare(baselineOf(after[i]), baseline, 0.01)
        }
    }

    function test_aSearchCursorTakesTheSinglePagesNumberOnly() {
        // No controller here, so the state is asked directly as the cursor would set it.
        const leaf = makeLeaf({ page: 12 })
        verify(leaf.chrome.foot.showPageNumber)
        leaf.chrome.foot.showPageNumber = false
        verify(!leaf.chrome.foot.pagePlate.visible)
        tryVerify(() => leaf.chrome.foot.hizbMarker.visible)
    }

    function openTodaySheet(pill) {
        mouseClick(pill)
        const route = KitWindow.topRoute()
        verify(route, "the today sheet is open")
        tryCompare(route, "progress", 1)
        TestFrames.render(testCase)
        return route
    }

    function findBody(item) {
        if (item.rowsRepeater !== undefined && item.model !== undefined && item.model.hijriLine !== undefined)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findBody(item.children[i])
            if (found) return found
        }
        return null
    }

    function test_thePillOpensTheTodaySheetBeforeAndAfterIsha() {
        chromeTest.showPrayerDayAt(18, 30)
        const leaf = makeLeaf({ page: 3 })
        const pill = leaf.chrome.prayerPill
        tryCompare(pill, "visible", true)
        wait(50)
        grabImage(leaf).save(testOutputDir + "/persistent_chrome_pill.png")

        let route = openTodaySheet(pill)
        let body = findBody(route.sheet)
        verify(body, "the sheet holds the today body")
        compare(body.rowsRepeater.count, 6)
        verify(body.rowsRepeater.itemAt(5).next)
        compare(body.rowsRepeater.itemAt(5).countdown, "1:03:00")
        verify(!body.rowsRepeater.itemAt(0).next)
        compare(body.model.tomorrowLine, "")
        compare(body.model.gregorianLine, "16 ديسمبر 2026 · طرابلس")
        wait(300)
        grabImage(testCase).save(testOutputDir + "/today_sheet_before_isha.png")
        route.dismiss()
        tryVerify(() => KitWindow.topRoute() === null)
        // The closing route lets pointers through only once it is gone.
        wait(600)

        chromeTest.showPrayerDayAt(21, 0)
        compare(pill.text, "الفجر  05:12")
        route = openTodaySheet(pill)
        body = findBody(route.sheet)
        for (let i = 0; i < 6; ++i)
            verify(!body.rowsRepeater.itemAt(i).next)
        compare(body.model.tomorrowLine, "التالية الفجر غداً · بعد 8:12:00")
        wait(300)
        grabImage(testCase).save(testOutputDir + "/today_sheet_after_isha.png")
        route.dismiss()
        tryVerify(() => KitWindow.topRoute() === null)
    }

    // Tripoli on 16 December 2026 (muslim_world_league, Africa/Tripoli), as
    // tools/check_prayer_times/check_prayer_times.py gives it: 06:35 08:03 13:04 15:45 18:03 19:26.
    function test_theFirstRunPlaceComputesItsDayForThePillAndTheSheet() {
        chromeTest.computePrayerDayAt(18, 30)
        const leaf = makeLeaf({ page: 3 })
        const pill = leaf.chrome.prayerPill
        tryCompare(pill, "text", "العشاء  19:26")
        verify(pill.visible)
        wait(50)
        grabImage(leaf).save(testOutputDir + "/persistent_chrome_pill_computed.png")
        const route = openTodaySheet(pill)
        const body = findBody(route.sheet)
        compare(body.rowsRepeater.count, 6)
        const times = []
        for (let i = 0; i < 6; ++i)
            times.push(body.rowsRepeater.itemAt(i).time)
        compare(times.join(" "), "06:35 08:03 13:04 15:45 18:03 19:26")
        verify(body.rowsRepeater.itemAt(5).next)
        compare(body.rowsRepeater.itemAt(5).countdown, "56:00")
        compare(body.model.gregorianLine, "16 ديسمبر 2026 · طرابلس")
        wait(300)
        grabImage(testCase).save(testOutputDir + "/today_sheet_computed.png")
        route.dismiss()
        tryVerify(() => KitWindow.topRoute() === null)
        wait(600)
    }

    function test_withoutTimesThePillIsGoneAndTheSheetShowsTheHint() {
        chromeTest.clearPrayerTimes()
        const leaf = makeLeaf({ page: 3 })
        verify(!leaf.chrome.prayerPill.visible)
        // Both side groups may then use (W − 8) / 2.
        fuzzyCompare(leaf.chrome.chipRow.placement.sideWidth, (leaf.chrome.chipRow.width - 8) / 2, 0.001)
        TodaySheet.show(testCase)
        const route = KitWindow.topRoute()
        verify(route)
        tryCompare(route, "progress", 1)
        const body = findBody(route.sheet)
        compare(body.rowsRepeater.count, 0)
        compare(body.model.hint, "لم تُحسب مواقيت اليوم بعد. اختر مدينتك من الإعدادات.")
        compare(body.model.tomorrowLine, "")
        wait(200)
        grabImage(testCase).save(testOutputDir + "/today_sheet_without_times.png")
    }
}
