import QtQuick
import QtTest
import Qirfa.Registry
import Qirfa.Quran.Reader
import Qirfa.Quran.Study

// The reader's test screen over the sample assets with the study services registered, on an
// ayah the sample gives reasons of revelation and similar ayahs: «أسباب النزول» shows the
// asset's sample text; «المتشابهات» counts its groups and similar ayahs in its title, boxes the
// similar ayahs by their phrase with the verses read from the Quran text, and a tile's tap
// closes the tray and turns the reader to that ayah. «موضوع الآية» lists the ayah's topics from
// the study database; a chip opens its topic, and one of its other ayahs moves the reader.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudySimilar"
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
        function allShown(item, name, out) {
            if (!item || !item.visible)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                allShown(item.children[i], name, out)
            return out
        }
        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findByName(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }
        function flickableOf(item) {
            for (let p = item.parent; p; p = p.parent) {
                if (p.contentY !== undefined && p.flickableDirection !== undefined)
                    return p
            }
            return null
        }
        // The item's top 30 pixels inside its scrolling card's viewport.
        function inView(scroll, item) {
            const top = item.mapToItem(scroll, 0, 0).y
            return top >= 0 && top + 30 <= scroll.height
        }
        function openTray(surah, ayah, card) {
            studyHooks.openOnCard(card)
            studyHooks.select(surah, ayah)
            studyHooks.clearPushed()
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.active && tray.selection.trayOpen, 20000)
            tryCompare(tray, "presence", 1, 5000)
            return { gallery: gallery, tray: tray }
        }
        function cleanup() {
            studyHooks.openOnCard("")
            if (Services.isRegistered("QuranController")) {
                Services.find("QuranController").clearHighlight()
                Services.find("QuranController").navigateToPage(600)
            }
        }

        function test_reasonsOfRevelation() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(assetAyah.surah > 0, "no ayah of the sample with reasons and similar ayahs")
            const t = openTray(assetAyah.surah, assetAyah.ayah, "asbab")
            tryVerify(() => findShown(t.gallery.contentItem, "studyAsbabText") !== null, 20000)
            const card = findShown(t.gallery.contentItem, "studyAsbabCard")
            verify(card.view.text.indexOf("عيّنة: ") === 0, card.view.text)
            verify(findShown(card, "studyAsbabCopy") !== null)
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_asbab_card.png")
        }

        // A tap that should close the tray and move the reader to surah:ayah.
        function tapMovesTheReader(item, x, y, gallery, surah, ayah) {
            const reader = Services.find("QuranController")
            const serial = reader.highlightSerial
            const page = reader.currentPage
            let reached = false
            const watch = () => { const h = reader.highlightedAyah; if (h && h.surah === surah && h.ayah === ayah) reached = true }
            reader.highlightedAyahChanged.connect(watch)
            mouseClick(item, x, y)
            tryVerify(() => { const tray = findByName(gallery.contentItem, "ayahTray"); return !tray || !tray.selection.trayOpen }, 10000)
            tryVerify(() => reached || reader.highlightSerial !== serial || reader.currentPage !== page, 10000,
                      "the reader at " + surah + ":" + ayah)
            reader.highlightedAyahChanged.disconnect(watch)
        }

        function test_topicsToTheReader() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openTray(2, 196, "topics")
            tryVerify(() => findShown(t.gallery.contentItem, "studyTopicChip") !== null, 20000)
            const card = findShown(t.gallery.contentItem, "studyTopicsCard")
            const chip = findShown(card, "studyTopicChip")
            verify(chip.label.indexOf("عيّنة") >= 0, chip.label)
            mouseClick(chip)
            tryVerify(() => findShown(card, "studyTopicAyah") !== null, 20000)
            const ayahChip = findShown(card, "studyTopicAyah")
            // Labelled with the surah's printed name once the names are in.
            tryVerify(() => /^[^0-9٠-٩]+ [0-9٠-٩]+$/.test(ayahChip.label), 10000, ayahChip.label)
            wait(300)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_topics_card.png")
            tapMovesTheReader(ayahChip, ayahChip.width / 2, ayahChip.height / 2, t.gallery, ayahChip.modelData.surah, ayahChip.modelData.ayah)
        }

        function test_similarAyahs() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openTray(assetAyah.surah, assetAyah.ayah, "mutashabihat")
            tryVerify(() => findShown(t.gallery.contentItem, "studySimilarTile") !== null, 20000)
            const card = findShown(t.gallery.contentItem, "studySimilarCard")
            verify(card.entries.length > 0)
            // Each similar ayah read with its text and its surah's printed name.
            verify(card.entries.every(e => e.text.length > 0 && e.surahName.length > 1), JSON.stringify(card.entries))
            compare(findByName(card, "trayStudyHead").title,
                    StudySimilarRules.title(card.tanzilGroups.length, card.entries.length))
            verify(findByName(card, "trayStudyHead").title.indexOf("(") > 0)
            const boxes = allShown(card, "studySimilarPhraseBox", [])
            compare(boxes.length, card.groups.length)
            const tiles = allShown(card, "studySimilarTile", [])
            compare(tiles.length, card.entries.length)
            verify(card.copyText.indexOf("المتشابهات (" + card.entries.length + "):") === 0)
            wait(600)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_similar_card.png")

            // A tile's tap closes the tray and turns the reader to that ayah (its highlight is
            // the mark of the move; it may be gone soon after).
            // The tiles come after the groups, below the card's fold: scrolled into view as a
            // reader would, by the wheel over the card.
            const scroll = flickableOf(tiles[0])
            verify(scroll !== null)
            for (let i = 0; i < 40 && !inView(scroll, tiles[0]); ++i) {
                mouseWheel(scroll, scroll.width / 2, scroll.height / 2, 0, -120)
                tryVerify(() => !scroll.moving, 5000)
            }
            verify(inView(scroll, tiles[0]), "the first tile scrolled into view")
            tapMovesTheReader(tiles[0], 20, 10, t.gallery, tiles[0].modelData.surah, tiles[0].modelData.ayah)
        }

        // The thematic card over the sample encyclopedia: its rows, and a row's tap opening the
        // article at the cited heading.
        function test_thematicRowOpensTheArticle() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openTray(2, 196, "mawsuah")
            tryVerify(() => findShown(t.gallery.contentItem, "studyMawsuahRow") !== null, 20000)
            const card = findShown(t.gallery.contentItem, "studyMawsuahCard")
            verify(card.hits > 0)
            compare(findShown(card, "studyMawsuahCount").text, StudyMawsuahRules.hitCount(card.hits))
            const row = findShown(card, "studyMawsuahRow")
            wait(300)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_mawsuah_card.png")
            studyHooks.clearPushed()
            mouseClick(row)
            tryVerify(() => studyHooks.pushed().length === 1, 5000)
            const pushed = studyHooks.pushed()[0]
            compare(pushed.file, "MawsuahArticleScreen.qml")
            compare(pushed.properties.collection, "assets/data/library/mawsuah")
            compare(pushed.properties.topic, row.modelData.topicId)
            compare(pushed.properties.headingIndex, row.modelData.headingIndex)
        }

        // The questions of the sample on a surah's first ayah: a tap shows the answer.
        function test_questionsRevealTheirAnswers() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openTray(2, 1, "qa")
            tryVerify(() => findShown(t.gallery.contentItem, "qaCard") !== null, 20000)
            const card = findShown(t.gallery.contentItem, "studyQaCard")
            verify(card.items.length > 0)
            verify(findShown(card, "studyQaSource").text.indexOf("عيّنة") >= 0)
            const question = findShown(card, "qaCard")
            if (question.questionState.offersChoices) {
                mouseClick(findShown(question, "qaChoice-0"))
            } else {
                verify(findShown(question, "qaHint") !== null)
                mouseClick(question)
            }
            tryVerify(() => findShown(question, "qaAnswer") !== null, 5000)
            wait(300)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_qa_card.png")
        }
    }
}
