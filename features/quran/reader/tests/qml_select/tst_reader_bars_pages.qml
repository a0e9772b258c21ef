import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The bars over the sample pages: shown, and hidden with each page's own chrome in their
// place, on a single page and on a spread, light and dark; the return card at each side.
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
        name: "ReaderBarsPages"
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

        function cleanup() {
            SettingsController.setThemeMode("light")
            SettingsController.setReaderReturnCard(false)
        }

        // The gallery opens with an ayah selected (SQ_GALLERY_SELECT); on a single page its
        // tray is open and Escape closes it, on a spread the trays are closed directly.
        function openReader(component) {
            const gallery = createTemporaryObject(component, root)
            const reader = () => findByName(gallery.contentItem, "readerScreen")
            // A busy machine takes a while over the first gallery.
            tryVerify(() => reader() !== null && reader().state.controller !== null, 60000)
            const state = reader().state
            tryVerify(() => state.controller.currentPage !== 1, 60000)
            if (!state.spreadMode) {
                tryVerify(() => state.selection.pageTrayOpen, 60000)
                verify(DesktopReaderCommands.dismiss())
                tryVerify(() => !state.selection.pageTrayOpen)
            } else {
                wait(1500)
                state.selection.closeTrays()
            }
            return { gallery: gallery, reader: reader() }
        }

        function shoot(opened, name, ms) {
            wait(ms || 1500) // the fades and the page's drawing
            grabImage(opened.gallery.contentItem).save(testOutputDir + "/" + name + ".png")
        }

        function test_barsShownAndHidden_data() {
            return [
                { tag: "single", component: singleGallery },
                { tag: "spread", component: spreadGallery },
            ]
        }
        function test_barsShownAndHidden(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader(data.component)
            const state = opened.reader.state
            compare(state.spreadMode, data.tag === "spread")
            for (const theme of ["light", "dark"]) {
                SettingsController.setThemeMode(theme)
                wait(theme === "dark" ? 3000 : 0)
                state.showControls()
                tryCompare(opened.reader, "chromeFade", 1)
                verify(!state.pageChromeVisible)
                shoot(opened, "reader_pages_bars_shown_" + data.tag + "_" + theme)
                state.hideControls()
                tryCompare(opened.reader, "chromeFade", 0)
                verify(state.pageChromeVisible)
                shoot(opened, "reader_pages_bars_hidden_" + data.tag + "_" + theme)
            }
        }

        // With the bars hidden the ticker stays active (its cues play in their bubble over
        // the bar's place): it follows the reader's route and view, not the bars.
        function test_theTickerStaysActiveWithTheBarsHidden() {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader(singleGallery)
            const state = opened.reader.state
            const bar = findByName(opened.gallery.contentItem, "readerBottomBar")
            verify(bar !== null)
            tryVerify(() => bar.ticker.model.active, 10000)
            state.hideControls()
            tryCompare(opened.reader, "chromeFade", 0)
            verify(!state.controlsVisible)
            verify(bar.routeCurrent, "the bar's ticker lane stays current")
            verify(bar.ticker.model.active, "the ticker plays its cues")
            opened.reader.routeCurrent = false
            verify(!bar.ticker.model.active, "another route over the reader holds the ticker")
            opened.reader.routeCurrent = true
            verify(bar.ticker.model.active)
        }

        // Going forward from the page read shows the card at the right, going back at the left.
        function test_returnCardOnEachSide() {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader(singleGallery)
            const state = opened.reader.state
            SettingsController.setReaderReturnCard(true)
            state.showControls()
            tryCompare(opened.reader, "chromeFade", 1)
            const from = state.controller.currentPage
            state.controller.settleReading()
            state.controller.navigateToPage(from + 6)
            tryVerify(() => state.returnCardShown && state.returnCardPage === from)
            verify(!state.returnCardAtLeft)
            tryVerify(() => findByName(opened.reader, "returnCard").opacity === 1, 5000)
            shoot(opened, "reader_pages_return_card_right", 2500)
            state.controller.settleReading()
            state.controller.navigateToPage(from - 6)
            tryVerify(() => state.returnCardShown && state.returnCardAtLeft)
            compare(state.returnCardPage, from + 6)
            tryVerify(() => findByName(opened.reader, "returnCard").opacity === 1, 5000)
            verify(findByName(opened.reader, "returnCard").x === 12)
            shoot(opened, "reader_pages_return_card_left", 2500)
        }
    }
}
