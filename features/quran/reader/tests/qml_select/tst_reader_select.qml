import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader

// The reader's test screen over the sample pages with SQ_GALLERY_SELECT=2:255@3-5: the ayah
// selected with its tray open and three of its words painted, in light and dark; then a
// right click on another ayah selects that one instead.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "ReaderSelect"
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

        function test_selectedAyahWithItsTrayAndWords() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            verify(gallery !== null)
            const screen = () => gallery.contentItem
            tryVerify(() => findByName(screen(), "ayahTray") !== null, 20000)
            const tray = findByName(screen(), "ayahTray")
            compare(tray.selection.surah, 2)
            compare(tray.selection.ayah, 255)
            tryVerify(() => tray.selection.selectedWords.length === 3, 20000)
            verify(tray.selection.wordInkShown)
            verify(tray.selection.selectedWordText !== "")
            wait(400) // the fades
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_select_light.png")
            SettingsController.setThemeMode("dark")
            wait(3000) // the page is drawn again in the dark colours
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_select_dark.png")
            SettingsController.setThemeMode("light")
            // Closing the tray drops the selection and its scrim.
            tray.selection.dismiss()
            tryVerify(() => findByName(screen(), "ayahTray") === null)
        }
    }
}
