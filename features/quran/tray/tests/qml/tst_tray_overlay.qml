import QtQuick
import QtTest
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
import Qirfa.Quran.TrayTools

// The tray on a page of lines in its forms: wide beside the ayah, floating beside a middle
// ayah, docked under a low one (at detents 0 and 2), the side panel, and the carousel caught
// between two cards; each saved in light and dark beside the test binary.
TestCase {
    id: testCase
    name: "TrayOverlay"
    when: windowShown
    visible: true
    width: 1280
    height: 900

    property bool dismissed: false
    property var copied: []

    Component {
        id: pageComponent
        Rectangle {
            id: page
            property real ayahY: 300
            property alias tray: trayItem
            // A wide window holds two pages: the ayah lies on the right one.
            readonly property real lineLeft: width > 1000 ? width / 2 + 20 : 28
            color: trayTestTheme && trayItem.kit.dark ? "#16181b" : "#f6efe0"
            // The page moves up under a dock so the ayah stays above it.
            Item {
                anchors.fill: parent
                transform: Translate { y: -trayItem.pageShift }
                Repeater {
                    model: 15
                    Rectangle {
                        required property int index
                        x: page.lineLeft; width: page.width - 28 - page.lineLeft
                        y: 40 + index * (page.height - 80) / 15
                        height: (page.height - 80) / 15 * 0.7
                        radius: 6
                        readonly property bool selected: Math.abs(y + height / 2 - page.ayahY) < height
                        color: selected ? (trayItem.kit.dark ? "#3c5a46" : "#cfe3c9") : (trayItem.kit.dark ? "#2b2e33" : "#e6dcc6")
                    }
                }
            }
            AyahActionCarouselOverlay {
                id: trayItem
                anchors.fill: parent
                readonly property real lineHeight: (page.height - 80) / 15 * 0.7
                windowSize: Qt.size(page.width, page.height)
                anchorRect: Qt.rect((page.lineLeft + page.width - 28) / 2 - 26, page.ayahY - 26, 52, 52)
                ayahLineRects: [Qt.rect(page.lineLeft, page.ayahY - lineHeight / 2, page.width - 28 - page.lineLeft, lineHeight)]
                // The page plans the tray's room for the detent and held height the tray asks
                // for, as the reader's leaf does.
                property int askedDetent: 0
                property var askedHeight: null
                roomAsked: (detent, heldHeight) => { askedDetent = detent; askedHeight = heldHeight }
                hostRoom: trayTestRoom.plan(Qt.size(width, height), ayahLineRects, anchorRect, askedDetent,
                                            askedHeight, compact, inSpread, panelWidth)
                surah: 2
                ayah: 255
                surahName: "البقرة"
                ayahText: "ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ ٱلۡحَيُّ ٱلۡقَيُّومُۚ لَا تَأۡخُذُهُۥ سِنَةٞ وَلَا نَوۡمٞۚ لَّهُۥ مَا فِي ٱلسَّمَٰوَٰتِ وَمَا فِي ٱلۡأَرۡضِۗ مَن ذَا ٱلَّذِي يَشۡفَعُ عِندَهُۥٓ إِلَّا بِإِذۡنِهِۦۚ"
                dismiss: () => { testCase.dismissed = true }
                copyText: (text, toast) => { testCase.copied.push([text, toast]) }
                railActions: [
                    { glyph: TrayGlyphs.Play, label: "تشغيل", run: () => {} },
                    { glyph: TrayGlyphs.Bookmark, label: "حفظ", run: () => {} },
                    { glyph: TrayGlyphs.Copy, label: "نسخ", run: () => {} },
                    { glyph: TrayGlyphs.Share, label: "مشاركة", run: () => {} },
                    { glyph: TrayGlyphs.Highlighter, label: "تلوين", run: () => {} }
                ]
            }
        }
    }

    function init() {
        TrayTools.chooseMode(0)
        dismissed = false
        copied = []
        trayTestTheme.setDark(false)
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findVisible(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findVisible(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function open(w, h, ayahY, extra) {
        const props = { width: w, height: h, ayahY: ayahY }
        const page = createTemporaryObject(pageComponent, testCase, props)
        if (extra)
            extra(page.tray)
        tryCompare(page.tray, "presence", 1, 3000)
        return page
    }
    function save(page, tag) {
        wait(50)
        grabImage(page).save(testOutputDir + "/tray_overlay_" + tag + "_light.png")
        trayTestTheme.setDark(true)
        wait(80)
        grabImage(page).save(testOutputDir + "/tray_overlay_" + tag + "_dark.png")
        trayTestTheme.setDark(false)
    }

    function test_formsOfTheWindow_data() {
        return [
            { tag: "wide", w: 1280, h: 860, y: 420, form: "wide", docked: false, panel: 0 },
            { tag: "floating", w: 700, h: 900, y: 300, form: "column", docked: false, panel: 0 },
            { tag: "docked", w: 700, h: 900, y: 780, form: "column", docked: true, panel: 0 },
            { tag: "side", w: 1000, h: 560, y: 300, form: "side", docked: false, panel: 360 }
        ]
    }
    function test_formsOfTheWindow(data) {
        const page = open(data.w, data.h, data.y, (t) => { t.panelWidth = data.panel })
        const state = page.tray.overlay
        compare(state.form, data.form)
        compare(state.docked, data.docked)
        tryVerify(() => findVisible(page, "trayCarousel") !== null)
        const dots = findVisible(page, "trayPageDots")
        verify(dots !== null)
        compare(dots.count, state.cardCount)
        // The first card shows the ayah's text with the tools under it.
        const head = findVisible(page, "trayTodayHead")
        verify(head !== null)
        verify(find(head, "trayCardTitle").text.endsWith("…"))
        save(page, data.tag)
    }

    function test_dockedAtItsDetents() {
        const page = open(700, 900, 780)
        const state = page.tray.overlay
        verify(state.docked)
        const grab = findVisible(page, "ayah-tray-grab-band") || findVisible(page, "trayGrabber")
        verify(grab !== null)
        const box = find(page, "trayCardBox")
        const low = box.height
        save(page, "docked_detent0")
        // A tap steps the detent; two taps reach the tallest.
        mouseClick(grab, grab.width / 2, grab.height - 6)
        compare(state.detent, 1)
        mouseClick(grab, grab.width / 2, grab.height - 6)
        compare(state.detent, 2)
        tryVerify(() => Math.abs(box.height - state.detailBoxHeight) < 0.5, 2000)
        verify(box.height > low + 60)
        save(page, "docked_detent2")
    }

    // Docked at detent 0 the first card is fitted to its eight tools; after a tool's card and
    // back it stays so (the reader's compact test watches every height asked on the way).
    function test_theFirstCardStaysFittedAfterAToolCard() {
        const page = open(700, 900, 780)
        const state = page.tray.overlay
        const box = find(page, "trayCardBox")
        const whole = () => {
            const list = findVisible(page, "trayFirstCardList")
            return list !== null && list.height > 0 && list.contentHeight <= list.height + 1
        }
        const carousel = findVisible(page, "trayCarousel")
        const settled = () => Math.abs(box.height - state.detailBoxHeight) < 0.5
        const atRest = card => state.cardIndex === card && !carousel.scrolling
            && Math.abs(carousel.pageValue - card) < 0.001 && settled()
        tryVerify(() => state.docked && whole() && atRest(0), 5000)
        const fitted = box.height
        state.openCard(1)
        tryVerify(() => atRest(1), 5000)
        state.openCard(0)
        tryVerify(() => atRest(0) && whole(), 5000)
        verify(Math.abs(box.height - fitted) < 2, "stays at " + fitted + ": " + box.height)
    }

    function test_dragFollowsAndAFlickDismisses() {
        const page = open(700, 900, 780)
        const state = page.tray.overlay
        const grab = findVisible(page, "ayah-tray-grab-band") || findVisible(page, "trayGrabber")
        const box = find(page, "trayCardBox")
        tryVerify(() => Math.abs(box.height - state.detailBoxHeight) < 0.5, 2000)
        const start = box.height
        // 80 px up: past the detent's step by distance alone, whatever speed a loaded machine
        // gives the moves (or when two of them arrive as one).
        mousePress(grab, grab.width / 2, grab.height - 6)
        for (let i = 1; i <= 8; ++i)
            mouseMove(grab, grab.width / 2, grab.height - 6 - 10 * i, 5)
        // While dragging the box follows at once.
        verify(state.dragging)
        verify(box.height > start + 30, "height " + box.height + " from " + start)
        mouseRelease(grab, grab.width / 2, grab.height - 86)
        verify(!state.dragging)
        compare(state.detent, 1)
        // Back to 0 by a tap cycle, then a fast flick down dismisses sliding out.
        state.grabberTap()
        state.grabberTap()
        compare(state.detent, 0)
        state.grabberDrag(30)
        state.grabberEnd(1600)
        tryVerify(() => testCase.dismissed, 3000)
    }

    // Pulling the first card's list down past its top drags the dock down a detent.
    function test_bodyPullHandsOverToTheDrag() {
        const page = open(700, 900, 780)
        const state = page.tray.overlay
        state.grabberTap()
        compare(state.detent, 1)
        const box = find(page, "trayCardBox")
        tryVerify(() => Math.abs(box.height - state.detailBoxHeight) < 0.5, 2000)
        const list = findVisible(page, "trayFirstCardList")
        verify(list !== null)
        compare(list.contentY, list.originY)
        mousePress(list, list.width / 2, 40)
        for (let i = 1; i <= 12; ++i)
            mouseMove(list, list.width / 2, 40 + 12 * i, 8)
        verify(state.dragging)
        mouseRelease(list, list.width / 2, 40 + 144)
        tryVerify(() => !state.dragging)
        compare(state.detent, 0)
    }

    function test_carouselBetweenTwoCards() {
        const page = open(700, 900, 300)
        const carousel = findVisible(page, "trayCarousel")
        const state = page.tray.overlay
        compare(state.cardIndex, 0)
        // A tool's tile opens its card (right to left: the first tile is the rightmost); back
        // to the first by a jump.
        const grid = findVisible(page, "trayEightGrid")
        mouseClick(grid, grid.width - 20, 30)
        tryCompare(state, "cardIndex", 1, 3000)
        tryVerify(() => findVisible(page, "trayPlainStudy-" + state.tools[0].name) !== null)
        state.openCard(0)
        tryCompare(state, "cardIndex", 0, 3000)
        // A drag sideways (right to left: towards the left is the next card) moves on. It goes
        // past half a card, so that the nearest card is the next one whatever speed a loaded
        // machine gives the moves.
        const step = carousel.pageWidth * 0.07
        mousePress(carousel, carousel.width / 2, 200)
        for (let i = 1; i <= 10; ++i)
            mouseMove(carousel, carousel.width / 2 + step * i, 200, 10)
        mouseRelease(carousel, carousel.width / 2 + step * 10, 200)
        tryCompare(state, "cardIndex", 1, 3000)
        // Caught half-way for the look.
        carousel.contentX = carousel.xOf(0) - carousel.pageWidth * 0.5
        save(page, "carousel_between")
    }

    function test_headerControls() {
        const page = open(700, 900, 300)
        const state = page.tray.overlay
        state.openCard(1)
        tryCompare(state, "cardIndex", 1, 3000)
        const head = findVisible(page, "trayStudyHead")
        verify(head !== null)
        save(page, "study_card")
        // In the compact tray the size button opens the text-size menu, whose buttons end at
        // 0.86 and 1.5.
        const size = find(head, "traySizeButton")
        verify(size.visible)
        verify(!find(head, "trayFontIncrease").visible)
        mouseClick(size)
        compare(page.tray.kit.rail.shownMenu, "textSize")
        const up = findVisible(page, "trayTextEnlarge")
        const down = findVisible(page, "trayTextShrink")
        verify(up !== null && down !== null)
        for (let i = 0; i < 10; ++i)
            mouseClick(up)
        compare(state.textScale, 1.5)
        verify(!up.enabled)
        verify(down.enabled)
        compare(findVisible(page, "trayTextPercent").text, "150٪")
        for (let i = 0; i < 10; ++i)
            mouseClick(down)
        compare(state.textScale, 0.86)
        verify(!down.enabled)
        verify(up.enabled)
        // The menu stays open while the size changes.
        compare(page.tray.kit.rail.shownMenu, "textSize")
    }

    function test_backgroundClickDismisses() {
        const page = open(700, 900, 300)
        mouseClick(page, 4, 4)
        tryVerify(() => testCase.dismissed, 3000)
    }

    // The compact first card: the eight tools closed, open with the rest in their groups,
    // and dense in a short dock; the full tray's actions card; a tile outside the eight
    // becomes the extra card.
    function test_eightCardClosedOpenAndDense() {
        TrayTools.chooseMode(0)
        const page = open(700, 900, 300)
        const state = page.tray.overlay
        tryVerify(() => findVisible(page, "trayEightGrid") !== null)
        const grid = findVisible(page, "trayEightGrid")
        compare(grid.rows.length, 8)
        compare(state.cardCount, 9)
        verify(!state.allToolsShown)
        save(page, "eight_closed")
        const toggle = findVisible(page, "trayAllToolsToggle")
        mouseClick(toggle)
        verify(state.allToolsShown)
        tryVerify(() => findVisible(page, "trayEightExtras") !== null)
        // The toggle row scrolls to the top of the card.
        const list = findVisible(page, "trayFirstCardList")
        tryVerify(() => list.contentY > 100, 2000)
        wait(300)
        save(page, "eight_open")
        mouseClick(findVisible(page, "trayAllToolsToggle"))
        verify(!state.allToolsShown)
        const low = open(700, 560, 500)
        tryVerify(() => findVisible(low, "trayEightGrid") !== null)
        verify(findVisible(low, "trayEightGrid").dense)
        save(low, "eight_dense")
    }

    function test_aToolOutsideTheEightBecomesTheExtraCard() {
        TrayTools.chooseMode(0)
        const page = open(700, 900, 300)
        const state = page.tray.overlay
        compare(state.cardCount, 9)
        state.openTool(2) // translation
        compare(state.cardCount, 10)
        tryCompare(state, "cardIndex", 9, 3000)
        state.openTool(19) // sayings replaces it
        compare(state.cardCount, 10)
        compare(state.tools[8].name, "sayings")
        // sarf opens the irab card on its second tab.
        state.openTool(7)
        compare(state.mergedTabOf(4), 1)
        tryCompare(state, "cardIndex", 7, 3000)
        tryVerify(() => findVisible(page, "trayMergedTabs") !== null, 3000)
        const sarfTab = findVisible(page, "tab-sarf")
        verify(sarfTab.selected)
        save(page, "merged")
    }

    // A merged card's member is drawn in part mode, bare inside the card (no glass, no dots,
    // no head of its own), while the merged card and the first card keep their chrome and heads.
    function test_aMergedCardsPartIsBare() {
        TrayTools.chooseMode(0)
        const page = open(700, 900, 300)
        const state = page.tray.overlay
        state.openTool(7) // sarf, the irab card's second tab
        tryCompare(state, "cardIndex", 7, 3000)
        tryVerify(() => findVisible(page, "part-sarf") !== null, 3000)
        const part = findVisible(page, "part-sarf")
        verify(part.partMode)
        compare(findVisible(part, "trayPageDots"), null)
        compare(findVisible(part, "trayPartHead"), null)
        verify(findVisible(part, "trayPartPlain") !== null)
        // Its card: the glass and the dots, its head with the tool's title.
        let merged = part.parent
        while (merged && merged.partMode === undefined)
            merged = merged.parent
        verify(!merged.partMode)
        verify(findVisible(merged, "trayPageDots") !== null)
        const head = findVisible(merged, "trayStudyHead")
        verify(head !== null && findVisible(head, "trayCardTitle") !== null)
        // The first card keeps its head.
        state.openCard(0)
        tryCompare(state, "cardIndex", 0, 3000)
        const today = findVisible(page, "trayTodayHead")
        verify(today !== null)
        verify(findVisible(today, "trayCardTitle") !== null)
    }

    function test_actionsCardInTheFullTray() {
        TrayTools.chooseMode(1)
        const page = open(700, 900, 300)
        const state = page.tray.overlay
        verify(state.fullTray)
        tryVerify(() => findVisible(page, "trayActionsTools") !== null)
        compare(state.cardCount, 23)
        const swatches = findVisible(page, "trayQuickSwatches")
        verify(swatches !== null)
        save(page, "actions")
        // Back to the compact tray: card 0 again, without the extra card.
        TrayTools.chooseMode(0)
        compare(state.cardCount, 9)
        compare(state.cardIndex, 0)
        tryVerify(() => findVisible(page, "trayEightGrid") !== null)
    }

    function test_hiddenLinesChipRevealsThem() {
        let moved = 0
        const page = open(700, 900, 300, (t) => {
            t.hiddenLinesBelow = 2
            t.hiddenLinesAbove = 3
            t.revealHiddenLines = (direction) => { moved = direction }
        })
        tryVerify(() => findVisible(page, "hidden-lines-below") !== null, 2000)
        const chip = findVisible(page, "hidden-lines-below")
        mouseClick(chip)
        compare(moved, 1)
        page.tray.hiddenLinesBelow = 0
        compare(page.tray.overlay.hiddenLinesChip.down, false)
        verify(page.tray.overlay.hiddenLinesChip.shown)
        page.tray.hiddenLinesAbove = 0
        compare(page.tray.overlay.hiddenLinesChip.shown, false)
    }

    // Shows a tool's card (cards are built only near the one in view) and gives its page.
    function cardPage(page, name) {
        const state = page.tray.overlay
        let index = -1
        for (let i = 0; i < state.tools.length; ++i)
            if (state.tools[i].name === name)
                index = i
        verify(index >= 0, name)
        state.openCard(index + 1)
        tryCompare(state, "cardIndex", index + 1, 3000)
        tryVerify(() => find(page, "trayCardPage-" + name) !== null, 3000)
        return find(page, "trayCardPage-" + name)
    }

    // Each tool card is bound to the sections its tool reads and rebuilds for those alone; the
    // first card for every section; the listening card for none.
    function test_aCardRebuildsOnlyForItsOwnSections_data() {
        return [
            { tag: "translation", reads: [1] },
            { tag: "balagha", reads: [7] },
            { tag: "asbab", reads: [2, 13] },
            { tag: "tafsir", reads: [0, 12] },
            { tag: "audio", reads: [] }
        ]
    }
    function test_aCardRebuildsOnlyForItsOwnSections(data) {
        TrayTools.chooseMode(1)
        const page = open(700, 900, 300)
        const state = page.tray.overlay
        const card = cardPage(page, data.tag)
        compare(JSON.stringify(card.sections.sections), JSON.stringify(data.reads))
        for (let section = 0; section < 17; ++section) {
            const before = card.sections.revision
            const firstBefore = state.tray.firstCardRevision
            trayTestContent.notify(section)
            verify(state.tray.firstCardRevision > firstBefore, "first card, section " + section)
            compare(card.sections.revision > before, data.reads.indexOf(section) >= 0, "section " + section)
        }
    }

    // In the compact tray the merged i'rab card listens to the i'rab and the sarf, not to the
    // balagha; its chosen member's body to its own section alone.
    function test_aMergedCardListensToItsGroup() {
        TrayTools.chooseMode(0)
        const page = open(700, 900, 300)
        const irab = cardPage(page, "irab")
        compare(JSON.stringify(irab.sections.sections), JSON.stringify([4, 6]))
        const r = irab.sections.revision
        trayTestContent.notify(7)
        compare(irab.sections.revision, r)
        trayTestContent.notify(6)
        verify(irab.sections.revision > r)
        const s = irab.sections.revision
        trayTestContent.notify(4)
        verify(irab.sections.revision > s)
    }

    // A card in a host without the study room's shows the common loading state while its
    // sections load, then the common empty state with its icon when they hold nothing; no
    // line over what they hold.
    function test_aPlainCardLoadsThenIsEmpty() {
        TrayTools.chooseMode(1)
        const page = open(700, 900, 300)
        cardPage(page, "balagha")
        const card = find(page, "trayPlainStudy-balagha")
        compare(card.shows, "data")
        trayTestContent.hold(7, true)
        trayTestContent.empty(7, true)
        trayTestContent.notify(7)
        compare(card.shows, "loading")
        verify(findVisible(card, "studyCardLoading") !== null)
        save(page, "plain_loading")
        trayTestContent.hold(7, false)
        tryCompare(card, "shows", "empty")
        verify(findVisible(card, "studyCardEmpty") !== null)
        save(page, "plain_empty")
        trayTestContent.empty(7, false)
        trayTestContent.notify(7)
        tryCompare(card, "shows", "data")
        compare(findVisible(card, "studyCardEmpty"), null)
        compare(findVisible(card, "studyCardLoading"), null)
    }

    // Without a word strip the first card's subtitle row shows where the ayah stands in the
    // Hafs count; an ayah numbered alike in both shows no line.
    function test_theHafsNumberLine_data() {
        return [
            { tag: "two Hafs ayahs", surah: 2, ayah: 1, line: "الآية ١ · ١ و٢ في مصحف حفص" },
            { tag: "part of one", surah: 1, ayah: 6, line: "الآية ٦ · جزء من الآية ٧ في مصحف حفص" },
            { tag: "another number", surah: 1, ayah: 1, line: "الآية ١ · ٢ في مصحف حفص" },
            { tag: "the same number", surah: 112, ayah: 1, line: "" }
        ]
    }
    function test_theHafsNumberLine(data) {
        const page = open(700, 900, 300, (t) => { t.surah = data.surah; t.ayah = data.ayah })
        tryVerify(() => find(page, "trayHafsLine") !== null, 3000)
        const line = find(page, "trayHafsLine")
        if (data.line === "") {
            verify(!line.visible)
        } else {
            tryCompare(line, "visible", true, 3000)
            // In the digits of the numerals setting (its two forms are the line's table test's).
            const western = (text) => text.replace(/[٠-٩]/g, (d) => String(d.charCodeAt(0) - 0x660))
            compare(western(line.text), western(data.line))
        }
        if (data.tag === "two Hafs ayahs")
            save(page, "hafs_line")
    }
}
