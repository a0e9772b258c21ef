import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.Quran.TrayTools

// The selection's words in the leaf's tray over the sample pages (SQ_GALLERY_SELECT=2:255@3-5):
// the word strip in the first card with the words' text and heading; a tap on a word of the
// strip selects it alone; the word study card opens as the word study tool, steps word by word,
// offers the report for one word only and no listen actions without word timings. Saved in
// light and dark.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "ReaderWordCard"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name && item.visible)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        function openGallery() {
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.selectedWords.length === 3, 20000)
            tryCompare(tray, "presence", 1, 5000)
            return gallery
        }

        function save(gallery, name) {
            wait(500) // the fades and the strip's scroll
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_word_" + name + ".png")
        }

        function test_stripAndCard_data() {
            return [{ tag: "light", theme: "light" }, { tag: "dark", theme: "dark" }]
        }
        function test_stripAndCard(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            SettingsController.setThemeMode(data.theme)
            const gallery = openGallery()
            const screen = gallery.contentItem
            const tray = findByName(screen, "ayahTray")
            const sel = tray.selection

            // The strip: the three words' text, the ayah's heading, the study pill; no
            // speaker without word timings.
            tryVerify(() => findByName(screen, "leafWordStrip") !== null, 10000)
            const strip = findByName(screen, "leafWordStrip")
            compare(strip.semanticsLabel, sel.selectedWordText)
            verify(strip.title.indexOf("255") >= 0 || strip.title.indexOf("٢٥٥") >= 0, strip.title)
            verify(strip.studyOffered)
            verify(!strip.listenOffered)
            verify(!tray.playableWord)
            save(gallery, "strip_" + data.tag)

            // Three words: the phrase card, no report link.
            verify(tray.hasWordCard)
            compare(TrayTools.name(22), "wordStudy")
            tray.overlay.openTool(22)
            tryVerify(() => findByName(screen, "leafWordCard") !== null, 10000)
            let card = findByName(screen, "leafWordCard")
            compare(card.words.length, 3)
            compare(card.reportAction, null)
            compare(card.listenWordAction, null)
            compare(card.reciteFromHereAction, null)
            compare(card.talqinAction, null)
            verify(card.back !== null && card.close !== null)

            // Next: the word after the phrase alone, with its report link.
            const after = card.inputs.words[2]
            card.nextAction()
            tryVerify(() => sel.selectedWords.length === 1 && sel.selectedWords[0] > after, 5000)
            tryVerify(() => card.words.length === 1)
            verify(card.reportAction !== null)
            const one = sel.selectedWords[0]
            card.previousAction()
            tryVerify(() => sel.selectedWords.length === 1 && sel.selectedWords[0] < one, 5000)
            save(gallery, "card_" + data.tag)

            // A tap on a word of the strip selects it alone.
            tray.overlay.openCard(0)
            tryVerify(() => findByName(screen, "leafWordStrip") !== null, 10000)
            const stripNow = findByName(screen, "leafWordStrip")
            const target = stripNow.words[0]
            stripNow.word(target)
            tryVerify(() => sel.selectedWords.length === 1 && sel.selectedWords[0] === target, 5000)
            SettingsController.setThemeMode("light")
        }
    }
}
