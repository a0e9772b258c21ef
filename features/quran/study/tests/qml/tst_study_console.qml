import QtQuick
import QtTest
import Qirfa.Quran.Study

// The study data's test screen for SQ_GALLERY_AYAH=2:196 over the sample assets: the
// translation's line joins the two Hafs texts, and both study databases open; saved in
// light for a look.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: windowComponent
        StudyConsoleGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudyConsole"
        when: windowShown

        function findConsole(window) {
            for (let i = 0; i < window.data.length; ++i) {
                if (window.data[i] instanceof StudyConsoleGallery)
                    return window.data[i]
            }
            return null
        }

        function lineOf(screen, head) {
            for (let i = 0; i < screen.lines.length; ++i) {
                if (screen.lines[i].startsWith(head))
                    return screen.lines[i]
            }
            return ""
        }

        function test_sectionsAndDatabases() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.consoleAyah(2, 196)
            const window = createTemporaryObject(windowComponent, root)
            const screen = findConsole(window)
            verify(screen !== null)
            compare(screen.ayah, "2:196")
            tryVerify(() => screen.done, 30000)
            verify(lineOf(screen, "الآية 2:196").indexOf("2:197,198") > 0)
            const translation = lineOf(screen, "translation: ")
            verify(translation.indexOf("\n\n") > 0, translation)
            verify(lineOf(screen, "vererivoru_data.db: open").length > 0, lineOf(screen, "vererivoru_data.db"))
            verify(lineOf(screen, "irab_full.db: open").length > 0, lineOf(screen, "irab_full.db"))
            verify(lineOf(screen, "vererivoru_data.db").indexOf("marker vererivoru_db_v9 present") > 0)
            wait(50)
            const shot = grabImage(window.contentItem)
            shot.save(testOutputDir + "/study_console.png")
        }
    }
}
