import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Kit
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The saved pages over the sample pages: the page chrome's bookmark with its toasts, the
// saved-pages sheet listing 5, 12 and 100 with its jump, and the ticker's preview of another
// page's header.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: savedGallery
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "ReaderSavedPages"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function findSheetBody(item) {
            if (!item)
                return null
            if (item.rowsRepeater !== undefined && item.state !== undefined && item.countLabel !== undefined)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findSheetBody(kids[i])
                if (found)
                    return found
            }
            return null
        }

        function openReader() {
            const gallery = createTemporaryObject(savedGallery, root)
            const reader = () => findByName(gallery.contentItem, "readerScreen")
            tryVerify(() => reader() !== null && reader().state.controller !== null, 60000)
            const state = reader().state
            tryVerify(() => state.controller.currentPage !== 1, 60000)
            tryVerify(() => state.selection.pageTrayOpen, 60000)
            verify(DesktopReaderCommands.dismiss())
            tryVerify(() => !state.selection.pageTrayOpen)
            return { gallery: gallery, reader: reader() }
        }
        function shoot(opened, name, ms) {
            wait(ms || 1500)
            grabImage(opened.gallery.contentItem).save(testOutputDir + "/" + name + ".png")
        }

        function test_aSavedPageAndTheSavedPagesSheet() {
            if (!sampleAssets)
                skip("sample assets not built")
            // The sheet takes its request once, without a binding that empties what it reads.
            failOnWarning(/Binding loop detected for property "request"/)
            const opened = openReader()
            const state = opened.reader.state
            const saved = state.pageBookmarks
            tryVerify(() => saved.pages.length === 0 || saved.pages !== undefined)
            for (const page of [100, 5, 12]) {
                if (saved.pages.indexOf(page) < 0)
                    state.togglePageBookmark(page)
            }
            tryVerify(() => JSON.stringify(saved.pages) === JSON.stringify([5, 12, 100]))
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "تم حفظ الصفحة")
            state.jumpToPage(12)
            tryCompare(state.controller, "currentPage", 12, 5000)
            state.hideControls()
            tryCompare(opened.reader, "chromeFade", 0)
            verify(state.pageChromeVisible)
            shoot(opened, "reader_saved_page_12", 2500)

            // The bookmark's long press: the sheet over 5, 12 and 100, the bars kept down.
            const opens = saved.sheetsOpened
            state.openBookmarksSheet()
            compare(saved.sheetsOpened, opens + 1)
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null)
            tryCompare(route, "progress", 1)
            let body = null
            tryVerify(() => (body = findSheetBody(route.sheet)) !== null)
            tryVerify(() => body.state.rows.length === 3)
            compare(body.state.rows.map(r => r.page), [5, 12, 100])
            verify(!state.controlsVisible)
            shoot(opened, "reader_saved_pages_sheet", 1500)
            body.choose(100)
            tryVerify(() => KitWindow.topRoute() === null)
            tryCompare(state.controller, "currentPage", 100, 5000)
            // The bars as they were before the sheet: down, the page's chrome in their place.
            tryVerify(() => state.pageChromeVisible)
            verify(!state.controlsVisible)

            // A second tap on page 12's bookmark unsaves it.
            state.togglePageBookmark(12)
            tryVerify(() => JSON.stringify(saved.pages) === JSON.stringify([5, 100]))
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "تم إزالة حفظ الصفحة")
            state.togglePageBookmark(5)
            state.togglePageBookmark(100)
            tryVerify(() => saved.pages.length === 0)
        }

        function findAllByName(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            const kids = item.children
            for (let i = 0; i < kids.length; ++i)
                findAllByName(kids[i], name, out)
            return out
        }

        // A click on the page chrome's bookmark is the bookmark's own: the page is saved with
        // its toast and the bars stay down (the click is no tap on the page).
        function test_theChromesBookmarkTakesItsOwnClick() {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader()
            const state = opened.reader.state
            const saved = state.pageBookmarks
            state.hideControls()
            tryCompare(opened.reader, "chromeFade", 0)
            tryVerify(() => state.pageChromeVisible)
            const page = state.controller.currentPage
            let chrome = null
            tryVerify(() => (chrome = findAllByName(opened.reader, "pageChrome", []).find(c => c.page === page && c.enabled && c.opacity === 1)) !== undefined)
            const bookmark = chrome.startBookmark.visible ? chrome.startBookmark : chrome.endBookmark
            verify(bookmark.visible)
            const before = saved.pages.indexOf(page) >= 0
            mouseClick(bookmark)
            tryVerify(() => (saved.pages.indexOf(page) >= 0) !== before)
            tryVerify(() => AppToast.current !== null
                      && AppToast.current.message === (before ? "تم إزالة حفظ الصفحة" : "تم حفظ الصفحة"))
            wait(300)
            verify(!state.controlsVisible, "the bars stay down")
            verify(state.pageChromeVisible)
            // A second click undoes it, still without the bars.
            mouseClick(bookmark)
            tryVerify(() => (saved.pages.indexOf(page) >= 0) === before)
            wait(300)
            verify(!state.controlsVisible)
        }

        // Dragging the ticker previews another page: its header reaches the open panel.
        function test_theTickerPreviewsAnotherPagesHeader() {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader()
            const state = opened.reader.state
            state.showControls()
            tryCompare(opened.reader, "chromeFade", 1)
            const bottom = findByName(opened.reader, "readerBottomBar")
            const model = bottom.ticker.model
            const from = state.controller.currentPage
            model.open()
            model.drag(-160)
            tryVerify(() => bottom.previewPage !== null && bottom.previewPage !== undefined && bottom.previewPage !== from)
            compare(state.tickerPreview.previewPage, bottom.previewPage)
            tryVerify(() => state.tickerPreview.chrome !== null && state.tickerPreview.chrome !== undefined
                      && state.tickerPreview.chrome.page === bottom.previewPage, 5000)
            compare(bottom.pageChrome.page, bottom.previewPage)
            shoot(opened, "reader_ticker_preview", 1500)
            // Let go, the ticker lands on the page under its bar and the preview ends.
            const previewed = bottom.previewPage
            model.cancel()
            tryCompare(state.controller, "currentPage", previewed, 10000)
            tryVerify(() => state.tickerPreview.previewPage === null || state.tickerPreview.previewPage === undefined,
                      10000)
            verify(state.tickerPreview.chrome === null || state.tickerPreview.chrome === undefined)
        }
    }
}
