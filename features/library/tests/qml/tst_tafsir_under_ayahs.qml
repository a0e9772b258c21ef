import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// The tafsir under the ayahs over the sample library and Quran text, opened as the reader and
// the tray open it (LibraryScreens) onto a page stack of its own: the place's ayah under the
// top bar, a shared passage once under its last ayah with the captions before it, the place
// following the scroll and remembered, the chip's switcher replacing the passages with the top
// ayah at its height, the no-book view and the packs screen's way back, the place kept on
// closing. Screenshots (light, dark, a shared passage, no book) go beside the test binary.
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
        name: "TafsirUnderAyahs"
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
        function findAll(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i)
                findAll(kids[i], name, out)
            if (item.contentItem && item.contentItem !== item)
                findAll(item.contentItem, name, out)
            return out
        }
        function cleanup() {
            while (KitWindow.topRoute())
                KitWindow.topRoute().dismiss()
            while (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
            libraryTest.offerNoBooks(false)
            libraryTest.setDark(false)
        }

        // The screen opened at a place with a book, its list made and the place's surah read.
        function open(surah, ayah, book) {
            verify(LibraryScreens.openTafsirUnderAyahs(root, surah, ayah, book))
            tryCompare(stack, "depth", 2)
            const screen = stack.currentItem
            compare(screen.objectName, "tafsirUnderAyahsScreen")
            verify(screen.opener !== null)
            tryCompare(screen.screenState, "loading", false, 20000)
            return screen
        }
        // The item of a global index, once laid out with its surah read.
        function itemAt(screen, index) {
            let item = null
            tryVerify(() => (item = screen.list.itemAtIndex(index)) !== null && item.entry.loaded === true, 10000)
            return item
        }
        function offset(screen, index) {
            const item = screen.list.itemAtIndex(index)
            return item ? item.y - screen.list.contentY : NaN
        }
        function passageTexts(item) {
            return findAll(item, "", []).filter(o => o.hasOwnProperty("heading") && o.hasOwnProperty("focusStart"))
        }

        function test_opensAtThePlaceWithASharedPassageOnce_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_opensAtThePlaceWithASharedPassageOnce(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            libraryTest.setDark(data.dark)
            // The easy tafsir shares one passage over al-Baqarah 17..21 of this print.
            const screen = open(2, 17, "tafsir_muyassar")
            const sst = screen.screenState
            compare(sst.currentBookId, "tafsir_muyassar")
            compare(sst.total, 6214)
            compare(sst.placeSurah, 2)
            compare(sst.placeAyah, 17)
            const anchor = sst.anchorIndex
            compare(anchor, 7 + 16)
            // Just under the top bar.
            const first = itemAt(screen, anchor)
            tryCompare(screen.list, "contentY", first.y - sst.topInset)
            verify(sst.placeTitle !== "")
            compare(findByName(screen, "tafsirUnderPlaceTitle").text, sst.placeTitle)
            compare(findByName(screen, "tafsirUnderPlaceAyah").text, "الآية 17")
            compare(findByName(screen, "tafsirUnderBookTitle").text, sst.bookTitle)
            // 17..20 point to 21; 21 holds the passage under its heading, once.
            for (let i = 0; i < 4; ++i) {
                const item = itemAt(screen, anchor + i)
                compare(findByName(item, "tafsirUnderCaption").text, "تفسيرها بعد الآية 21")
                compare(passageTexts(item).length, 0)
            }
            const last = itemAt(screen, anchor + 4)
            compare(last.entry.ayah, 21)
            compare(findByName(last, "tafsirUnderCaption").visible, false)
            const blocks = passageTexts(last)
            compare(blocks.length, 1)
            compare(blocks[0].heading, "تفسير الآيات 17–21")
            verify(blocks[0].text.indexOf("عيّنة: ") === 0)
            verify(findByName(last, "tafsirUnderAyah") !== null)
            wait(400)
            grabImage(root).save(testOutputDir + "/tafsir_under_shared_" + data.tag + ".png")
        }

        function test_aSurahsStartHasItsBand() {
            if (!sampleAssets)
                skip("sample assets not built")
            const screen = open(2, 1, "tafsir_sample_1")
            const item = itemAt(screen, 7)
            compare(item.entry.ayah, 1)
            verify(findByName(item, "tafsirUnderBand").visible)
            // The ayah before it belongs to al-Fatiha: no band.
            const before = itemAt(screen, 6)
            compare(before.entry.surah, 1)
            compare(findByName(before, "tafsirUnderBand").visible, false)
            // Al-Fatiha read in the background did not push the start down.
            tryCompare(screen.list, "contentY", item.y - screen.screenState.topInset)
            wait(300)
            grabImage(root).save(testOutputDir + "/tafsir_under_start.png")
        }

        function test_scrollingMovesThePlaceAndItIsKept() {
            if (!sampleAssets)
                skip("sample assets not built")
            const screen = open(3, 10, "tafsir_sample_2")
            const sst = screen.screenState
            itemAt(screen, sst.anchorIndex)
            screen.list.contentY += 1500
            tryVerify(() => sst.placeAyah > 10, 5000)
            tryVerify(() => findByName(screen, "tafsirUnderPlaceAyah").text === "الآية " + sst.placeAyah)
            // Remembered once the scroll rests.
            tryVerify(() => libraryTest.storedText("tafsir_under_ayahs_place") === "3:" + sst.placeAyah, 3000)
            // Closing right after a move keeps the place it stopped on.
            screen.list.contentY -= 600
            tryVerify(() => findByName(screen, "tafsirUnderPlaceAyah").text === "الآية " + sst.placeAyah)
            const kept = "3:" + sst.placeAyah
            stack.pop(null, StackView.Immediate)
            tryCompare(stack, "depth", 1)
            tryVerify(() => libraryTest.storedText("tafsir_under_ayahs_place") === kept, 3000)
        }

        function test_theChipSwitchesTheBookKeepingTheTopAyah() {
            if (!sampleAssets)
                skip("sample assets not built")
            const screen = open(2, 40, "tafsir_sample_1")
            const sst = screen.screenState
            const list = screen.list
            itemAt(screen, sst.anchorIndex)
            // The next ayah 20 pixels into the bar: it is the place. An ayah above it may still
            // grow as its text comes in, moving it down: it is put there again until it stays
            // over two looks in a row.
            const next = itemAt(screen, sst.anchorIndex + 1)
            let stayed = 0
            tryVerify(() => {
                const want = next.y - sst.topInset + 20
                if (Math.abs(list.contentY - want) > 0.5) {
                    list.contentY = want
                    stayed = 0
                } else {
                    ++stayed
                }
                wait(50)
                return stayed >= 2 && sst.placeIndex === sst.anchorIndex + 1
            }, 10000)
            const placeIndex = sst.placeIndex
            const before = offset(screen, placeIndex)
            compare(before, sst.topInset - 20)
            const generation = sst.generation
            mouseClick(findByName(screen, "tafsirUnderBookChip"))
            let sheet = null
            tryVerify(() => KitWindow.topRoute() !== null && (sheet = findByName(KitWindow.topRoute(), "tafsirBookSwitcher")) !== null, 10000)
            tryCompare(KitWindow.topRoute(), "progress", 1)
            mouseClick(findByName(sheet, "switcherBook-tafsir_sample_2"))
            tryVerify(() => sst.generation === generation + 1 && !sst.switching, 10000)
            compare(sst.currentBookId, "tafsir_sample_2")
            compare(libraryTest.storedText("tafsir_last_book"), "tafsir_sample_2")
            tryVerify(() => screen.list !== null && screen.list !== list)
            tryVerify(() => screen.list.itemAtIndex(placeIndex) !== null, 3000,
                      "contentY " + screen.list.contentY + " height " + screen.list.height + " count " + screen.list.count)
            const item = itemAt(screen, placeIndex)
            tryVerify(() => Math.abs(offset(screen, placeIndex) - before) < 1, 3000,
                      "the top ayah at " + offset(screen, placeIndex) + ", was " + before)
            const blocks = passageTexts(item)
            verify(blocks.length > 0)
            for (const block of blocks)
                verify(block.text.indexOf("تفسير عيّنة ٤") > 0, block.text)
        }

        function test_noBookOffersThePacksAndComesBackWithABook() {
            if (!sampleAssets)
                skip("sample assets not built")
            libraryTest.offerNoBooks(true)
            const screen = open(5, 3, "")
            const sst = screen.screenState
            verify(!sst.showsAyahs)
            verify(findByName(screen, "tafsirUnderNoBook").visible)
            compare(findByName(screen, "tafsirUnderBookChip").visible, false)
            wait(200)
            grabImage(root).save(testOutputDir + "/tafsir_under_no_book.png")
            mouseClick(findByName(screen, "tafsirUnderPacks"))
            tryCompare(stack, "depth", 3)
            compare(stack.currentItem.objectName, "libraryPacksScreen")
            // A book is there when the packs screen closes.
            libraryTest.offerNoBooks(false)
            stack.pop(screen, StackView.Immediate)
            tryVerify(() => sst.showsAyahs && !sst.loading, 10000)
            compare(sst.placeSurah, 5)
            compare(sst.placeAyah, 3)
            itemAt(screen, sst.anchorIndex)
        }
    }
}
