import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// The library's screens over the sample library, on a page stack of their own: the books
// screen (its grid, its search, a tile opening the surah index), the book switcher from the
// index's book bar (another book chosen, the packs screen asked for), the reader's contents,
// search and settings sheets, and the tafsir packs screen over a loopback content service (a
// download's ring, the pack moved to the device, a removal asked first). Screenshots beside
// the test binary.
Item {
    id: root
    width: 900
    height: 1000

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Rectangle { objectName: "underneath"; color: "white" }
    }
    Connections {
        target: libraryTest
        function onPushed(screen, properties) { stack.push(screen, properties, StackView.Immediate) }
    }

    TestCase {
        name: "LibraryScreens"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            if (item.contentItem && item.contentItem !== item) {
                const found = findByName(item.contentItem, name)
                if (found)
                    return found
            }
            return null
        }
        // The sheet on top dismissed, and its barrier gone with its slide.
        function closeTop() {
            const route = KitWindow.topRoute()
            route.dismiss()
            routeGone(route)
        }
        // A closing route holds the pointer (it is modal) until its exit has run: the next
        // click waits until it is closed, however slow a loaded machine makes the slide.
        function routeGone(route) {
            tryVerify(() => KitWindow.topRoute() === null)
            tryVerify(() => !route || !route.visible, 10000, "the sheet's exit has not ended")
        }
        // The content of the sheet on top, once it has slid in.
        function sheetContent(name) {
            let found = null
            tryVerify(() => KitWindow.topRoute() !== null && (found = findByName(KitWindow.topRoute(), name)) !== null, 10000,
                      "no sheet " + name)
            tryCompare(KitWindow.topRoute(), "progress", 1)
            return found
        }
        function cleanup() {
            while (KitWindow.topRoute())
                KitWindow.topRoute().dismiss()
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
            libraryTest.setDark(false)
        }
        function openBooks() {
            verify(LibraryScreens.openTafsirBooks(root))
            tryCompare(stack, "depth", 2)
            const screen = stack.currentItem
            compare(screen.objectName, "tafsirBooksScreen")
            tryCompare(screen.screenState, "status", "ready", 20000)
            return screen
        }
        function openReaderAt(bookId, surah, ayah) {
            verify(LibraryScreens.openTafsirReader(root, bookId, surah, ayah))
            tryCompare(stack, "depth", 2)
            const screen = stack.currentItem
            tryCompare(screen.screenState, "status", "ready", 20000)
            tryVerify(() => screen.inPlaceReader !== null, 10000)
            return screen.inPlaceReader
        }

        function test_booksScreenSearchAndOpen_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_booksScreenSearchAndOpen(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            libraryTest.setDark(data.dark)
            const screen = openBooks()
            compare(screen.screenState.books.length, 9)
            const grid = findByName(screen, "tafsirBooksGrid")
            // 852 wide: two columns at most 560 wide, 8 apart; 114 tall at the body scale 1.
            compare(screen.columns, 2)
            compare(screen.tileHeight, 114)
            tryVerify(() => grid.children.length >= 9)
            wait(300)
            grabImage(root).save(testOutputDir + "/tafsir_books_" + data.tag + ".png")
            if (data.dark)
                return
            // Typing filters the grid.
            const input = findByName(screen, "tafsirBooksSearch")
            input.forceActiveFocus()
            input.text = "عيّنة ٢"
            tryCompare(screen.screenState, "query", "عيّنة ٢")
            tryVerify(() => screen.screenState.books.length === 1)
            const only = screen.screenState.books[0]
            verify(only.title_ar.indexOf("عيّنة ٢") >= 0, only.title_ar)
            mouseClick(findByName(screen, "tafsirBooksClear"))
            tryVerify(() => screen.screenState.books.length === 9)
            // A tile opens the book's surah index (once the grid has laid the new tiles out).
            waitForRendering(grid)
            const tile = findByName(screen, "tafsirBook-tafsir_sample_1")
            tryVerify(() => tile.x > 0 || tile.y > 0)
            mouseClick(tile)
            tryCompare(stack, "depth", 3)
            compare(stack.currentItem.objectName, "tafsirReaderScreen")
            compare(stack.currentItem.bookId, "tafsir_sample_1")
            tryCompare(stack.currentItem.screenState, "status", "ready", 20000)
            verify(!stack.currentItem.screenState.opensAtAyah)
        }

        function test_theSwitcherChangesTheIndexsBook() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(LibraryScreens.openTafsirReader(root, "tafsir_sample_1"))
            tryCompare(stack, "depth", 2)
            const screen = stack.currentItem
            tryCompare(screen.screenState, "status", "ready", 20000)
            tryVerify(() => screen.surahIndex !== null)
            mouseClick(findByName(screen.surahIndex, "indexBookBar"))
            const sheet = sheetContent("tafsirBookSwitcher")
            tryVerify(() => sheet.books.length > 1)
            // The easy tafsir first; the current book ticked.
            compare(sheet.books[0].id, "tafsir_muyassar")
            const current = findByName(sheet, "switcherBook-tafsir_sample_1")
            verify(current.selected)
            wait(400)
            grabImage(root).save(testOutputDir + "/tafsir_switcher.png")
            mouseClick(findByName(sheet, "switcherBook-tafsir_sample_2"))
            tryCompare(screen.screenState, "bookId", "tafsir_sample_2", 10000)
            tryCompare(screen.screenState, "status", "ready", 20000)
            compare(libraryTest.storedText("tafsir_last_book"), "tafsir_sample_2")
            // "تفاسير أخرى للتنزيل" opens the tafsir packs screen.
            tryVerify(() => screen.surahIndex !== null)
            mouseClick(findByName(screen.surahIndex, "indexBookBar"))
            const again = sheetContent("tafsirBookSwitcher")
            tryVerify(() => again.books.length > 1)
            // The row after the last book, scrolled into view.
            let scroller = again
            while (scroller && scroller.contentHeight === undefined)
                scroller = scroller.parent
            scroller.contentY = Math.max(0, scroller.contentHeight - scroller.height)
            wait(100)
            mouseClick(findByName(again, "switcherMoreBooks"))
            tryCompare(stack, "depth", 3)
            compare(stack.currentItem.objectName, "libraryPacksScreen")
            compare(stack.currentItem.kind, "tafsir")
            compare(screen.screenState.bookId, "tafsir_sample_2")
        }

        function test_theReadersContentsSearchAndSettings() {
            if (!sampleAssets)
                skip("sample assets not built")
            const reader = openReaderAt("tafsir_sample_1", 1, 1)
            const state = reader.readerState
            tryVerify(() => state.count > 10)
            // The position button: the contents; the second tab's row of passage 4.
            mouseClick(findByName(reader, "tafsirPosition"))
            const contents = sheetContent("tafsirFahresSheet")
            verify(contents.model.surahRows.length > 1)
            const tab = findByName(contents, "fahresTab1")
            mouseClick(tab)
            tryCompare(contents, "tab", 1)
            contents.model.query = "2"
            verify(contents.model.surahRows.every(r => r.title.length > 0))
            wait(300)
            grabImage(root).save(testOutputDir + "/tafsir_contents.png")
            const list = findByName(contents, "fahresPassages")
            tryVerify(() => list.list.count > 0)
            const target = contents.model.passageRows[0].index
            const contentsRoute = KitWindow.topRoute()
            mouseClick(list.list.itemAtIndex(0))
            tryCompare(state, "currentIndex", target, 5000)
            routeGone(contentsRoute)

            // The search finds a word of the sample text.
            // The search is the top bar's first action (the group runs left to right).
            const actions = findByName(reader, "tafsirReaderActions")
            mouseClick(actions, actions.width * 0.25, actions.height / 2)
            const search = sheetContent("tafsirSearchSheet")
            const field = findByName(search, "sheetSearchInput")
            tryVerify(() => field.activeFocus)
            compare(findByName(search, "sheetListEmpty").text, "ابدأ بكتابة كلمة")
            field.text = "عيّنة"
            tryVerify(() => search.model.searchRows.length > 0)
            verify(search.model.searchRows.length <= 80)
            wait(300)
            grabImage(root).save(testOutputDir + "/tafsir_search.png")
            field.text = "لا توجد هذه الكلمة أبدا"
            tryCompare(findByName(search, "sheetListEmpty"), "text", "لا توجد نتائج")
            closeTop()

            // The settings: "تكبير" grows the text of every study reader.
            const before = state.settings.fontScale
            mouseClick(findByName(reader, "tafsirSettings"))
            const settings = sheetContent("tafsirSettingsSheet")
            wait(300)
            grabImage(root).save(testOutputDir + "/tafsir_settings.png")
            mouseClick(findByName(findByName(settings, "settingsTextSize"), "scaleGrow"))
            tryVerify(() => state.settings.fontScale > before)
            compare(libraryTest.studyTextScale(), state.settings.fontScale)
            const settingsRoute = KitWindow.topRoute()
            mouseClick(findByName(settings, "settingsDone"))
            routeGone(settingsRoute)
            // Back where it was for the next test.
            state.adoptSettings(state.settings.stepped(-1))
        }

        function test_theBookmarksSheetOfTheIndex() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(LibraryScreens.openTafsirReader(root, "tafsir_sample_4"))
            tryCompare(stack, "depth", 2)
            const screen = stack.currentItem
            tryCompare(screen.screenState, "status", "ready", 20000)
            tryVerify(() => screen.surahIndex !== null)
            mouseClick(findByName(screen.surahIndex, "tafsirBookmarksButton"))
            const empty = sheetContent("tafsirBookmarksSheet")
            verify(findByName(empty, "bookmarksEmpty").visible)
            closeTop()
            libraryTest.storeList("tafsir_reader_bookmarks_tafsir_sample_4", ["tafsir_sample_4-surah-2-ayah-1", "tafsir-surah-2-ayah-1", "gone"])
            mouseClick(findByName(screen.surahIndex, "tafsirBookmarksButton"))
            const sheet = sheetContent("tafsirBookmarksSheet")
            compare(sheet.model.savedRows.length, 1)
            wait(300)
            grabImage(root).save(testOutputDir + "/tafsir_bookmarks.png")
            const index = sheet.model.savedRows[0].index
            compare(index, screen.screenState.readerIndexForSurah(2))
            mouseClick(findByName(sheet, "sheetTileTitle"))
            tryCompare(stack, "depth", 3)
            tryVerify(() => stack.currentItem.reader && stack.currentItem.reader.readerState.currentIndex === index, 10000)
        }

        function test_packsScreenDownloadsAndRemoves() {
            libraryTest.servePacks()
            verify(LibraryScreens.openLibraryPacks(root, "tafsir"))
            tryCompare(stack, "depth", 2)
            const screen = stack.currentItem
            const state = screen.screenState
            tryCompare(state, "loading", false, 10000)
            compare(state.title, "مكتبة التفاسير")
            compare(state.installedRows.length, 0)
            verify(findByName(screen, "packsNoneInstalled").visible)
            compare(state.availableRows.map(r => r.id), ["pack_a", "pack_b"])
            compare(state.availableRows[0].detail, "مؤلف عيّنة · 1.0 م.ب")
            // A download shows its ring until the pack is on the device. The rows are made
            // anew with each answer: the ones on screen once both lists are in.
            wait(300)
            waitForRendering(screen)
            mouseClick(findByName(findByName(screen, "availablePack-pack_a"), "downloadPack"))
            tryVerify(() => {
                const row = findByName(screen, "availablePack-pack_a")
                const stop = row ? findByName(row, "stopDownload") : null
                return stop !== null && stop.visible
            }, 10000)
            verify(state.progress["pack_a"] !== undefined)
            grabImage(root).save(testOutputDir + "/library_packs_downloading.png")
            tryVerify(() => state.installedRows.length === 1, 20000)
            compare(state.installedRows[0].id, "pack_a")
            compare(state.availableRows.map(r => r.id), ["pack_b"])
            wait(300)
            grabImage(root).save(testOutputDir + "/library_packs.png")
            // Deleting asks first; cancelled, it stays.
            mouseClick(findByName(findByName(screen, "installedPack-pack_a"), "removePack"))
            tryVerify(() => KitWindow.topRoute() !== null)
            closeTop()
            compare(state.installedRows.length, 1)
            state.remove("pack_a")
            tryVerify(() => state.installedRows.length === 0, 10000)
            compare(state.availableRows.map(r => r.id), ["pack_a", "pack_b"])
        }

        function test_theTestScreens() {
            if (!sampleAssets)
                skip("sample assets not built")
            const component = Qt.createComponent("qrc:/qt/qml/Qirfa/Library/qml/LibraryGalleryWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            const window = component.createObject(root)
            verify(findByName(window.contentItem, "tafsirBooksScreen") !== null)
            window.destroy()
        }
    }
}
