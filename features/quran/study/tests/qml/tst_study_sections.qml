import QtQuick
import QtTest
import Qirfa.Quran.Reader
import Qirfa.Quran.Study
import Qirfa.QuranShell.Commands

// The reader's test screen over the sample pages, the study services registered, the tray in
// its full mode on an ayah that opens a thumun (studyAyah: one the sample gives reflections
// and rhetoric notes): the six rows of the database's readers show their counts and the
// sample's books; on an ayah the sample leaves without reflections their row says so, dimmed;
// the study data's screen on that ayah lists the six values.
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
        name: "StudySections"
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

        function rowTitled(grid, title) {
            const rows = grid ? grid.source : []
            for (let i = 0; i < rows.length; ++i) {
                if (rows[i].title === title)
                    return rows[i]
            }
            return null
        }

        function openTray() {
            studyHooks.select(studyAyah.surah, studyAyah.ayah)
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.active && tray.selection.trayOpen, 20000)
            tryCompare(tray, "presence", 1, 5000)
            tryVerify(() => findByName(gallery.contentItem, "trayActionsTools") !== null, 20000)
            return { gallery: gallery, tray: tray, tools: findByName(gallery.contentItem, "trayActionsTools") }
        }

        function test_sixRowsOfAThumunOpening() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(studyAyah.surah > 0, "no ayah of the sample with reflections and rhetoric")
            const t = openTray()
            compare(t.tray.selection.surah, studyAyah.surah)
            compare(t.tray.selection.ayah, studyAyah.ayah)
            const titles = ["إعراب", "مشكل الإعراب", "معاني الكلمات", "البلاغة", "موضوع الآية", "وقفات"]
            for (const title of titles)
                tryVerify(() => rowTitled(t.tools, title) !== null && !rowTitled(t.tools, title).dimmed, 20000, title)
            // Counted rows, the sarf row naming the sample's books.
            for (const title of ["معاني الكلمات", "وقفات", "البلاغة", "موضوع الآية"])
                verify(rowTitled(t.tools, title).count >= 1, title + ": " + rowTitled(t.tools, title).subtitle)
            verify(rowTitled(t.tools, "مشكل الإعراب").subtitle.indexOf("عيّنة") >= 0, rowTitled(t.tools, "مشكل الإعراب").subtitle)
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_sections_rows.png")

            // The next ayah has no reflections in the sample: its row is dimmed.
            // The page keys walk the tray to the next ayah.
            DesktopReaderCommands.nextLeaf()
            const next = () => findByName(t.gallery.contentItem, "ayahTray")
            tryVerify(() => next() && next().selection.active && next().selection.ayah === studyAyah.ayah + 1, 10000)
            const tools = () => findByName(t.gallery.contentItem, "trayActionsTools")
            tryVerify(() => rowTitled(tools(), "وقفات") !== null && rowTitled(tools(), "وقفات").dimmed, 20000)
            compare(rowTitled(tools(), "وقفات").subtitle, "لا يوجد لهذه الآية")
        }

        // The study data's screen on the same ayah lists the six values.
        function test_theConsoleListsTheSix() {
            if (!sampleAssets)
                skip("sample assets not built")
            verify(studyAyah.surah > 0)
            studyHooks.consoleAyah(studyAyah.surah, studyAyah.ayah)
            const window = createTemporaryObject(consoleComponent, root)
            let screen = null
            for (let i = 0; i < window.data.length; ++i) {
                if (window.data[i] instanceof StudyConsoleGallery)
                    screen = window.data[i]
            }
            verify(screen !== null)
            compare(screen.ayah, studyAyah.surah + ":" + studyAyah.ayah)
            tryVerify(() => screen.done, 30000)
            for (const name of ["irab", "sarf", "meanings", "balagha", "topics", "waqafat"]) {
                let line = ""
                for (let i = 0; i < screen.lines.length; ++i) {
                    if (screen.lines[i].startsWith(name + ": "))
                        line = screen.lines[i]
                }
                verify(line.length > 0, name)
                verify(line !== name + ": none" && line !== name + ": []" && line.indexOf("failed") < 0, line)
                verify(line.indexOf("عيّنة") > 0, line)
            }
            wait(50)
            grabImage(window.contentItem).save(testOutputDir + "/study_console_sections.png")
        }
    }
}
