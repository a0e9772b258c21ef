import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Books

// The printed book as a user reaches it: the link asks for a page, the offer downloads the
// sample pack from a loopback content service and the reader opens at that page; the palette
// recolours the page without compiling it again; the jump with Arabic-Indic digits; the
// contents as printed lines; reopening resumes at the last page.
Item {
    id: root
    width: 480
    height: 800
    property var pushedComponent: null
    property var pushedProps: null
    property var offer: null

    MushafPaletteScope {
        id: scope
        anchors.fill: parent
        mushafPalette: booksTest.palette("default_light")
    }
    Connections {
        target: booksTest
        function onPushed(screen, props) { root.pushedComponent = screen; root.pushedProps = props }
    }
    Connections {
        target: BookScreens
        function onOfferOpened(o) { root.offer = o }
    }

    TestCase {
        name: "BooksReader"
        when: windowShown

        function initTestCase() {
            if (!sampleAssets)
                skip("sample assets not built (scripts/test builds them)")
            booksTest.serveSample()
        }

        function grab(item, name) {
            // Waits for the grab's answer: a grab still pending when the test ends is never freed.
            let saved = false
            verify(item.grabToImage(result => { result.saveToFile(testOutputDir + "/" + name + ".png"); saved = true }))
            tryVerify(() => saved, 10000)
        }

        function child(parent, name) {
            if (!parent)
                return null
            if (parent.objectName === name)
                return parent
            const kids = parent.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = child(kids[i], name)
                if (found)
                    return found
            }
            if (parent.contentItem && parent.contentItem !== parent) {
                const found = child(parent.contentItem, name)
                if (found)
                    return found
            }
            return null
        }

        function screenFromPush() {
            tryVerify(() => root.pushedComponent !== null, 60000)
            const props = Object.assign({width: root.width, height: root.height}, root.pushedProps)
            const screen = createTemporaryObject(root.pushedComponent, scope, props)
            verify(screen)
            root.pushedComponent = null
            tryVerify(() => !screen.readerState.loading)
            return screen
        }

        function test_1_theOfferDownloadsAndOpensTheAskedPage() {
            verify(!booksTest.installed())
            verify(BookScreens.openBookPage(root, 45))
            tryVerify(() => root.offer !== null && root.offer.opened)
            const body = child(root.offer.contentItem, "bookOfferBody")
            tryVerify(() => body.text.indexOf("م.ب") > 0)
            grab(root.offer.contentItem.parent, "books_offer")
            mouseClick(child(root.offer.contentItem, "bookOfferDownload"))
            tryVerify(() => BookScreens.pack.downloading)
            const progress = child(root.offer.contentItem, "bookOfferProgress")
            tryVerify(() => progress.visible)
            const screen = screenFromPush()
            verify(booksTest.installed())
            verify(screen.readerState.available)
            compare(screen.readerState.currentPage, 45)
            compare(screen.readerState.pageLabel, "ص 44")
            const page = child(screen, "bookReaderPage45")
            verify(page)
            tryVerify(() => page.view.ready, 20000)
            grab(screen, "books_reader_light")
        }

        function test_2_thePaletteRecoloursWithoutACompile() {
            verify(BookScreens.openBookPage(root, 0))
            const screen = screenFromPush()
            compare(screen.readerState.currentPage, 45) // resumed
            const page = child(screen, "bookReaderPage45")
            tryVerify(() => page.view.ready, 20000)
            const compiles = booksTest.compileCount()
            const decodes = page.view.decodes
            scope.mushafPalette = booksTest.palette("default_dark")
            booksTest.setDark(true)
            tryVerify(() => page.view.decodes === decodes + 1)
            compare(booksTest.compileCount(), compiles)
            grab(screen, "books_reader_dark")
            // A palette of the same colours decodes nothing.
            scope.mushafPalette = booksTest.palette("default_dark")
            wait(50)
            compare(page.view.decodes, decodes + 1)
            scope.mushafPalette = booksTest.palette("default_light")
            booksTest.setDark(false)
        }

        function test_3_theJumpTakesArabicIndicDigits() {
            verify(BookScreens.openBookPage(root, 2))
            const screen = screenFromPush()
            compare(screen.readerState.currentPage, 2)
            mouseClick(child(screen, "bookReaderJump"))
            const field = child(screen.jumpDialog.contentItem, "bookJumpField")
            tryVerify(() => field && field.activeFocus)
            field.text = "٩٩٩"
            mouseClick(child(screen.jumpDialog.contentItem, "bookJumpGo"))
            verify(screen.jumpDialog.opened) // outside the book: stays open
            mouseClick(field)
            field.text = "٤٥"
            keyClick(Qt.Key_Return)
            tryVerify(() => screen.readerState.currentPage === 46)
            compare(screen.pager.currentIndex, 45)
        }

        function test_4_theContentsAsPrintedLines() {
            verify(BookScreens.openBookPage(root, 60))
            const screen = screenFromPush()
            tryVerify(() => screen.readerState.boxesReady)
            mouseClick(child(screen, "bookReaderContents"))
            const sheet = screen.contentsSheet
            tryVerify(() => sheet && sheet.opened)
            verify(sheet.rows.length > 10)
            verify(sheet.section >= 0)
            wait(400)
            grab(sheet.contentItem, "books_contents")
            const row = child(sheet.contentItem, "bookContentsRow2")
            verify(row)
            const target = sheet.rows[2].target
            mouseClick(row)
            tryVerify(() => screen.readerState.currentPage === target)
        }

        function test_5_theSearchTurnsToAHit() {
            verify(BookScreens.openBookPage(root, 2))
            const screen = screenFromPush()
            mouseClick(child(screen, "bookReaderSearch"))
            tryVerify(() => screen.searchScreen !== null)
            const search = screen.searchScreen
            tryVerify(() => search.field.activeFocus)
            search.field.text = "س"
            tryVerify(() => search.searchState.searchedQuery === "س")
            compare(search.searchState.countText, "") // one letter: no count
            compare(search.searchState.hits.length, 0)
            // Typed fast: only the last text's hits show.
            let shown = []
            const record = () => shown.push(search.searchState.searchedQuery)
            search.searchState.hitsChanged.connect(record)
            for (const t of ["سب", "سبي", "سبيل"])
                search.field.text = t
            tryVerify(() => search.searchState.searchedQuery === "سبيل")
            wait(50)
            compare(shown, ["سبيل"])
            search.searchState.hitsChanged.disconnect(record)
            const hits = search.searchState.hits
            verify(hits.length > 1)
            verify(search.searchState.countText.endsWith(" نتيجة"))
            wait(400)
            grab(search, "books_search")
            const second = child(search, "bookSearchHit1")
            verify(second)
            mouseClick(second)
            tryVerify(() => screen.searchScreen === null)
            compare(screen.readerState.currentPage, hits[1].page)
        }
    }
}
