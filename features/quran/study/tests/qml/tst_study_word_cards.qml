import QtQuick
import QtTest
import Qirfa.Registry
import Qirfa.Books
import Qirfa.Quran.Reader
import Qirfa.Quran.Study
import Qirfa.Settings
import Qirfa.Study

// The reader's test screen over the sample assets, the tray of an ayah with sample ten-readings
// words, rasm entries and corpus words opened on each of their cards: «القراءات» lists the
// ten-readings words with the narration's badge and its reader opens; «الرسم» shows one entry
// per word, counted in its head, and its page link offers the missing printed book's download;
// «تحليل الكلمات» shows a row per corpus word with its chips, and the root chip pushes the
// root's screen. Screenshots beside the test binary.
Item {
    id: root
    width: 900
    height: 1100
    readonly property int surah: 2
    readonly property int ayah: 210

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }
    SignalSpy { id: offers; target: BookScreens; signalName: "offerOpened" }

    TestCase {
        name: "StudyWordCards"
        when: windowShown

        function findShown(item, name) {
            if (!item || !item.visible)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findShown(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function findAll(item, name, out) {
            if (!item || !item.visible)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }
        function openCard(tool, cardName) {
            studyHooks.openOnCard(tool)
            studyHooks.select(root.surah, root.ayah)
            studyHooks.clearPushed()
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findShown(gallery.contentItem, "ayahTray") !== null, 20000)
            tryCompare(findShown(gallery.contentItem, "ayahTray"), "presence", 1, 5000)
            tryVerify(() => findShown(gallery.contentItem, cardName) !== null, 20000)
            const card = findShown(gallery.contentItem, cardName)
            tryVerify(() => !card.loading, 20000)
            return { gallery: gallery, card: card }
        }
        function closeCard(t) {
            studyHooks.openOnCard("")
            Services.find("QuranController").clearHighlight()
            Services.find("QuranController").navigateToPage(600)
            t.gallery.destroy()
            wait(200)
        }
        function cleanup() {
            studyHooks.openOnCard("")
            studyHooks.setDark(false)
            StudyTextScale.set(1.0)
        }

        function test_readings() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openCard("qiraat", "studyQiraatCard")
            tryVerify(() => t.card.ashr, 20000)
            const list = findShown(t.card, "qiraatAshrList")
            verify(list !== null)
            verify(findAll(list, "qiraatAshrEntry", []).length > 0)
            // A badge on every row of the narration, none on the others.
            let qalunRows = 0
            for (const entry of list.entries)
                qalunRows += entry.rows.filter(r => r.qalun).length
            compare(findAll(list, "qiraatAshrQalunBadge", []).length, qalunRows)
            compare(findAll(list, "qiraatAshrRow", []).length, list.entries.reduce((n, e) => n + e.rows.length, 0))
            verify(findShown(t.card, "studyQiraatCount") !== null)
            compare(findShown(list, "qiraatAshrSource").text.indexOf("المصدر: "), 0)
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_qiraat_ashr.png")
            t.card.openReader()
            const pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].properties.title, "القراءات")
            verify(pushed[0].properties.sections.length > 0)
            closeCard(t)
        }

        function test_rasm() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openCard("rasm", "studyRasmCard")
            tryVerify(() => findShown(t.card, "rasmList") !== null, 20000)
            const words = findAll(t.card, "rasmWord", [])
            verify(words.length > 0)
            compare(t.card.countText, StudyRasmRules.countText(t.card.entries))
            compare(findShown(t.card, "studyRasmCount").text, t.card.countText)
            // Each word's box shows the word as printed; its tiles start folded.
            verify(findAll(t.card, "rasmWordPrinted", []).length === words.length)
            const tile = findAll(t.card, "rasmRuleTile", [])[0]
            verify(!tile.open)
            verify(findShown(tile, "rasmTileStatement") === null)
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_rasm.png")
            // The fold, keyed by the rule, reveals the statement and the examples, their cited
            // words in the mushaf's ink once the finder has placed them.
            const fold = findShown(tile, "rasm-fold-" + tile.entry.ruleId)
            verify(fold !== null)
            mouseClick(fold)
            verify(tile.open)
            tryVerify(() => findShown(tile, "rasmTileExamples") !== null, 5000)
            wait(1000)
            tryVerify(() => findAll(tile, "rasmBookPrinted", []).length > 0, 20000)
            wait(600)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_rasm_open.png")
            mouseClick(fold)
            verify(!tile.open)
            // A cited word of two words placed at two places: two printed words, each labelled
            // with its own word, 0.22 of the size apart.
            const first = t.card.entries[0]
            const second = t.card.entries.find(e => e.position !== first.position)
            const pair = createTemporaryQmlObject("import Qirfa.Study; RasmBookWord { dataReady: true; size: 30 }", root)
            pair.ruleId = first.ruleId
            pair.word = first.text + " " + second.text
            tryVerify(() => findAll(pair, "rasmBookPrinted", []).length === 2, 20000)
            const printed = findAll(pair, "rasmBookPrinted", [])
            compare(printed[0].semanticsLabel, first.text)
            compare(printed[1].semanticsLabel, second.text)
            compare(printed[0].parent.spacing, 6.6)
            // The sample's printed book is not installed: its download is offered first.
            offers.clear()
            mouseClick(findShown(t.card, "rasmPageLink"))
            tryCompare(offers, "count", 1, 5000)
            wait(300)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_rasm_offer.png")
            offers.signalArguments[0][0].close()
            closeCard(t)
        }

        function test_corpus() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openCard("corpus", "studyCorpusCard")
            tryVerify(() => findShown(t.card, "corpusWordsList") !== null, 20000)
            const rows = findAll(t.card, "corpusWordRow", [])
            compare(rows.length, t.card.words.length)
            verify(rows.length > 0)
            verify(findShown(t.card, "corpusClosingNote") !== null)
            verify(findShown(t.card, "corpusCredit").text.indexOf("عيّنة") >= 0)
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_corpus.png")
            const chip = findShown(t.card, "corpusChip-root")
            verify(chip !== null)
            mouseClick(chip)
            tryVerify(() => studyHooks.pushed().length === 1, 5000)
            compare(studyHooks.pushed()[0].file, "CorpusRootScreen.qml")
            verify(studyHooks.pushed()[0].properties.root.length > 0)
            closeCard(t)
        }

        // The readings and corpus words cards in the dark palette and at the largest study
        // text scale (the shots beside the light ones above): the cards follow the scale, the
        // corpus words' grammar line at 13 × the scale.
        function test_darkAndLarge_data() {
            return [
                { tag: "readings dark", tool: "qiraat", card: "studyQiraatCard", dark: true, scale: 1.0, file: "study_qiraat_ashr_dark" },
                { tag: "readings 1.5", tool: "qiraat", card: "studyQiraatCard", dark: false, scale: 1.5, file: "study_qiraat_ashr_150" },
                { tag: "corpus dark", tool: "corpus", card: "studyCorpusCard", dark: true, scale: 1.0, file: "study_corpus_dark" },
                { tag: "corpus 1.5", tool: "corpus", card: "studyCorpusCard", dark: false, scale: 1.5, file: "study_corpus_150" },
            ]
        }
        function test_darkAndLarge(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            StudyTextScale.set(data.scale)
            const t = openCard(data.tool, data.card)
            // The reader publishes its page colours' chrome as it starts: the test's goes after.
            studyHooks.setDark(data.dark)
            compare(t.card.scale_, data.scale)
            compare(t.card.kit.dark, data.dark)
            if (data.tool === "qiraat") {
                tryVerify(() => t.card.ashr, 20000)
                verify(findAll(t.card, "qiraatAshrEntry", []).length > 0)
            } else {
                tryVerify(() => findShown(t.card, "corpusWordsList") !== null, 20000)
                const grammar = findShown(t.card, "corpusGrammar")
                verify(grammar !== null)
                verify(Math.abs(grammar.font.pixelSize - 13 * data.scale) <= 0.5)
            }
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/" + data.file + ".png")
            closeCard(t)
        }
    }
}
