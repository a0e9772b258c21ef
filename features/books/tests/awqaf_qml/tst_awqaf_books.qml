import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Settings
import Qirfa.Books

// The endowment books over the sample books: the list's nine rows (seven covers, the heading,
// the printed book's card) and a card opening its reader; the reader opening on the sample's
// own section, the bar's page following the top, a place inside a long block kept to the
// pixel across closing and reopening, a stored page key, a jump with the items above it
// reached by scrolling up in order, the text size shared with the other study readers, the
// footnote sheet, and a screen closed before its restore.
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
