import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Settings
import Qirfa.Books
import Qirfa.Numerals
import Qirfa.Mawsuah

// The endowment books over the sample books: the list's nine rows (seven covers, the heading,
// the printed book's card) and a card opening its reader; the reader opening on the sample's
// own section, the bar's page following the top, a place inside a long block kept to the
// pixel across closing and reopening, a stored page key, a jump with the items above it
// reached by scrolling up in order, the text size shared with the other study readers, the
// footnote sheet, a screen closed before its restore; the whole-book search from its sheet to
// the strip and the marks on every occurrence, and a footnote hit opening its note.
TestCase {
    id: testCase
    name: "AwqafBooks"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    readonly property string nuzha1: "assets/data/library/awqaf/nuzha_l1"
    readonly property string manhaj: "assets/data/library/awqaf/qalun_manhaj"

    Component {
        id: booksComponent
        ContentLane {
            property alias screen: books
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            AwqafBooksScreen {
                id: books
                anchors.fill: parent
            }
        }
    }
    Component {
        id: readerComponent
        ContentLane {
            property alias screen: reader
            property alias collection: reader.collection
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            AwqafBookReaderScreen {
                id: reader
                anchors.fill: parent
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
        if (item.contentItem && item.contentItem !== item)
            return findNamed(item.contentItem, name)
        return null
    }
    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }
    function openedSheet(name) {
        tryVerify(() => findNamed(KitWindow.topRoute(), name) !== null, 3000)
        const route = KitWindow.topRoute()
        tryCompare(route, "progress", 1)
        return findNamed(route, name)
    }
    function closeSheets() {
        while (KitWindow.topRoute()) {
            const route = KitWindow.topRoute()
            route.dismiss()
            tryVerify(() => KitWindow.topRoute() !== route, 3000)
            tryVerify(() => !route || !route.visible, 3000)
        }
    }
    function cleanup() {
        closeSheets()
    }
    function openReader(dir, dark) {
        awqafTest.prepare(dark === true)
        const lane = createTemporaryObject(readerComponent, testCase,
                                           { width: testCase.width, height: testCase.height, collection: dir })
        verify(lane)
        tryVerify(() => !lane.screen.readerState.loading, 20000)
        verify(lane.screen.readerState.available)
        tryVerify(() => lane.screen.list !== null)
        return lane
    }
    // The item views the list holds, top to bottom (one it has let go may linger a while).
    function builtItems(list) {
        const out = []
        const kids = list.contentItem.children
        for (let i = 0; i < kids.length; ++i) {
            if (kids[i].isBookItem && kids[i].visible && list.itemAtIndex(kids[i].itemIndex) === kids[i])
                out.push(kids[i])
        }
        out.sort((a, b) => a.y - b.y)
        return out
    }
    function itemView(list, index) {
        return builtItems(list).find(v => v.itemIndex === index) || null
    }
    // A move the reader makes, ended as a flick's end is.
    function scrollBy(list, dy) {
        list.contentY += dy
        list.movementEnded()
    }

    function test_theBooksList_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theBooksList(data) {
        awqafTest.prepare(data.dark)
        const lane = createTemporaryObject(booksComponent, testCase, { width: testCase.width, height: testCase.height })
        const list = findNamed(lane.screen, "awqaf-books-list")
        compare(list.count, 9)
        compare(findNamed(lane.screen, "awqaf-books-title").text, "كتب الأوقاف")
        verify(findNamed(lane.screen, "awqaf-books-subtitle").text.length > 0)
        for (let i = 0; i < 7; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            const card = findNamed(list, "awqaf-book-" + i)
            verify(card, "book " + i)
            const cover = findNamed(card, "awqaf-book-cover")
            tryCompare(cover, "status", Image.Ready, 5000)
            compare(cover.sourceSize.width, 168)
            verify(!findNamed(card, "awqaf-book-icon").visible)
            // A short title in bold with the full one under it; readers hear the full title.
            compare(findNamed(card, "awqaf-book-title").text, AwqafBooks.cards[i].title)
            verify(findNamed(card, "awqaf-book-full-title").visible)
            compare(findNamed(card, "awqaf-book-full-title").text, AwqafBooks.cards[i].fullTitle)
        }
        list.positionViewAtIndex(0, ListView.Beginning)
        wait(50)
        save(lane.screen, "awqaf_books_" + data.tag)
        list.positionViewAtEnd()
        tryVerify(() => findNamed(list, "book-card-reviv") !== null)
        compare(findNamed(list, "awqaf-books-rasm-heading").text, "كتب في رسم المصحف")
        wait(50)
        save(lane.screen, "awqaf_books_end_" + data.tag)
    }

    function test_aCardOpensItsBook() {
        awqafTest.prepare(false)
        const lane = createTemporaryObject(booksComponent, testCase, { width: testCase.width, height: testCase.height })
        const list = findNamed(lane.screen, "awqaf-books-list")
        list.positionViewAtIndex(3, ListView.Contain)
        mouseClick(findNamed(list, "awqaf-book-3"))
        compare(awqafTest.opened, ["AwqafBookReaderScreen.qml"])
        compare(awqafTest.lastProperties.collection, nuzha1)
    }

    function test_theReaderOpensOnTheSample_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theReaderOpensOnTheSample(data) {
        awqafTest.storePosition(nuzha1, "")
        const screen = openReader(nuzha1, data.dark).screen
        const state = screen.readerState
        compare(state.anchorIndex, 0)
        compare(findNamed(screen, "awqaf-reader-title").text, "نزهة الغلمان: المستوى الأول")
        const first = itemView(screen.list, 0)
        verify(first)
        compare(first.kind, "chapter")
        compare(first.item.title, "عن هذه العيّنة")
        // Before the first page marker the bar shows the book's least page.
        compare(state.pageText, "ص ١")
        compare(findNamed(screen, "awqaf-reader-current-page").text, "ص ١")
        wait(50)
        save(screen, "awqaf_reader_" + data.tag)
        // Further in, the bar follows the top.
        scrollBy(screen.list, 3000)
        tryVerify(() => state.topIndex > 5)
        verify(state.placeText.indexOf("سورة") >= 0, state.placeText)
        verify(state.pageText.startsWith("ص "))
        wait(50)
        save(screen, "awqaf_reader_inside_" + data.tag)
    }

    function test_aPlaceInsideALongBlockIsKeptToThePixel() {
        awqafTest.storePosition(manhaj, "")
        let lane = openReader(manhaj, false)
        let list = lane.screen.list
        // Into the tallest block the first screens hold, partway down it.
        let tall = null
        for (let i = 0; i < 30 && !tall; ++i) {
            scrollBy(list, 400)
            wait(10)
            tall = builtItems(list).find(v => v.kind === "block" && v.height > 150
                                         && v.mapToItem(list, 0, 0).y > 0) || null
        }
        verify(tall, "a tall block")
        scrollBy(list, tall.mapToItem(list, 0, 0).y + 37)
        const state = lane.screen.readerState
        compare(state.topIndex, tall.itemIndex)
        fuzzyCompare(state.topOffset, 37, 0.6)
        const stored = awqafTest.storedPosition(manhaj)
        verify(/^b:\d+:\d+\|37$/.test(stored), stored)
        const tallIndex = tall.itemIndex
        lane.destroy()
        wait(20)

        lane = openReader(manhaj, false)
        list = lane.screen.list
        compare(lane.screen.readerState.anchorIndex, tallIndex)
        tryVerify(() => lane.screen.readerState.topIndex === tallIndex
                  && Math.abs(lane.screen.readerState.topOffset - 37) < 0.6)
        const again = itemView(list, tallIndex)
        fuzzyCompare(again.mapToItem(list, 0, 0).y, -37, 0.6)
        // The restore itself stores nothing new.
        compare(awqafTest.storedPosition(manhaj), stored)
    }

    function test_aStoredPageKeyOpensAtItsMarker() {
        awqafTest.storePosition(manhaj, "p:4")
        const screen = openReader(manhaj, false).screen
        const anchor = screen.readerState.anchorIndex
        verify(anchor > 0)
        compare(screen.readerState.item(anchor).kind, "page")
        compare(screen.readerState.pageText, "ص ٤")
        tryVerify(() => itemView(screen.list, anchor) && Math.abs(itemView(screen.list, anchor).mapToItem(screen.list, 0, 0).y) < 0.6)
    }

    function test_aJumpThenScrollingUpShowsTheItemsBefore() {
        awqafTest.storePosition(manhaj, "")
        const lane = openReader(manhaj, false)
        const screen = lane.screen
        const target = 400
        screen.jumpTo(target, 28)
        tryVerify(() => screen.list && screen.readerState.anchorIndex === target)
        const list = screen.list
        // The lead shows the end of the item before the target above it.
        tryVerify(() => itemView(list, target) && Math.abs(itemView(list, target).mapToItem(list, 0, 0).y - 28) < 0.6)
        compare(screen.readerState.topIndex, target - 1)
        verify(awqafTest.storedPosition(manhaj).length > 0)
        // Nothing far above it is made until the reader scrolls there.
        compare(itemView(list, 0), null)
        for (let i = 0; i < 20; ++i) {
            list.contentY -= 300
            wait(10)
        }
        const items = builtItems(list)
        verify(items[0].itemIndex < target - 5)
        for (let k = 1; k < items.length; ++k)
            compare(items[k].itemIndex, items[k - 1].itemIndex + 1)
    }

    function test_theContentsAndPageJump_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theContentsAndPageJump(data) {
        awqafTest.storePosition(manhaj, "")
        const screen = openReader(manhaj, data.dark).screen
        scrollBy(screen.list, 2500)
        mouseClick(findNamed(screen, "awqaf-reader-contents"))
        let sheet = openedSheet("awqaf-contents-sheet")
        verify(sheet.currentRow >= 0, "the current topic's row")
        // Rows are made as they scroll in; only the current topic's is tinted.
        sheet.rowList.positionViewAtIndex(sheet.currentRow, ListView.Center)
        let current = null
        tryVerify(() => (current = findNamed(sheet.rowList, "awqaf-contents-" + sheet.currentRow)) !== null)
        tryVerify(() => Math.abs(current.color.a - 0.10) < 0.01)
        compare(current.level, 1)
        verify(findNamed(sheet.rowList, "awqaf-contents-0").color.a === 0)
        verify(findNamed(sheet, "awqaf-reader-page-field").placeholderText.startsWith("رقم الصفحة (أنت في ص "))
        save(testCase.Window.window.contentItem, "awqaf_reader_contents_" + data.tag)
        // Letters cannot be typed; a page outside the book says its range and stays open.
        const field = findNamed(sheet, "awqaf-reader-page-field")
        field.forceActiveFocus()
        keyClick(Qt.Key_A)
        compare(field.text, "")
        field.text = "700"
        mouseClick(findNamed(sheet, "awqaf-reader-page-go"))
        const error = findNamed(sheet, "awqaf-reader-page-error")
        tryVerify(() => error.visible && error.text.startsWith("صفحات الكتاب من "))
        save(testCase.Window.window.contentItem, "awqaf_reader_contents_error_" + data.tag)
        field.text = "٤"
        mouseClick(findNamed(sheet, "awqaf-reader-page-go"))
        tryVerify(() => KitWindow.topRoute() === null || !KitWindow.topRoute().visible, 3000)
        tryCompare(screen.readerState, "pageText", "ص ٤")
        compare(screen.readerState.item(screen.readerState.topIndex).kind, "page")

        // A row far down the list, tapped, shows its item at the top. (A press while the last
        // sheet's route is still leaving is taken by its barrier.)
        const contents = findNamed(screen, "awqaf-reader-contents")
        for (let i = 0; i < 30 && !findNamed(KitWindow.topRoute(), "awqaf-contents-sheet"); ++i) {
            mouseClick(contents)
            wait(100)
        }
        sheet = openedSheet("awqaf-contents-sheet")
        const route = KitWindow.topRoute()
        const far = sheet.entries.length - 1
        const farItem = sheet.entries[far].item
        sheet.rowList.positionViewAtIndex(far, ListView.End)
        let row = null
        tryVerify(() => (row = findNamed(sheet.rowList, "awqaf-contents-" + far)) !== null)
        wait(50)
        mouseClick(row)
        tryVerify(() => !route || !route.visible, 3000)
        tryCompare(screen.readerState, "anchorIndex", farItem)
    }

    // Whether some text under the item shows a search mark.
    function marked(item) {
        if (!item)
            return false
        if (typeof item.text === "string" && item.text.indexOf("background-color") >= 0)
            return true
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            if (marked(kids[i]))
                return true
        }
        return false
    }
    function openSearch(screen) {
        mouseClick(findNamed(screen, "awqaf-reader-search"))
        return openedSheet("awqaf-search-sheet")
    }

    function test_theWholeBookSearch_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theWholeBookSearch(data) {
        awqafTest.storePosition(manhaj, "")
        const screen = openReader(manhaj, data.dark).screen
        const search = screen.readerState.search
        verify(!findNamed(screen, "awqaf-reader-search-strip").visible)
        let sheet = openSearch(screen)
        const field = findNamed(sheet, "awqaf-reader-search-field")
        // Opened without a query: the field takes the keys.
        verify(field.activeFocus)
        compare(field.placeholderText, "ابحث في الكتاب كله...")
        const status = findNamed(sheet, "awqaf-search-status")
        field.text = "ر"
        verify(!status.visible)
        compare(sheet.sheetState.rows.length, 0)
        field.text = "رحمن"
        tryVerify(() => status.visible && status.text.startsWith("في "))
        const count = sheet.sheetState.rows.length
        verify(count > 3, count)
        const third = findNamed(sheet, "awqaf-search-hit-2")
        verify(third)
        verify(findNamed(third, "awqaf-search-hit-page").text.startsWith("ص "))
        const snippet = findNamed(third, "awqaf-search-hit-snippet")
        verify(snippet.lineCount >= 1 && snippet.lineCount <= 3)
        save(testCase.Window.window.contentItem, "awqaf_reader_search_" + data.tag)

        const route = KitWindow.topRoute()
        mouseClick(third)
        tryVerify(() => !route || !route.visible, 3000)
        const strip = findNamed(screen, "awqaf-reader-search-strip")
        tryVerify(() => strip.visible)
        const counter = findNamed(strip, "awqaf-reader-search-counter")
        compare(counter.text, "«رحمن»  ٣ من " + NumeralsSwitch.format(String(count), true))
        // The chosen item 28 below the top, and every occurrence on screen marked.
        compare(search.current, 2)
        const item = screen.readerState.anchorIndex
        const list = screen.list
        tryVerify(() => itemView(list, item) && Math.abs(itemView(list, item).mapToItem(list, 0, 0).y - 28) < 0.6)
        tryVerify(() => marked(itemView(list, item)))
        compare(itemView(list, item).highlight, search.highlight)
        wait(50)
        save(testCase.Window.window.contentItem, "awqaf_reader_search_strip_" + data.tag)

        // Next, then previous twice; the first hit's previous is the last.
        mouseClick(findNamed(strip, "awqaf-reader-search-next"))
        compare(counter.text, "«رحمن»  ٤ من " + NumeralsSwitch.format(String(count), true))
        for (let i = 0; i < 3; ++i)
            mouseClick(findNamed(strip, "awqaf-reader-search-previous"))
        // The first hit is the topic's title, marked as the blocks are.
        compare(search.current, 0)
        const titleItem = screen.readerState.anchorIndex
        compare(screen.readerState.item(titleItem).kind, "topic")
        tryVerify(() => itemView(screen.list, titleItem) && marked(itemView(screen.list, titleItem)))
        wait(50)
        save(testCase.Window.window.contentItem, "awqaf_reader_search_title_" + data.tag)
        mouseClick(findNamed(strip, "awqaf-reader-search-previous"))
        compare(counter.text, "«رحمن»  " + NumeralsSwitch.format(String(count), true) + " من " + NumeralsSwitch.format(String(count), true))

        // The end takes the strip and the marks; the query stays for the next sheet.
        mouseClick(findNamed(strip, "awqaf-reader-search-end"))
        tryVerify(() => !strip.visible)
        compare(search.highlight, "")
        tryVerify(() => builtItems(screen.list).every(v => !marked(v)))
        sheet = openSearch(screen)
        const again = findNamed(sheet, "awqaf-reader-search-field")
        compare(again.text, "رحمن")
        verify(!again.activeFocus)
        compare(sheet.sheetState.rows.length, count)
        verify(findNamed(sheet, "awqaf-search-hit-0"))
    }

    Component {
        id: snippetComponent
        MawsuahTitleText {
            width: 220
            pixelSize: 14
            lineHeight: 1.7
            maximumLineCount: 3
            matchBackground: "#4dff0000"
        }
    }
    // A hit's snippet keeps to three lines, cut with "…" and never inside a surrogate pair; a
    // short one is drawn whole.
    function test_aSnippetKeepsToThreeLines_data() {
        return [
            { tag: "words", text: "كلمة ".repeat(60), cut: true },
            { tag: "supplementary letters", text: "\u{1D400}".repeat(200), cut: true },
            { tag: "short", text: "الرحمن الرحيم", cut: false },
        ]
    }
    function test_aSnippetKeepsToThreeLines(data) {
        const snippet = createTemporaryObject(snippetComponent, testCase, { text: data.text, matchStart: 0, matchEnd: 4 })
        verify(snippet)
        compare(snippet.truncated, data.cut)
        verify(snippet.lineCount <= 3, snippet.lineCount)
        const shown = snippet.shownText
        if (!data.cut) {
            compare(shown, data.text)
            return
        }
        verify(shown.endsWith("\u2026"))
        const before = shown.charCodeAt(shown.length - 2)
        verify(before < 0xD800 || before > 0xDBFF, "a high surrogate left alone")
        compare(snippet.lineCount, 3)
    }

    function test_aFootnoteHitOpensItsNote() {
        awqafTest.storePosition(manhaj, "")
        const screen = openReader(manhaj, false).screen
        const sheet = openSearch(screen)
        findNamed(sheet, "awqaf-reader-search-field").text = "merciful"
        const rows = sheet.sheetState.rows
        const index = rows.findIndex(r => r.inNote)
        verify(index >= 0, "a hit in a footnote")
        verify(rows[index].label.endsWith(" · في الحاشية"), rows[index].label)
        sheet.hitList.positionViewAtIndex(index, ListView.Center)
        let row = null
        tryVerify(() => (row = findNamed(sheet.hitList, "awqaf-search-hit-" + index)) !== null)
        wait(50)
        mouseClick(row)
        const note = openedSheet("mawsuah-footnote-sheet")
        verify(findNamed(note, "mawsuah-footnote-heading").text.startsWith("الحاشية "))
        verify(marked(findNamed(note, "mawsuah-footnote-text")))
        wait(50)
        save(testCase.Window.window.contentItem, "awqaf_reader_search_note")
        compare(screen.readerState.search.counterText.indexOf("«merciful»  "), 0)
    }

    function test_theTextSizeIsShared() {
        StudyTextScale.set(1.0)
        const screen = openReader(manhaj, false).screen
        mouseClick(findNamed(screen, "awqaf-reader-text-size"))
        const sheet = openedSheet("study-text-size-sheet")
        compare(findNamed(sheet, "study-text-scale").text, "١٠٠٪")
        mouseClick(findNamed(sheet, "study-text-grow"))
        tryCompare(StudyTextScale, "current", 1.08)
        compare(screen.readerState.fontSize, 19 * 1.08)
        save(testCase.Window.window.contentItem, "awqaf_reader_text_size")
        StudyTextScale.set(0.86)
        compare(screen.readerState.fontSize, 19 * 0.86)
        StudyTextScale.set(1.0)
    }

    function test_aFootnoteOpensItsSheet() {
        awqafTest.storePosition(manhaj, "")
        const screen = openReader(manhaj, false).screen
        scrollBy(screen.list, 600)
        const block = builtItems(screen.list).find(v => v.kind === "block" && v.item.block !== undefined
                                                   && screen.readerState.footnote(v.itemIndex, 1).runs !== undefined)
        verify(block)
        block.footnoteTapped(999)
        wait(100)
        compare(KitWindow.topRoute(), null)
        block.footnoteTapped(1)
        const sheet = openedSheet("mawsuah-footnote-sheet")
        compare(findNamed(sheet, "mawsuah-footnote-heading").text, "الحاشية ١")
    }

    function test_closingWhileTheBookLoadsDoesNothing() {
        awqafTest.storePosition(manhaj, "p:4|55")
        awqafTest.prepare(false)
        const lane = readerComponent.createObject(testCase, { width: testCase.width, height: testCase.height,
                                                              collection: manhaj })
        verify(lane.screen.readerState.loading)
        lane.destroy()
        wait(200)
        compare(awqafTest.storedPosition(manhaj), "p:4|55")
    }
}
