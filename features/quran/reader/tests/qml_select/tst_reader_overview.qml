import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The overview over the sample pages: the cards at t = 1 on a single page and a spread, light
// and dark, and half way; and its walk: the zoom-out command opens it, the arrow keys flip the
// cards, a tap on the middle card, the zoom-in command or Escape returns to reading.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: singleGallery
        ReaderGalleryWindow { width: 900; height: 1100 }
    }
    Component {
        id: spreadGallery
        ReaderGalleryWindow { width: 1600; height: 1000 }
    }

    TestCase {
        name: "ReaderOverview"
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

        function cleanup() {
            SettingsController.setThemeMode("light")
        }

        // The gallery opens with an ayah selected (SQ_GALLERY_SELECT), its tray on the page or
        // over the spread; opening the overview closes it.
        function trayShown(state) {
            return state.selection.pageTrayOpen || state.trayHosts.spreadShown
        }
        function openReader(component) {
            const gallery = createTemporaryObject(component, root)
            const reader = () => findByName(gallery.contentItem, "readerScreen")
            tryVerify(() => reader() !== null && reader().state.controller !== null, 60000)
            const state = reader().state
            // A busy machine takes a while over the first gallery.
            tryVerify(() => trayShown(state), 60000)
            return { gallery: gallery, reader: reader(), state: state }
        }

        function shoot(opened, name, ms) {
            wait(ms || 1500) // the page's drawing
            grabImage(opened.gallery.contentItem).save(testOutputDir + "/" + name + ".png")
        }

        // The page chrome's prayer pill and the bottom bar's top border follow the overview:
        // the pill at 1 − t, the border's top side at 1 − t (whole at rest).
        function chromeFollows(opened, t) {
            const chromes = findAll(opened.gallery.contentItem, "pageChrome", [])
                .concat(findAll(opened.gallery.contentItem, "hoistedChrome", []))
            verify(chromes.length > 0)
            for (const chrome of chromes)
                compare(chrome.overviewProgress, t)
            const bar = findByName(opened.gallery.contentItem, "readerBottomBar")
            const border = findByName(bar, "topBorder")
            verify(border !== null && border.visible, "the bar's top border")
            compare(border.opacity, t > 0 ? 1 - t : 1)
        }

        function test_cards_data() {
            return [
                { tag: "single", component: singleGallery },
                { tag: "spread", component: spreadGallery },
            ]
        }
        function test_cards(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader(data.component)
            const state = opened.state
            compare(state.spreadMode, data.tag === "spread")
            verify(state.overviewAvailable)
            for (const theme of ["light", "dark"]) {
                SettingsController.setThemeMode(theme)
                wait(theme === "dark" ? 3000 : 0)
                state.setOverview(true)
                verify(!trayShown(state))
                tryCompare(state.overview, "t", 1, 3000)
                // The spread's crease fades out with the overview; the ground's strips under
                // the system bars sit at the screen's safe paddings.
                const creases = findAll(opened.gallery.contentItem, "spreadCrease", [])
                verify(creases.length > 0)
                for (const crease of creases)
                    compare(crease.overview, 1)
                const top = findByName(opened.gallery.contentItem, "overviewTopStrip")
                const bottom = findByName(opened.gallery.contentItem, "overviewBottomStrip")
                verify(top !== null && bottom !== null)
                compare(top.height, opened.reader.safeTop)
                compare(bottom.height, opened.reader.safeBottom)
                chromeFollows(opened, 1)
                shoot(opened, "reader_overview_" + data.tag + "_" + theme)
                state.setOverview(false)
                tryCompare(state.overview, "t", 0, 3000)
                chromeFollows(opened, 0)
            }
            if (data.tag === "single") {
                SettingsController.setThemeMode("light")
                state.overview.holdAt(0.5)
                compare(state.overview.t, 0.5)
                chromeFollows(opened, 0.5)
                shoot(opened, "reader_overview_single_half")
                state.overview.holdAt(0)
                verify(!state.overviewOpen)
            }
        }

        function test_walk() {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader(singleGallery)
            const state = opened.state
            const reader = opened.reader
            const page = state.controller.currentPage
            // The page's full-page frame comes first, then the overview.
            verify(DesktopReaderCommands.zoomOut())
            verify(state.fullPage.target)
            verify(!state.overviewOpen)
            verify(DesktopReaderCommands.zoomOut())
            verify(state.overviewOpen)
            tryCompare(state.overview, "t", 1, 3000)
            // The arrow keys (the reader keys' commands) flip the cards.
            DesktopReaderCommands.nextLeaf()
            tryCompare(state.controller, "currentPage", page + 1, 3000)
            DesktopReaderCommands.previousLeaf()
            tryCompare(state.controller, "currentPage", page, 3000)
            verify(state.overviewOpen)
            // A tap beside the middle card turns toward it; on the card it returns.
            mouseClick(reader, 20, reader.height / 2)
            tryCompare(state.controller, "currentPage", page + 1, 3000)
            mouseClick(reader, reader.width / 2, reader.height / 2)
            verify(!state.overviewOpen)
            tryCompare(state.overview, "t", 0, 3000)
            verify(DesktopReaderCommands.zoomOut())
            verify(DesktopReaderCommands.zoomIn())
            verify(!state.overviewOpen)
            verify(DesktopReaderCommands.zoomOut())
            verify(DesktopReaderCommands.dismiss())
            verify(!state.overviewOpen)
        }
    }
}
