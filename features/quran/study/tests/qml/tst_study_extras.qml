import QtQuick
import QtTest
import Qirfa.Registry
import Qirfa.Quran.Reader
import Qirfa.Quran.Study
import Qirfa.Study

// The reader's test screen over the sample assets with the study services registered, the
// tray in its full mode: 2:30 opens on «عن السورة» with the sample's information of al-Baqara,
// its printed name and ayah count; expanding pushes the full screen with those facts, and an
// ayah link of that screen closes it and moves the reader; an ayah of surah 103 (left without
// information by the sample) shows the empty text and no expand; the rows of the extras'
// tools count; the abrogation card lists its notes and opens the card reader. (The first
// pages' trays are left alone: the test screen did not open them when the files ran together.)
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }
    Component {
        id: screenComponent
        SurahInfoScreen { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudyExtras"
        when: windowShown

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
        function rowTitled(grid, title) {
            const rows = grid ? grid.source : []
            for (let i = 0; i < rows.length; ++i) {
                if (rows[i].title === title)
                    return rows[i]
            }
            return null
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
            // The reader's test screen hands its selection over only to a page it turns to: the
            // next screen starts away from every page the tests select, with no highlight left.
            if (Services.isRegistered("QuranController")) {
                Services.find("QuranController").clearHighlight()
                Services.find("QuranController").navigateToPage(600)
            }
        }

        function test_surahInformationOfAlBaqara() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openTray(2, 30, "surahInfo")
            tryVerify(() => findShown(t.gallery.contentItem, "surahInfoView") !== null, 20000)
            const card = findShown(t.gallery.contentItem, "studySurahInfoCard")
            const view = findShown(card, "surahInfoView")
            compare(view.facts.surah, 2)
            // The printed name, not the number the tray labels with while the names are not in.
            verify(view.facts.name !== "2" && view.facts.name.length > 3, view.facts.name)
            compare(view.facts.name, card.overlay.tray.surahName(2))
            verify(view.facts.ayahCount > 280, "the edition's ayah count: " + view.facts.ayahCount)
            verify(view.facts.info.introduction.indexOf("عيّنة: ") === 0)
            compare(view.factCells.length, 4)
            verify(view.sections.length >= 2)
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_surah_info_card.png")

            const head = findByName(card, "trayStudyHead")
            verify(typeof head.onExpand === "function")
            head.onExpand()
            const pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "SurahInfoScreen.qml")
            compare(studyHooks.lightTaps(), 1)
            const props = pushed[0].properties
            compare(props.facts.name, view.facts.name)
            compare(props.facts.ayahCount, view.facts.ayahCount)
            // The tray stays open under the screen.
            verify(t.tray.selection.trayOpen)

            // The screen as the shell would show it: an ayah link closes it and moves the reader.
            const screen = createTemporaryObject(screenComponent, root, { facts: props.facts, openAyahAction: props.openAyahAction })
            tryVerify(() => findShown(screen, "surahInfoView") !== null, 5000)
            compare(findShown(screen, "surahInfoView").fullScreen, true)
            wait(200)
            grabImage(screen).save(testOutputDir + "/study_surah_info_screen.png")
            const reader = Services.find("QuranController")
            const before = reader.currentPage
            screen.openAyah(2, 40)
            // The reader turns on to the page of 2:40 (its highlight may already be gone).
            tryVerify(() => reader.currentPage > before, 10000)
            // The tray closed with the move.
            tryVerify(() => { const tray = findByName(t.gallery.contentItem, "ayahTray"); return !tray || !tray.selection.trayOpen }, 10000)
        }

        function test_aSurahWithoutInformation() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openTray(103, 2, "surahInfo")
            const card = findByName(t.gallery.contentItem, "studySurahInfoCard")
            tryVerify(() => card && !card.loading && findShown(card, "studyCardEmpty") !== null, 20000)
            compare(findShown(card, "studyCardEmpty").message, "لا تتوفر معلومات عن هذه السورة")
            verify(findByName(card, "trayStudyHead").onExpand === null)
        }

        // The rows of the extras' tools count what the sample has for an ayah it gives
        // abrogation and rulings notes.
        function test_extrasRowsOfAnAbrogationAyah() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(nasekhAyah.surah > 0, "no abrogation note in the sample")
            const t = openTray(nasekhAyah.surah, nasekhAyah.ayah, "")
            tryVerify(() => findByName(t.gallery.contentItem, "trayActionsTools") !== null, 20000)
            const tools = findByName(t.gallery.contentItem, "trayActionsTools")
            for (const title of ["الناسخ والمنسوخ", "أحكام القرآن", "تحليل الكلمات", "عن السورة"])
                tryVerify(() => rowTitled(tools, title) !== null && !rowTitled(tools, title).dimmed, 20000, title)
            verify(rowTitled(tools, "تحليل الكلمات").count > 0)
            verify(rowTitled(tools, "الناسخ والمنسوخ").count > 0)
            verify(rowTitled(tools, "أحكام القرآن").subtitle.length > 0)
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_extras_rows.png")
        }

        // The sample's questions fall on the first ayah of every surah.
        function test_questionsOfAFirstAyah() {
            if (!sampleAssets)
                skip("sample assets not built")
            const t = openTray(3, 1, "")
            tryVerify(() => findByName(t.gallery.contentItem, "trayActionsTools") !== null, 20000)
            const tools = findByName(t.gallery.contentItem, "trayActionsTools")
            tryVerify(() => rowTitled(tools, "سؤال وجواب") !== null && !rowTitled(tools, "سؤال وجواب").dimmed, 20000)
            verify(rowTitled(tools, "سؤال وجواب").count > 0)
        }

        function test_theAbrogationCard() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(nasekhAyah.surah > 0, "no abrogation note in the sample")
            const u = openTray(nasekhAyah.surah, nasekhAyah.ayah, "nasekh")
            tryVerify(() => findShown(u.gallery.contentItem, "studyNasekhCard") !== null, 20000)
            const card = findShown(u.gallery.contentItem, "studyNasekhCard")
            tryVerify(() => findShown(card, "studyNote-0") !== null, 20000)
            verify(card.items[0].heading.indexOf("قال ") === 0)
            verify(card.items[0].text.indexOf("عيّنة: ") === 0)
            wait(400)
            grabImage(u.gallery.contentItem).save(testOutputDir + "/study_nasekh_card.png")
            findByName(card, "trayStudyHead").onExpand()
            const pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].properties.sections.length, card.items.length)
            compare(pushed[0].properties.title, "الناسخ والمنسوخ")
        }
    }
}
