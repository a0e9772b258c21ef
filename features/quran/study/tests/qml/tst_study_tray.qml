import QtQuick
import QtTest
import Qirfa.Quran.Reader

// The reader's test screen over the sample pages with SQ_GALLERY_SELECT=2:196 and the study
// services registered: the tray opens in its full mode, and its first card's tool rows hold
// «الترجمة» undimmed, the sample translation of the ayah loaded through the study port.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudyTray"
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

        function test_translationRowIsLive() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.select(2, 196)
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            const sel = tray.selection
            tryVerify(() => sel.active && sel.trayOpen, 20000)
            tryCompare(tray, "presence", 1, 5000)
            compare(sel.surah, 2)
            compare(sel.ayah, 196)
            tryVerify(() => findByName(gallery.contentItem, "trayActionsTools") !== null, 20000)
            const tools = findByName(gallery.contentItem, "trayActionsTools")
            tryVerify(() => rowTitled(tools, "الترجمة") !== null && !rowTitled(tools, "الترجمة").dimmed, 20000)
            const row = rowTitled(tools, "الترجمة")
            verify(row.subtitle.length > 0)
            // The rows with something for the ayah come first: the translation among them.
            const rows = tools.source
            let firstDimmed = rows.length
            for (let i = 0; i < rows.length; ++i) {
                if (rows[i].dimmed && firstDimmed === rows.length)
                    firstDimmed = i
            }
            verify(rows.indexOf(row) < firstDimmed)
            wait(400) // the fades
            grabImage(gallery.contentItem).save(testOutputDir + "/study_tray_translation.png")
        }
    }
}
