import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands
import Qirfa.Kit

// The auto-scroll on the continuous scroll as the user drives it: a double click on the
// column starts and stops it with the glyph and the edge pulse, a drag pauses it, the bottom
// bar's row runs it; the glyph's and the pulse's looks; the hoisted chrome's index tabs.
Item {
    id: root
    width: 900
    height: 1100
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component {
        id: readerComponent
        MushafReaderScreen { anchors.fill: parent }
    }
    Component {
        id: glyphComponent
        AutoScrollTapGlyph {}
    }
    Component {
        id: pulseComponent
        AutoScrollEdgePulse { screenHeight: 1000; colour: "#2080ff" }
    }

    SignalSpy {
        id: flashes
        signalName: "glyphChanged"
    }

    TestCase {
        name: "ReaderAutoScroll"
        when: windowShown

        property var reader: null

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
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
            for (let i = 0; i < item.children.length; ++i) {
                const found = findShown(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function findFahras(item) {
            if (!item)
                return null
            if (item.screenState !== undefined && item.initialFahrasTab !== undefined)
                return item
            const children = item.children || []
            for (let i = 0; i < children.length; ++i) {
                const found = findFahras(children[i])
                if (found)
                    return found
            }
            return null
        }

        function openContinuous() {
            reader = createTemporaryObject(readerComponent, root)
            tryVerify(() => reader.pager !== null && reader.state.controller !== null)
            reader.state.controller.navigateToPage(10)
            SettingsController.setReaderSinglePage(true)
            tryVerify(() => reader.state.continuousMode && reader.pager !== null && reader.pager.slot > 0)
            tryVerify(() => Math.abs(reader.pager.offset - 9 * reader.pager.slot) < 1)
        }

        function cleanup() {
            if (reader)
                reader.state.pauseAutoScroll()
            reader = null
            SettingsController.setReaderSinglePage(false)
            SettingsController.setThemeMode("light")
        }

        function test_theGlyphsDisc_data() {
            return [
                { tag: "dark running", dark: true, running: true, alpha: 0.52, glyph: 0xF04B },
                { tag: "light stopped", dark: false, running: false, alpha: 0.44, glyph: 0xF04C },
            ]
        }
        function test_theGlyphsDisc(data) {
            const glyph = createTemporaryObject(glyphComponent, root, { dark: data.dark, running: data.running })
            compare(glyph.width, 76)
            compare(glyph.height, 76)
            verify(!glyph.visible)
            const disc = findNamed(glyph, "glyphDisc")
            fuzzyCompare(disc.color.a, data.alpha, 0.01)
            compare(disc.color.r, 0)
            const icon = findNamed(glyph, "glyphIcon")
            compare(icon.glyph, data.glyph)
            compare(icon.size, 28)
            glyph.shown = true
            tryCompare(glyph, "opacity", 1, 500)
            glyph.shown = false
            tryCompare(glyph, "visible", false, 800)
        }

        function test_thePulsesSizeAndStrength_data() {
            return [
                { tag: "flash", running: true, flash: true, width: 6, height: 420, alpha: 0.95 },
                { tag: "running", running: true, flash: false, width: 2, height: 260, alpha: 0.45 },
                { tag: "flash while stopped", running: false, flash: true, width: 6, height: 420, alpha: 0.95 },
            ]
        }
        function test_thePulsesSizeAndStrength(data) {
            const pulse = createTemporaryObject(pulseComponent, root, { running: data.running, flash: data.flash })
            verify(pulse.visible)
            tryCompare(pulse, "width", data.width, 800)
            tryCompare(pulse, "height", data.height, 800)
            tryVerify(() => Math.abs(pulse.middle.a - data.alpha) < 0.01, 800)
            verify(!pulse.enabled)
            pulse.running = false
            pulse.flash = false
            verify(!pulse.visible)
        }

        // A double click on the column starts the auto-scroll: the glyph flashes the play sign,
        // the pulse shows and the column moves; a second double click stops it.
        function test_aDoubleClickOnTheColumnStartsAndStops() {
            openContinuous()
            const auto = reader.state.autoScroll
            const glyph = findNamed(reader, "autoScrollTapGlyph")
            const pulse = findNamed(reader, "autoScrollEdgePulse")
            verify(glyph && pulse)
            verify(!pulse.visible)
            const start = reader.pager.offset
            flashes.target = auto
            flashes.clear()
            mouseDoubleClickSequence(reader.pager, 450, 500)
            tryCompare(auto, "running", true)
            // The flash came (and, 420 ms later, goes) with the play sign.
            verify(flashes.count >= 1)
            verify(auto.glyphShowsRunning)
            compare(glyph.running, true)
            verify(pulse.visible)
            tryVerify(() => reader.pager.offset > start + 2, 3000)
            // The glyph goes after 420 ms; the thin pulse stays while it runs.
            tryCompare(auto, "glyphVisible", false, 1500)
            tryCompare(pulse, "width", 2, 1000)
            mouseDoubleClickSequence(reader.pager, 450, 500)
            tryCompare(auto, "running", false)
            verify(!auto.glyphShowsRunning)
            const stopped = reader.pager.offset
            wait(200)
            compare(reader.pager.offset, stopped)
        }

        // The user's drag pauses the auto-scroll; the column still scrolls under it.
        function test_aDragOnTheColumnPauses() {
            openContinuous()
            reader.state.toggleAutoScroll()
            tryCompare(reader.state.autoScroll, "running", true)
            const before = reader.pager.offset
            mouseDrag(reader.pager, 450, 700, 0, -300, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(reader.state.autoScroll, "running", false)
            verify(reader.pager.offset > before + 50, "offset " + before + " -> " + reader.pager.offset)
        }

        // From the single pager the toggle switches to the continuous scroll and starts there.
        function test_theToggleFromThePagerSwitchesAndStarts() {
            reader = createTemporaryObject(readerComponent, root)
            tryVerify(() => reader.pager !== null && reader.state.controller !== null)
            verify(!reader.state.continuousMode)
            reader.state.toggleAutoScroll()
            verify(!reader.state.autoScroll.running)
            tryVerify(() => reader.state.continuousMode)
            tryCompare(reader.state.autoScroll, "running", true)
            compare(SettingsController.readerSinglePage, true)
        }

        // The bottom bar carries the row on a content page; its toggle and stepper drive it.
        function test_theBottomBarsRow() {
            openContinuous()
            reader.state.showControls()
            let row = null
            tryVerify(() => (row = findShown(reader, "readerAutoScrollRow")) !== null)
            const level = reader.state.autoScroll.level
            mouseClick(findNamed(row, "playToggle"))
            tryCompare(reader.state.autoScroll, "running", true)
            compare(row.running, true)
            mouseClick(findNamed(row, "slower"))
            compare(reader.state.autoScroll.level, Math.max(0, level - 1))
            mouseClick(findNamed(row, "playToggle"))
            tryCompare(reader.state.autoScroll, "running", false)
        }

        // The hoisted chrome stands over the column with the page chrome; its hizb label opens
        // the index at the hizbs.
        function test_theHoistedChromeOpensTheHizbs() {
            openContinuous()
            reader.state.hideControls()
            tryVerify(() => reader.state.pageChromeVisible)
            const chrome = findNamed(reader, "hoistedChrome")
            verify(chrome)
            tryVerify(() => chrome.visible && chrome.opacity === 1)
            compare(chrome.page, 10)
            chrome.hizbTapAction()
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null)
            tryCompare(route, "progress", 1)
            let screen = null
            tryVerify(() => (screen = findFahras(route.sheet)) !== null)
            compare(screen.initialFahrasTab, 3)
            route.dismiss()
            tryVerify(() => KitWindow.topRoute() === null)
        }

        // The glyph and the pulse over the continuous scroll, light and dark.
        function test_screens_data() {
            return [{ tag: "light", theme: "light" }, { tag: "dark", theme: "dark" }]
        }
        function test_screens(data) {
            SettingsController.setThemeMode(data.theme)
            openContinuous()
            reader.state.hideControls()
            reader.state.handleAutoScrollDoubleTap()
            tryCompare(reader.state.autoScroll, "running", true)
            // The flash held for the picture (its 420 ms may pass before a loaded machine
            // draws it).
            const glyph = findNamed(reader, "autoScrollTapGlyph")
            const pulse = findNamed(reader, "autoScrollEdgePulse")
            glyph.running = true
            glyph.shown = true
            pulse.flash = true
            tryCompare(glyph, "opacity", 1, 2000)
            tryCompare(pulse, "width", 6, 2000)
            wait(100)
            grabImage(root).save(testOutputDir + "/reader_auto_scroll_" + data.tag + ".png")
        }
    }
}
