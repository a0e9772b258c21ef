import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.Quran.Reader

// The vocabulary round from the reader's menu over the sample pages: "غريب القرآن" opens the
// source sheet with the reader's page chosen and counted, the portion's row half-opaque with
// its no-portion line (no reading plan here); a size and the start open the round titled with
// the page, the choice is stored and preselected the next time; a word missed before adds the
// sheet's note.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "ReaderVocab"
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
            if (item.contentItem && item.contentItem !== item)
                return findByName(item.contentItem, name)
            return null
        }
        function cleanup() {
            while (KitWindow.topRoute())
                KitWindow.topRoute().dismiss()
            screenProbe.setPreference("vocab_last_v1", "")
            screenProbe.setPreference("vocab_words_v1", "")
            SettingsController.setThemeMode("light")
        }

        // The reader's test screen, its own tray dismissed.
        function openGallery() {
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            findByName(gallery.contentItem, "ayahTray").selection.dismiss()
            return gallery
        }
        // The reader on a page with its bars.
        function readerOn(gallery, page) {
            const reader = findByName(gallery.contentItem, "readerScreen")
            reader.state.jumpToPage(page)
            tryCompare(reader.state.controller, "currentPage", page, 10000)
            reader.state.showControls()
            return reader
        }
        // The sheet the menu's row opens.
        function sheetFromTheMenu(gallery) {
            const button = findByName(gallery.contentItem, "reader-menu-button")
            verify(button !== null)
            tryVerify(() => button.visible && button.opacity > 0.9, 5000)
            // A sheet closed just before is still sliding away over the button.
            wait(800)
            mouseClick(button)
            let route = null
            let row = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null
                      && (row = findByName(route, "menu-row-vocab")) !== null, 10000)
            tryCompare(route, "progress", 1)
            mouseClick(row)
            let sheet = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null
                      && (sheet = findByName(route, "vocabSourceSheet")) !== null, 20000)
            tryCompare(route, "progress", 1, 5000)
            return sheet
        }

        function test_theMenuOpensTheSheetAndTheRound() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = openGallery()
            let reader = readerOn(gallery, 50)
            // The sample quiz asks the first words of the thumuns: none on page 50, some in its
            // juz, so the sheet falls back from the page to the juz.
            let sheet = sheetFromTheMenu(gallery)
            let state = sheet.state
            let rows = state.rows
            compare(rows.map(r => r.title), ["وِردك اليوم", "هذه الصفحة", "هذا الجزء"])
            compare(rows[0].detail, "لا ورد لك اليوم: ابدأ ختمة من «ختمتي»")
            verify(!rows[0].enabled)
            compare(rows[0].count, "")
            compare(findByName(sheet, "vocabSource0").opacity, 0.5)
            verify(!rows[1].enabled)
            verify(rows[2].enabled)
            compare(state.selected, 2)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_vocab_sheet_juz_light.png")
            const page = screenProbe.vocabPages(state, 2)[0]
            KitWindow.topRoute().dismiss()
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            compare(screenProbe.preference("vocab_last_v1"), "")

            // On a page with a question the page is chosen, with its count.
            reader = readerOn(gallery, page)
            sheet = sheetFromTheMenu(gallery)
            state = sheet.state
            rows = state.rows
            compare(state.selected, 1)
            compare(state.size, 7)
            verify(rows[1].enabled)
            verify(rows[1].count.length > 0)
            verify(!findByName(sheet, "vocabMissedNote").visible)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_vocab_sheet_light.png")

            mouseClick(findByName(sheet, "vocabSize5"))
            compare(state.size, 5)
            let pushed = null
            const catchPush = (screen, properties) => { pushed = properties }
            screenProbe.studyPushed.connect(catchPush)
            mouseClick(findByName(sheet, "vocabStart"))
            tryVerify(() => pushed !== null, 20000)
            screenProbe.studyPushed.disconnect(catchPush)
            compare(pushed.screenName, "VocabRoundScreen")
            // The page's subtitle, in the reader's digits, and the round's size.
            compare(pushed.title, "الصفحة " + rows[1].detail.replace(/.*الصفحة /, ""))
            verify(pushed.detail.length > 0)
            compare(screenProbe.preference("vocab_last_v1"), "page:5")
            tryVerify(() => KitWindow.topRoute() === null, 5000)

            // Opened again: the stored choice.
            wait(500)
            reader.state.showControls()
            const again = sheetFromTheMenu(gallery)
            compare(again.state.selected, 1)
            compare(again.state.size, 5)
        }

        function test_aWordMissedBeforeAddsTheNote() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = openGallery()
            const reader = readerOn(gallery, 50)
            const first = sheetFromTheMenu(gallery)
            const missed = {}
            for (const id of screenProbe.vocabIds(first.state, 2))
                missed[id] = 0
            KitWindow.topRoute().dismiss()
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            screenProbe.setPreference("vocab_words_v1", JSON.stringify(missed))
            SettingsController.setThemeMode("dark")
            wait(1000)
            reader.state.showControls()
            const sheet = sheetFromTheMenu(gallery)
            compare(sheet.state.selected, 2)
            verify(findByName(sheet, "vocabMissedNote").visible)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_vocab_sheet_missed_dark.png")
        }
    }
}
