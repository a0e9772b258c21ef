import QtQuick
import QtTest
import Qirfa.Kit
import Qirfa.Registry
import Qirfa.Study
import Qirfa.Quran.Reader
import Qirfa.Quran.Study

// The reader's test screen over the sample assets with the study services registered: on an
// ayah the sample gives reasons of revelation, similar ayahs, glossary words and ten-readings
// rows, the tray's four rows show their counts and the study data's screen lists the four
// sections; a word of the first memorisation group opens the word study card with that group
// (its sheet shows the places; another place moves the reader) and its rare-word meaning.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    Component {
        id: consoleComponent
        StudyConsoleGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudyAssets"
        when: windowShown

        function findByName(item, name, shownOnly) {
            if (!item)
                return null
            if (item.objectName === name && (!shownOnly || item.visible))
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name, shownOnly)
                if (found)
                    return found
            }
            return null
        }

        function rowTitled(grid, title) {
            const rows = grid ? grid.source : []
            for (let i = 0; i < rows.length; ++i) {
                if (rows[i].title === title)
                    return rows[i]
            }
            return null
        }

        function openReader(selection) {
            studyHooks.selectText(selection)
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000, selection)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.active && tray.selection.trayOpen, 20000, selection)
            tryCompare(tray, "presence", 1, 5000)
            return { gallery: gallery, tray: tray }
        }

        function test_fourRowsCount() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(assetAyah.surah > 0, "no ayah of the sample with the four")
            const t = openReader(assetAyah.surah + ":" + assetAyah.ayah)
            tryVerify(() => findByName(t.gallery.contentItem, "trayActionsTools") !== null, 20000)
            const tools = () => findByName(t.gallery.contentItem, "trayActionsTools")
            for (const title of ["أسباب النزول", "المتشابهات", "نزهة الغلمان", "القراءات"]) {
                tryVerify(() => rowTitled(tools(), title) !== null && !rowTitled(tools(), title).dimmed, 20000, title)
                verify(rowTitled(tools(), title).count >= 1, title + ": " + rowTitled(tools(), title).subtitle)
            }
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_assets_rows.png")
        }

        function test_theConsoleListsTheFour() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.consoleAyah(assetAyah.surah, assetAyah.ayah)
            const window = createTemporaryObject(consoleComponent, root)
            let screen = null
            for (let i = 0; i < window.data.length; ++i) {
                if (window.data[i] instanceof StudyConsoleGallery)
                    screen = window.data[i]
            }
            verify(screen !== null)
            tryVerify(() => screen.done, 30000)
            for (const name of ["asbab", "mutashabihat", "nuzha", "qiraat"]) {
                let line = ""
                for (let i = 0; i < screen.lines.length; ++i) {
                    if (screen.lines[i].startsWith(name + ": "))
                        line = screen.lines[i]
                }
                verify(line.length > 0 && line !== name + ": none" && line !== name + ": []", name + " → " + line)
            }
            wait(50)
            grabImage(window.contentItem).save(testOutputDir + "/study_console_assets.png")
        }

        // (Run last: after a word card the reader's next test screen does not open its tray.)
        function test_wordOfAGroupOpensItsCard() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(groupWord.surah > 0)
            const w = groupWord.word
            const t = openReader(groupWord.surah + ":" + groupWord.ayah + "@" + w + "-" + w)
            tryVerify(() => t.tray.selection.selectedWords.length === 1, 20000)
            verify(t.tray.hasWordCard)
            t.tray.overlay.openTool(22) // دراسة الكلمة
            tryVerify(() => findByName(t.gallery.contentItem, "leafWordCard", true) !== null, 10000)
            const card = findByName(t.gallery.contentItem, "leafWordCard", true)
            const kinds = () => card.study.sections.map(s => s.kind)
            tryVerify(() => !card.study.loading && kinds().indexOf("tanzil") >= 0, 20000, kinds().join(","))
            verify(kinds().indexOf("meaning") >= 0, kinds().join(","))
            const meaning = card.study.sections[kinds().indexOf("meaning")]
            verify(meaning.blocks.some(b => b.text && b.text.indexOf("عيّنة") === 0), JSON.stringify(meaning.blocks))
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_word_card.png")

            // The group's sheet: its title chip, counting line and one card per place with the
            // group's words, the current place marked; another place closes the sheet and moves
            // the reader there.
            const tanzil = card.study.sections[kinds().indexOf("tanzil")]
            const chip = tanzil.blocks[0].chip
            card.study.act(chip.action)
            tryVerify(() => TanzilGroupSheet.openedBody !== null, 5000)
            const body = TanzilGroupSheet.openedBody
            const group = body.view.groupState
            compare(group.places.length, groupWord.places)
            tryVerify(() => group.places.every(p => p.plain.length > 0), 20000)
            verify(findByName(body, "tanzilTitle", true).text.length > 0)
            verify(findByName(body, "tanzilCountLine", true).text.length > 0)
            const here = group.places.findIndex(p => p.here)
            verify(here >= 0, JSON.stringify(group.places))
            tryVerify(() => group.places.every(p => p.printed.length > 0), 20000)
            wait(500)
            grabImage(KitWindow.topRoute().contentItem).save(testOutputDir + "/study_word_group.png")
            // The farthest place from the one here.
            let other = here === 0 ? 1 : 0
            for (let i = 0; i < group.places.length; ++i) {
                if (group.places[i].surah !== group.places[here].surah)
                    other = i
            }
            const elsewhere = group.places[other].surah !== group.places[here].surah
            const reader = Services.find("QuranController")
            const before = reader.currentPage
            tryCompare(KitWindow.topRoute(), "progress", 1, 5000)
            mouseClick(findByName(body, "tanzilPlace-" + other, true))
            tryVerify(() => TanzilGroupSheet.openedBody === null, 5000)
            if (elsewhere)
                tryVerify(() => reader.currentPage !== before, 10000)
        }
    }
}
