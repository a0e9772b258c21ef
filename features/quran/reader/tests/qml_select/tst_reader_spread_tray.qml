import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The reader's test screen in a wide window (the spread) over the sample pages with
// SQ_GALLERY_SELECT=2:255@3-5: the selected ayah's tray is the screen's, drawn over the whole
// spread with its scrim; a click on its ground closes it, a right click on the other page
// opens it there; the page commands walk it from ayah to ayah across the page break.
Item {
    id: root
    width: 1280
    height: 860

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 1280; height: 860 }
    }

    TestCase {
        name: "ReaderSpreadTray"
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
        function visibleTray(gallery) {
            const trays = findAll(gallery.contentItem, "spreadAyahTray", []).filter(t => t.visible)
            return trays.length > 0 ? trays[0] : null
        }

        function test_spreadTrayOpensClosesAndWalks() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const reader = findByName(gallery.contentItem, "readerScreen")
            tryVerify(() => reader.state.spreadMode, 20000)
            tryVerify(() => visibleTray(gallery) !== null, 20000)
            let tray = visibleTray(gallery)
            const hosts = reader.state.trayHosts
            compare(hosts.spread.surah, 2)
            compare(hosts.spread.ayah, 255)
            compare(hosts.spread.page, 42)
            compare(hosts.spread.key, "spread-tray-2-255")
            // The tray covers the whole spread, not the pressed page alone.
            const spread = tray.parent.parent
            compare(tray.width, spread.width)
            verify(tray.width > gallery.width * 0.9, "" + tray.width)
            verify(findAll(gallery.contentItem, "spreadTrayScrim", []).some(s => s.visible && Math.abs(s.opacity - 0.3) < 1e-6))
            // Page 42 is the left page of its spread: its anchor lies in the left half.
            verify(hosts.spread.anchor.x + hosts.spread.anchor.width / 2 < spread.width / 2)
            tryCompare(tray, "presence", 1, 5000)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_tray.png")

            // Next: 2:256, on the same page, in a new tray (its key).
            DesktopReaderCommands.nextLeaf()
            tryVerify(() => hosts.spreadShown && hosts.spread.ayah === 256, 10000)
            compare(hosts.spread.page, 42)
            // Previous twice: 2:254, still page 42.
            DesktopReaderCommands.previousLeaf()
            tryVerify(() => hosts.spreadShown && hosts.spread.ayah === 255, 10000)
            DesktopReaderCommands.previousLeaf()
            tryVerify(() => hosts.spreadShown && hosts.spread.ayah === 254, 10000)

            // A click on the tray's ground closes it with its selection.
            tray = visibleTray(gallery)
            tryCompare(tray, "presence", 1, 5000)
            const sel = tray.selection
            mouseClick(tray, 4, tray.height / 2)
            tryVerify(() => !hosts.spreadShown, 5000)
            tryVerify(() => !sel.active, 5000)

            // A right click on the right page (41) opens the tray there, over the spread.
            const surfaces = findAll(gallery.contentItem, "gestureSurface", []).filter(s => s.leaf.page === 41)
            verify(surfaces.length > 0)
            const surface = surfaces[0]
            mouseClick(surface, surface.width / 2, surface.height / 2, Qt.RightButton)
            tryVerify(() => hosts.spreadShown && hosts.spread.page === 41, 10000)
            verify(hosts.spread.anchor.x >= spread.width / 2 - 1, "" + hosts.spread.anchor.x)
            tryVerify(() => visibleTray(gallery) !== null, 5000)
            compare(visibleTray(gallery).width, spread.width)
            // Escape closes every tray.
            DesktopReaderCommands.dismiss()
            tryVerify(() => !hosts.spreadShown, 5000)
        }
    }
}
