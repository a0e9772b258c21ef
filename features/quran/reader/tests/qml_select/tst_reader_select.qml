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

        function findAll(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            const kids = item.children
            for (let i = 0; i < kids.length; ++i)
                findAll(kids[i], name, out)
            return out
        }

        // Through the pointer: a right click selects with the tray open at once, a held press
        // selects and opens the tray on release, a click off the ayah's words closes it.
        function test_rightClickAndHoldThroughThePointer() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const sel = findByName(gallery.contentItem, "ayahTray").selection
            tryVerify(() => sel.selectedWords.length === 3, 20000)
            const surface = findAll(gallery.contentItem, "gestureSurface", []).filter(s => s.leaf.selection === sel)[0]
            verify(surface !== undefined)
            const a = sel.anchorRect
            const x = a.x + a.width / 2
            const y = a.y + a.height / 2
            sel.dismiss()
            tryVerify(() => !sel.active)
            mouseClick(surface, x, y, Qt.RightButton)
            tryVerify(() => sel.active && sel.trayOpen, 10000)
            compare(sel.surah, 2)
            compare(sel.ayah, 255)
            sel.dismiss()
            mousePress(surface, x, y)
            surface.longPressDue()
            tryVerify(() => sel.active, 10000)
            verify(!sel.trayOpen)
            verify(sel.holding)
            mouseRelease(surface, x, y)
            tryVerify(() => sel.trayOpen)
            compare(sel.ayah, 255)
            // Off the words, on the tray's ground: a docked tray moves the page (and the
            // surface with it) up, so a point of the surface's may lie above the window.
            mouseClick(findByName(gallery.contentItem, "ayahTray"), 3, 3)
            tryVerify(() => !sel.active)
        }

        // The leaf's tray in portrait windows (a landscape one shows the spread, whose tray is
        // the screen's): a column or dock; saved for a look.
        function test_trayFormsAtWindowSizes_data() {
            return [{ tag: "700x900", w: 700, h: 900, forms: ["column"] },
                    { tag: "480x860", w: 480, h: 860, forms: ["column"] }]
        }
        function test_trayFormsAtWindowSizes(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root, { width: data.w, height: data.h })
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryCompare(tray, "presence", 1, 5000)
            verify(data.forms.indexOf(tray.overlay.form) >= 0, tray.overlay.form)
            wait(400)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_select_" + data.tag + ".png")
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
