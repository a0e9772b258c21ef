import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// The tafsir reader over the sample library, on a page stack of its own as the app's routes
// are: a book's surah index and its tiles; opened at an ayah, the reader in place on that
// ayah's entry, the part of a shared passage in its box scrolled under the top bar; the keys
// and the toolbar, both ends, the bookmark kept for the next opening, copy, and back to the
// page under it. Screenshots of the index, a single-ayah page and a spanning page (light and
// dark) go beside the test binary.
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
        name: "TafsirReader"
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
        function cleanup() {
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
            libraryTest.setDark(false)
        }

        // The screen LibraryScreens opened, once its book is read.
        function open(bookId, surah, ayah) {
            verify(LibraryScreens.openTafsirReader(root, bookId, surah || 0, ayah || 0))
            tryCompare(stack, "depth", 2)
            const screen = stack.currentItem
            compare(screen.objectName, "tafsirReaderScreen")
            tryCompare(screen.screenState, "status", "ready", 20000)
            return screen
        }
        // The reader opened in place at an ayah, with its current page laid out.
        function openAt(bookId, surah, ayah) {
            const screen = open(bookId, surah, ayah)
            tryVerify(() => screen.inPlaceReader !== null, 10000)
            const reader = screen.inPlaceReader
            tryVerify(() => reader.pager && currentPage(reader) !== null, 10000)
            return reader
        }
        function currentPage(reader) {
            const view = reader.pager
            if (!view)
                return null
            const item = view.itemAtIndex(reader.readerState.currentIndex)
            return item && Math.abs(item.x - view.contentX) < 1 ? item : null
        }

        function test_aBooksSurahIndex() {
            if (!sampleAssets)
                skip("sample assets not built")
            const screen = open("tafsir_sample_1")
            tryVerify(() => screen.surahIndex !== null)
            const index = screen.surahIndex
            compare(screen.screenState.bookTitle, "تفسير عيّنة ٣ (عيّنة)")
            verify(screen.screenState.surahTiles.length > 2)
            const grid = findByName(index, "tafsirSurahGrid")
            // 900 wide less 48: two columns of tiles at most 560 wide, 16 apart.
            compare(index.columns, 2)
            compare(index.tileWidth, (852 - 16) / 2)
            verify(index.tileHeight >= 74)
            const tile = grid.children[1]
            compare(tile.height, index.tileHeight)
            compare(findByName(tile, "tileTitle").text, screen.screenState.surahTiles[1].title)
            verify(findByName(index, "tafsirResume").visible)
            wait(300)
            grabImage(root).save(testOutputDir + "/tafsir_index.png")
            // A tile opens the reader over the index at the surah's first entry.
            mouseClick(tile)
            tryCompare(stack, "depth", 3)
            const reader = stack.currentItem.reader
            tryVerify(() => reader.readerState.count > 0)
            compare(reader.readerState.currentIndex, screen.screenState.readerIndexForSurah(screen.screenState.surahTiles[1].number))
            verify(reader.readerState.positionLabel.indexOf(screen.screenState.surahTiles[1].title) === 0)
            // Back to the index.
            mouseClick(findByName(reader, "tafsirReaderBack"))
            tryCompare(stack, "depth", 2)
        }

        function test_openedAtAnAyahOfASingleAyahPage() {
            if (!sampleAssets)
                skip("sample assets not built")
            const reader = openAt("tafsir_sample_1", 2, 1)
            const state = reader.readerState
            const page = currentPage(reader)
            compare(page.pageState.surah, 2)
            compare(page.pageState.heading, "")
            tryVerify(() => page.pageState.quranReady)
            verify(page.pageState.quranText.length > 0)
            compare(findByName(page, "tafsirFocusBox").visible, false)
            verify(findByName(page, "tafsirBlockWhole").plain.length > 0)
            wait(400)
            grabImage(root).save(testOutputDir + "/tafsir_single.png")
        }

        function test_aSharedPassageShowsTheAyahsPartUnderTheBar_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_aSharedPassageShowsTheAyahsPartUnderTheBar(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            libraryTest.setDark(data.dark)
            // The edition's al-Baqarah 13 is the tafsir's 14, inside the book's passage 12..15.
            const reader = openAt("tafsir_sample_3", 2, 13)
            const page = currentPage(reader)
            verify(page.pageState.spans)
            verify(page.pageState.heading.indexOf("تفسير الآيات") === 0)
            tryVerify(() => page.pageState.focusStart > 0, 10000)
            const box = findByName(page, "tafsirFocusBox")
            tryCompare(box, "visible", true)
            // Scrolled so the box sits under the top bar, once the reveal has run.
            tryVerify(() => page.contentY > 0, 5000)
            tryVerify(() => Math.abs(box.mapToItem(page, 0, 0).y - (96 + 12)) < 2
                      || page.contentY >= page.contentHeight - page.height - 1, 5000)
            verify(findByName(box, "tafsirBlockFocus").plain.length > 0)
            wait(500)
            grabImage(root).save(testOutputDir + "/tafsir_spanning_" + data.tag + ".png")
        }

        function test_keysAndTheToolbarMoveAndStopAtTheEnds() {
            if (!sampleAssets)
                skip("sample assets not built")
            const reader = openAt("tafsir_sample_1", 1, 1)
            const state = reader.readerState
            compare(state.currentIndex, 0)
            // The reader has the keyboard: left is the next entry.
            tryVerify(() => reader.activeFocus)
            keyClick(Qt.Key_Left)
            tryCompare(state, "currentIndex", 1)
            tryVerify(() => currentPage(reader) !== null, 5000)
            mouseClick(findByName(reader, "tafsirNext"))
            tryCompare(state, "currentIndex", 2)
            keyClick(Qt.Key_Right)
            tryCompare(state, "currentIndex", 1)
            keyClick(Qt.Key_Right)
            tryCompare(state, "currentIndex", 0)
            keyClick(Qt.Key_Right)
            tryVerify(() => AppToast.current && AppToast.current.message === "هذه أول آية")
            compare(state.currentIndex, 0)
            state.jumpToIndex(state.count - 1)
            tryCompare(state, "currentIndex", state.count - 1)
            keyClick(Qt.Key_Left)
            tryVerify(() => AppToast.current && AppToast.current.message === "هذه آخر آية")
            compare(state.currentIndex, state.count - 1)
            // The pager follows.
            tryVerify(() => currentPage(reader) !== null, 5000)
        }

        function test_aBookmarkIsKeptForTheNextOpening() {
            if (!sampleAssets)
                skip("sample assets not built")
            let reader = openAt("tafsir_sample_2", 3, 2)
            const entryId = reader.readerState.entryId
            verify(!reader.readerState.bookmarked)
            const actions = findByName(reader, "tafsirReaderActions")
            // The bookmark is the group's second action (the group runs left to right).
            mouseClick(actions, actions.width * 0.75, actions.height / 2)
            tryVerify(() => AppToast.current && AppToast.current.message === "تم حفظ الآية")
            verify(reader.readerState.bookmarked)
            compare(libraryTest.storedList("tafsir_reader_bookmarks_tafsir_sample_2"), [entryId])
            stack.pop(null, StackView.Immediate)
            reader = openAt("tafsir_sample_2", 3, 2)
            compare(reader.readerState.entryId, entryId)
            tryVerify(() => reader.readerState.bookmarked)
            const again = findByName(reader, "tafsirReaderActions")
            // The group's actions are laid out anew with the bookmark's state: once drawn.
            waitForRendering(again)
            mouseClick(again, again.width * 0.75, again.height / 2)
            tryVerify(() => AppToast.current && AppToast.current.message === "تم إزالة الحفظ")
            compare(libraryTest.storedList("tafsir_reader_bookmarks_tafsir_sample_2"), [])
        }

        function test_copyPutsTheEntryOnTheClipboard() {
            if (!sampleAssets)
                skip("sample assets not built")
            const reader = openAt("tafsir_sample_1", 1, 2)
            const page = currentPage(reader)
            tryVerify(() => page.pageState.quranReady)
            const before = libraryTest.copied.length
            const copy = findByName(page, "tafsirCopy")
            page.contentY = Math.max(0, page.contentHeight - page.height)
            wait(100)
            mouseClick(copy)
            tryVerify(() => libraryTest.copied.length === before + 1)
            const text = libraryTest.copied[before]
            const lines = text.split("\n")
            compare(lines[0], reader.readerState.positionLabel)
            compare(lines[1], "تفسير عيّنة ٣ (عيّنة)")
            compare(lines[3], page.pageState.quranText.split("\n")[0])
            verify(text.endsWith(page.pageState.tafsirText))
            tryVerify(() => AppToast.current && AppToast.current.message === "تم نسخ التفسير")
        }

        function test_backReturnsToThePageUnder() {
            if (!sampleAssets)
                skip("sample assets not built")
            const reader = openAt("tafsir_sample_1", 2, 5)
            mouseClick(findByName(reader, "tafsirReaderBack"))
            tryCompare(stack, "depth", 1)
            compare(stack.currentItem.objectName, "underneath")
        }

        function test_theTestScreenOpensTheIndex() {
            if (!sampleAssets)
                skip("sample assets not built")
            const component = Qt.createComponent("qrc:/qt/qml/Qirfa/Library/qml/TafsirGalleryWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            const window = component.createObject(root)
            const screen = findByName(window.contentItem, "tafsirReaderScreen")
            compare(screen.bookId, "tafsir_sample_1")
            tryCompare(screen.screenState, "status", "ready", 20000)
            tryVerify(() => screen.surahIndex !== null)
            window.destroy()
        }
    }
}
