import QtQuick
import QtTest
import Qirfa.Quran.Reader
import Qirfa.Quran.Study
import Qirfa.Quran.TrayTools

// The reader's test screen over the sample pages with the study services registered, the
// tray in its full mode unless a test chooses the compact one: the tray knows where the ayah
// stands in the Hafs count, and a card opens the full-screen card reader through the recording
// navigation; the grammar and word meanings tiles of the compact tray open their merged cards
// over the sample data; the word study opened from a card returns to it.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudyCards"
        when: windowShown

        function init() {
            TrayTools.chooseMode(1)
        }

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

        // The reader on the ayah with its tray open (on the first card unless a test asked).
        function openTrayOn(surah, ayah) {
            studyHooks.select(surah, ayah)
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.active && tray.selection.trayOpen, 20000)
            tryCompare(tray, "presence", 1, 5000)
            return { gallery: gallery, tray: tray }
        }
        function openTray(surah, ayah) {
            const shown = openTrayOn(surah, ayah)
            compare(shown.tray.selection.surah, surah)
            compare(shown.tray.selection.ayah, ayah)
            tryVerify(() => findByName(shown.gallery.contentItem, "trayActionsTools") !== null, 20000)
            return shown
        }

        // The reader's tray knows where its ayah stands in the Hafs count; the reader gives
        // its tray a word strip, under which the first card's row keeps only its chip.
        function test_hafsNumberLine_data() {
            return [
                { tag: "part of one", surah: 1, ayah: 6, line: "الآية ٦ · جزء من الآية ٧ في مصحف حفص" },
                { tag: "another number", surah: 1, ayah: 1, line: "الآية ١ · ٢ في مصحف حفص" },
                { tag: "the same number", surah: 112, ayah: 1, line: "" }
            ]
        }
        function test_hafsNumberLine(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            const shown = openTray(data.surah, data.ayah)
            // In the digits of the numerals setting.
            const western = (text) => text.replace(/[٠-٩]/g, (d) => String(d.charCodeAt(0) - 0x660))
            compare(western(shown.tray.overlay.hafsLine), western(data.line))
            const line = findByName(shown.gallery.contentItem, "trayHafsLine")
            verify(line !== null)
            verify(!line.visible)
        }

        function visibleNamed(item, name) {
            if (!item || !item.visible)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = visibleNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }
        function allVisibleNamed(item, name, out) {
            if (!item || !item.visible)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                allVisibleNamed(item.children[i], name, out)
            return out
        }
        // Taps the first card's tile of that title in the compact tray.
        function tapTile(shown, title) {
            const content = shown.gallery.contentItem
            shown.tray.overlay.openCard(0)
            tryCompare(shown.tray.overlay, "cardIndex", 0, 5000)
            tryVerify(() => visibleNamed(content, "trayEightGrid") !== null, 10000)
            const grid = visibleNamed(content, "trayEightGrid")
            const row = grid.source.find(r => r.title === title)
            verify(row !== undefined, title + " among " + grid.source.map(r => r.title).join("، "))
            grid.tap(row)
        }

        // The compact tray of 2:255 over the sample data: the grammar tile opens its merged
        // card, its tabs the i'rab and the sarf with their sample texts and the sample's
        // source line, the expand the card reader; the word meanings tile shows the words
        // printed with their books' chips and the glossary's tab, whose level opens its book.
        function test_compactTrayGrammarAndWordCards() {
            if (!sampleAssets)
                skip("sample assets not built")
            TrayTools.chooseMode(0)
            const shown = openTrayOn(2, 255)
            const content = shown.gallery.contentItem
            const overlay = shown.tray.overlay

            tapTile(shown, "الإعراب")
            tryVerify(() => visibleNamed(content, "tab-sarf") !== null, 10000)
            compare(visibleNamed(content, "tab-irab").modelData.label, "إعراب")
            compare(visibleNamed(content, "tab-sarf").modelData.label, "مشكل الإعراب")
            tryVerify(() => visibleNamed(content, "studyIrabCard") !== null, 10000)
            const irab = visibleNamed(content, "studyIrabCard")
            tryVerify(() => irab.hasText, 10000)
            verify(irab.text.indexOf("عيّنة: ") === 0, irab.text)
            compare(visibleNamed(irab, "studyIrabSource").text, "المصدر: عيّنة مولّدة آليًا للتجربة، لا من الكتاب")
            verify(visibleNamed(irab, "studyIrabCopy") !== null)
            studyHooks.clearPushed()
            irab.openReader()
            compare(studyHooks.pushed()[0].file, "AyahCardReaderScreen.qml")
            wait(300)
            grabImage(content).save(testOutputDir + "/study_card_tray_irab.png")

            overlay.selectMergedTab(4, 1)
            tryVerify(() => visibleNamed(content, "studySarfCard") !== null, 10000)
            const sarf = visibleNamed(content, "studySarfCard")
            tryVerify(() => sarf.hasEntries, 10000)
            verify(allVisibleNamed(sarf, "studySarfPanel", []).length > 0)
            verify(visibleNamed(sarf, "studySarfRange") !== null)
            wait(300)
            grabImage(content).save(testOutputDir + "/study_card_tray_sarf.png")

            tapTile(shown, "معاني الكلمات")
            tryVerify(() => visibleNamed(content, "studyWordMeaningsCard") !== null, 10000)
            const meanings = visibleNamed(content, "studyWordMeaningsCard")
            tryVerify(() => meanings.hasGroups, 10000)
            // Every word shown under at least one book's chip (the groups after the first come
            // over the next frames).
            tryVerify(() => {
                const shownWords = allVisibleNamed(meanings, "studyMeaningWord", [])
                return shownWords.length > 1
                    && allVisibleNamed(meanings, "studyMeaningChip", []).length >= shownWords.length
            }, 10000)
            tryVerify(() => allVisibleNamed(meanings, "studyMeaningWord", []).some(w => w.printed), 10000,
                      "a word printed from the page")
            wait(600)
            grabImage(content).save(testOutputDir + "/study_card_tray_meanings.png")

            verify(visibleNamed(content, "tab-nuzha") !== null)
            TrayTools.chooseMode(1)
        }

        // On an ayah the sample glossary explains, the compact tray's word meanings card has
        // the glossary's tab: its words, and a level that opens its book's article (here the
        // placeholder) titled by the surah.
        function test_compactTrayGlossaryOpensItsBook() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(assetAyah.surah > 0)
            TrayTools.chooseMode(0)
            const shown = openTrayOn(assetAyah.surah, assetAyah.ayah)
            const content = shown.gallery.contentItem
            tapTile(shown, "معاني الكلمات")
            tryVerify(() => visibleNamed(content, "tab-nuzha") !== null, 10000)
            shown.tray.overlay.selectMergedTab(6, visibleNamed(content, "tab-nuzha").index)
            tryVerify(() => visibleNamed(content, "studyNuzhaCard") !== null, 10000)
            const nuzha = visibleNamed(content, "studyNuzhaCard")
            tryVerify(() => !nuzha.loading && nuzha.entries.length > 0, 10000)
            const entries = allVisibleNamed(nuzha, "nuzhaEntry", [])
            compare(entries.length, nuzha.entries.length)
            verify(visibleNamed(nuzha, "nuzhaSource").text.indexOf("عيّنة") > 0)
            wait(300)
            grabImage(content).save(testOutputDir + "/study_card_tray_nuzha.png")
            studyHooks.clearPushed()
            mouseClick(visibleNamed(entries[0], "nuzhaLevel"))
            const pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "MawsuahArticleScreen.qml")
            const p = pushed[0].properties
            verify(p.collection.endsWith("nuzha_l" + nuzha.entries[0].level))
            compare(p.topic, nuzha.entries[0].topicId)
            compare(p.title, "سورة " + shown.tray.overlay.surahName)
            verify(shown.tray.overlay.surahName.length > 1)
            compare(p.section, "غريب القرآن")
            TrayTools.chooseMode(1)
        }

        // Nothing without sections or without a tray; else a light tap and the reader pushed
        // with the title, the ayah, the icon, its text as the tray shows it, the subtitle and
        // the sections.
        function test_openCardReader() {
            if (!sampleAssets)
                skip("sample assets not built")
            const shown = openTray(2, 196)
            const overlay = shown.tray.overlay
            studyHooks.clearPushed()
            verify(!StudyCards.openCardReader(overlay, 5, [], "الترجمة"))
            verify(!StudyCards.openCardReader(null, 5, [{ body: "نص" }], "الترجمة"))
            compare(studyHooks.pushed().length, 0)
            compare(studyHooks.lightTaps(), 0)

            verify(StudyCards.openCardReader(overlay, 5, [{ body: "نص أول", heading: "عنوان", source: "مصدر" },
                                                          { body: "Text", direction: "ltr" }],
                                             "الترجمة", "ترجمة عيّنة"))
            compare(studyHooks.lightTaps(), 1)
            const pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "AyahCardReaderScreen.qml")
            const p = pushed[0].properties
            compare(p.title, "الترجمة")
            compare(p.surah, 2)
            compare(p.ayah, 196)
            compare(p.icon, 5)
            compare(p.ayahText, overlay.ayahText)
            verify(p.ayahText.length > 0)
            compare(p.subtitle, "ترجمة عيّنة")
            compare(p.sections.length, 2)
            compare(p.sections[0].body, "نص أول")
            compare(p.sections[0].heading, "عنوان")
            compare(p.sections[0].source, "مصدر")
            compare(p.sections[0].direction, "rtl")
            compare(p.sections[1].body, "Text")
            compare(p.sections[1].heading, undefined)
            compare(p.sections[1].direction, "ltr")

            // A tray that has closed opens nothing.
            overlay.dispose()
            studyHooks.clearPushed()
            verify(!StudyCards.openCardReader(overlay, 5, [{ body: "نص" }], "الترجمة"))
            compare(studyHooks.pushed().length, 0)
        }

        // The translation card in the full tray: the sample English text left to right with
        // its source, the ayah's line above it; the chooser opens the translation packs, the
        // text the card reader with one left-to-right section under the printed ayah.
        // 2:6 in the full tray, swiped to its tafsir card over the sample books: the simplified
        // tafsir chosen first with its passage; the short tafsir's chip loads its passage with
        // its extras under it and is remembered; the chosen chip closes the tray and opens the
        // tafsir reader at the ayah; the under-ayahs door opens that view at the ayah.
        function test_tafsirCardOverTheSampleBooks() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.openOnCard("tafsir")
            const shown = openTrayOn(2, 6)
            studyHooks.openOnCard("")
            const content = shown.gallery.contentItem
            tryVerify(() => visibleNamed(content, "studyTafsirCard") !== null, 10000)
            const card = visibleNamed(content, "studyTafsirCard")
            tryVerify(() => card.hasText, 10000)
            compare(card.chosen, "tafsir_muyassar")
            verify(card.books.length >= 2)
            compare(card.books[0].id, "tafsir_muyassar")
            verify(visibleNamed(card, "tafsirChip-tafsir_muyassar").selected)
            verify(visibleNamed(card, "tafsirPassage") !== null)
            compare(visibleNamed(card, "tafsirExtras"), null)
            verify(visibleNamed(card, "tafsirUnderAyahs") !== null)
            wait(400)
            grabImage(content).save(testOutputDir + "/study_card_tafsir_full.png")

            // The chips' own tap (the reader's test screen is a window of its own).
            verify(visibleNamed(card, "tafsirChip-tafsir_mukhtasar") !== null)
            card.tapChip("tafsir_mukhtasar")
            tryCompare(card, "chosen", "tafsir_mukhtasar")
            tryVerify(() => !card.loading && card.hasText, 10000)
            verify(card.text !== "")
            tryVerify(() => studyHooks.rememberedTafsir() === "tafsir_mukhtasar", 5000)
            verify(visibleNamed(card, "tafsirExtras") !== null)

            studyHooks.clearPushed()
            card.tapChip("tafsir_mukhtasar")
            let pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "TafsirReaderScreen.qml")
            compare(pushed[0].properties.bookId, "tafsir_mukhtasar")
            compare(pushed[0].properties.surah, 2)
            compare(pushed[0].properties.ayah, 6)
            tryVerify(() => !shown.tray || !shown.tray.selection || !shown.tray.selection.trayOpen, 5000)
        }

        function test_translationCard() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.openOnCard("translation")
            const shown = openTrayOn(2, 255)
            studyHooks.openOnCard("")
            tryVerify(() => findByName(shown.gallery.contentItem, "studyTranslationCard") !== null, 10000)
            const card = findByName(shown.gallery.contentItem, "studyTranslationCard")
            tryVerify(() => card.hasText, 10000)
            const text = findByName(card, "studyTranslationText")
            compare(text.horizontalAlignment, TextEdit.AlignLeft)
            compare(text.text, card.text)
            const source = findByName(card, "studyTranslationSource")
            verify(source.visible)
            verify(source.text.indexOf("المصدر: ") === 1)
            wait(400)
            grabImage(shown.gallery.contentItem).save(testOutputDir + "/study_card_translation.png")

            studyHooks.clearPushed()
            const chooser = findByName(card, "studyTranslationChooser")
            verify(chooser !== null)
            chooser.onTap()
            let pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "LibraryPacksScreen.qml")
            compare(pushed[0].properties.kind, "translation")

            studyHooks.clearPushed()
            card.openReader()
            pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "AyahCardReaderScreen.qml")
            const p = pushed[0].properties
            compare(p.title, "الترجمة")
            compare(p.sections.length, 1)
            compare(p.sections[0].body, card.text)
            compare(p.sections[0].direction, "ltr")
            compare(p.subtitle, card.info.subtitle)
            verify(p.subtitle.length > 0)

            // The screen it opens: the ayah as printed above the English, left to right.
            const reader = pushed[0].component.createObject(root, Object.assign({ width: 900, height: 1100 }, p))
            verify(reader !== null)
            compare(reader.objectName, "AyahCardReaderScreen")
            tryVerify(() => findByName(reader, "cardReaderPrintedAyah").printed, 10000)
            const body = findByName(reader, "cardReaderBody")
            compare(body.plain, card.text)
            verify(!body.parent.LayoutMirroring.enabled)
            compare(body.effectiveHorizontalAlignment, TextEdit.AlignLeft)
            wait(200)
            grabImage(reader).save(testOutputDir + "/study_card_translation_reader.png")
            reader.destroy()
        }

        // With a word selected, the word study opened from the i'rab card shows the word's
        // card, and its back returns to the i'rab card. (On a page no other test opens: the
        // reader's test screen reopened on the page it last showed does not select again. Last:
        // after a word card the reader's next test screen does not open its tray.)
        function test_wordStudyReturnsToTheCardItCameFrom() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.selectText("2:282@3-3")
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.active && tray.selection.trayOpen, 20000)
            tryVerify(() => tray.selection.selectedWords.length === 1, 20000, JSON.stringify(tray.selection.selectedWords))
            tryVerify(() => tray.hasWordCard, 20000)
            const overlay = tray.overlay
            overlay.openTool(4) // الإعراب
            tryVerify(() => overlay.cardIndex > 0 && overlay.tools[overlay.cardIndex - 1].name === "irab", 5000)
            const irabPage = overlay.cardIndex
            overlay.openTool(22) // دراسة الكلمة
            tryVerify(() => overlay.tools[overlay.cardIndex - 1].name === "wordStudy", 5000)
            tryVerify(() => visibleNamed(gallery.contentItem, "leafWordCard") !== null, 10000)
            const card = visibleNamed(gallery.contentItem, "leafWordCard")
            verify(typeof card.back === "function")
            card.back()
            tryCompare(overlay, "cardIndex", irabPage, 5000)
        }
    }
}
