import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Settings
import Qirfa.Quran.Reader
import "reader_menu_rows.js" as MenuRows

// The vocabulary round from the reader's menu over the sample pages: "غريب القرآن" opens the
// source sheet with the reader's page chosen and counted, the portion's row half-opaque with
// its no-portion line (no reading plan here); a size and the start open the round titled with
// the page, the choice is stored and preselected the next time; a word missed before adds the
// sheet's note. The round's screen the start pushes is shown in a stack of the test's own:
// the word on its printed lines, a wrong and a right answer, the summary over one page and
// over three, the review, another round and the close.
Item {
    id: root
    width: 900
    height: 1100

    StackView {
        id: stack
        width: 900
        height: 1100
        initialItem: Item {}
        pushEnter: null
        pushExit: null
        popEnter: null
        popExit: null
    }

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
            stack.pop(null)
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
            tryVerify(() => MenuRows.rowShown(route, row), 10000)
            mouseClick(row)
            let sheet = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null
                      && (sheet = findByName(route, "vocabSourceSheet")) !== null, 20000)
            tryCompare(route, "progress", 1, 5000)
            return sheet
        }


        // The round the sheet's start pushes, shown in the test's stack at a size.
        function roundFrom(sheet, row, size, width, height) {
            mouseClick(findByName(sheet, "vocabSource" + row))
            mouseClick(findByName(sheet, "vocabSize" + size))
            let pushed = null
            const catchPush = (component, properties) => { pushed = { component: component, properties: properties } }
            screenProbe.studyPushed.connect(catchPush)
            mouseClick(findByName(sheet, "vocabStart"))
            tryVerify(() => pushed !== null, 20000)
            screenProbe.studyPushed.disconnect(catchPush)
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            stack.width = width
            stack.height = height
            const screen = stack.push(pushed.component, pushed.properties)
            verify(screen !== null)
            compare(screen.objectName, "VocabRoundScreen")
            return screen
        }
        // Answers the word asked now: right, wrong, or −1 for "لا أعرفها"; then on.
        function answerWith(screen, how, onward) {
            const round = screen.round
            const right = screenProbe.vocabRightOption(round)
            verify(right >= 0)
            compare(findByName(screen, "vocabOption0").optionState, "open")
            if (how === "unknown")
                press(screen, "vocabDontKnow")
            else
                press(screen, "vocabOption" + (how === "right" ? right : (right + 1) % 3))
            tryCompare(round.question, "answered", true)
            if (onward !== false)
                press(screen, "vocabNext")
        }
        // Clicks a control of the round's screen, scrolled into its view first.
        function press(screen, name) {
            const item = findByName(screen, name)
            verify(item !== null, name)
            for (let p = item.parent; p; p = p.parent) {
                if (p.objectName === "vocabQuestion" || p.objectName === "vocabSummary") {
                    const y = item.mapToItem(p.contentItem, 0, 0).y
                    p.contentY = Math.max(0, Math.min(p.contentHeight - p.height, y + item.height - p.height + 16))
                    break
                }
            }
            mouseClick(item)
        }
        function shot(item, name) {
            wait(300)
            grabImage(item).save(testOutputDir + "/" + name + ".png")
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
            // The round over the page, titled with the page's subtitle in the reader's digits.
            verify(pushed.round !== null)
            compare(pushed.round.subtitle, "الصفحة " + rows[1].detail.replace(/.*الصفحة /, ""))
            verify(pushed.round.total > 0 && pushed.round.total <= 5)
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

        // The page's words: the strip before and after a wrong answer, the summary over the one
        // page, the review of what was missed, then back to the page with the cross.
        function test_aRoundOverThePage() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = openGallery()
            let reader = readerOn(gallery, 50)
            let sheet = sheetFromTheMenu(gallery)
            const page = screenProbe.vocabPages(sheet.state, 2)[0]
            KitWindow.topRoute().dismiss()
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            reader = readerOn(gallery, page)
            sheet = sheetFromTheMenu(gallery)
            const screen = roundFrom(sheet, 1, 5, 900, 1100)
            const round = screen.round
            compare(findByName(screen, "vocabSubtitle").text, round.subtitle)

            const ink = findByName(screen, "vocabStripInk")
            tryVerify(() => ink.inkSize.width > 0 && ink.paints > 0, 5000)
            verify(ink.golden.length > 0)
            compare(ink.tints.length, 0)
            compare(ink.focusAyah, round.question.focusAyah)
            compare(ink.dim, 0.2)
            // Announced, never written: the word and where it stands.
            verify(findByName(screen, "vocabStrip").Accessible.name.indexOf("، ") > 0)
            compare(findByName(screen, "vocabAyahRef").text, round.question.ayahRef)
            compare(findByName(screen, "vocabPrompt").text, "أيّ هذه معناها في الآية؟")
            shot(screen, "vocab_question_light")

            const right = screenProbe.vocabRightOption(round)
            answerWith(screen, "wrong", false)
            const wrong = (right + 1) % 3
            compare(findByName(screen, "vocabOption" + wrong).optionState, "wrong")
            compare(findByName(screen, "vocabOption" + right).optionState, "right")
            compare(findByName(screen, "vocabPrompt").text, "ليس هذا معناها هنا")
            compare(ink.golden.length, 0)
            verify(ink.tints.length > 0)
            verify(findByName(screen, "vocabSourceNote").visible)
            // A second tap changes nothing.
            press(screen, "vocabOption" + right)
            compare(findByName(screen, "vocabOption" + wrong).optionState, "wrong")
            compare(round.segments[0], "missed")
            shot(screen, "vocab_question_answered_light")
            press(screen, "vocabNext")

            while (!round.inSummary)
                answerWith(screen, "right")
            const score = findByName(screen, "vocabScore")
            verify(score.text.length > 0)
            tryVerify(() => findByName(screen, "vocabSummaryPage" + page) !== null, 5000)
            compare(round.summary.pages.length, 1)
            compare(round.summary.missed.length, 1)
            verify(findByName(screen, "vocabMissed0") !== null)
            compare(findByName(screen, "vocabSecondary").label, "جولة أخرى")
            shot(screen, "vocab_summary_one_page_light")

            // The review asks the missed word alone.
            press(screen, "vocabPrimary")
            tryCompare(round, "inSummary", false)
            compare(round.total, 1)
            answerWith(screen, "unknown", false)
            compare(findByName(screen, "vocabPrompt").text, "هذا معناها في الآية")
            compare(findByName(screen, "vocabNext").label, "النتيجة")
            press(screen, "vocabNext")
            tryCompare(round, "inSummary", true)
            compare(round.summary.missed.length, 1)

            press(screen, "vocabClose")
            tryCompare(stack, "depth", 1)
        }

        // The juz's words over several pages, dark and 600 × 900: three missed asked again and
        // known, their three pages side by side in page order, then another round.
        function test_aRoundOverThreePages() {
            if (!sampleAssets)
                skip("sample assets not built")
            SettingsController.setThemeMode("dark")
            const gallery = openGallery()
            readerOn(gallery, 50)
            const sheet = sheetFromTheMenu(gallery)
            const screen = roundFrom(sheet, 2, 5, 600, 900)
            const round = screen.round
            compare(round.total, 5)
            tryVerify(() => findByName(screen, "vocabStripInk").paints > 0, 5000)
            shot(screen, "vocab_question_dark_600")
            answerWith(screen, "wrong")
            answerWith(screen, "unknown")
            answerWith(screen, "right")
            answerWith(screen, "wrong", false)
            shot(screen, "vocab_question_answered_dark_600")
            press(screen, "vocabNext")
            answerWith(screen, "right")
            tryCompare(round, "inSummary", true)
            compare(round.summary.missed.length, 3)
            shot(screen, "vocab_summary_missed_dark_600")

            press(screen, "vocabPrimary")
            tryCompare(round, "inSummary", false)
            compare(round.total, 3)
            while (!round.inSummary)
                answerWith(screen, "right")
            const pages = round.summary.pages.map(p => p.page)
            compare(pages.length, 3)
            compare(pages.slice().sort((a, b) => a - b), pages)
            compare(round.summary.missed.length, 0)
            compare(findByName(screen, "vocabPrimary").label, "جولة أخرى")
            compare(findByName(screen, "vocabSecondary").label, "عُد إلى الصفحة")
            // Side by side from the start edge, ascending.
            const first = findByName(screen, "vocabSummaryPage" + pages[0])
            const last = findByName(screen, "vocabSummaryPage" + pages[2])
            verify(first !== null && last !== null)
            verify(first.mapToItem(screen, 0, 0).x > last.mapToItem(screen, 0, 0).x)
            shot(screen, "vocab_summary_three_pages_dark_600")

            press(screen, "vocabPrimary")
            tryCompare(round, "inSummary", false, 10000)
            compare(round.position, 0)
            compare(round.total, 5)
            press(screen, "vocabClose")
            tryCompare(stack, "depth", 1)
        }
    }
}
