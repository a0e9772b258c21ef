import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands

// The reader over the sample pages as a user drives it: Escape through the reader keys closes
// the tray's open menu before the tray; a reader opened under a search cursor starts with its
// bars hidden and brings them back, taking clicks, on the first tap; the guide follows the
// tray's card; a double click in the short landscape window starts the auto-scroll; a narrow
// window's tray docks where its leaf planned, fitted to its eight tools; the study content is
// asked by the ayah's Hafs numbers.
Item {
    id: root
    width: 1000
    height: 1100

    // The reader inside the desktop's reader keys and beside the sidebar, as the shell hosts it.
    Component {
        id: keyedReader
        MushafTheme {
            width: 800
            height: 700
            readonly property alias reader: reader
            ReaderKeyboardShortcuts {
                anchors.fill: parent
                focus: true
                MushafReaderScreen {
                    id: reader
                    objectName: "readerScreen"
                    anchors.fill: parent
                    // The shell's sidebar narrows the lane: one page, not the spread.
                    contentLaneWidth: 560
                }
            }
        }
    }
    Component {
        id: portraitGallery
        ReaderGalleryWindow { width: 900; height: 1100 }
    }
    Component {
        id: landscapeGallery
        ReaderGalleryWindow { width: 1000; height: 560 }
    }

    Component {
        id: spreadGallery
        ReaderGalleryWindow { width: 1600; height: 1000 }
    }
    Component {
        id: compactGallery
        ReaderGalleryWindow { width: 480; height: 860 }
    }

    TestCase {
        name: "ReaderKeysAndGestures"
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
        // The tray on screen: the leaf's, or one the spread or the window draws.
        function visibleTray(item) {
            for (const name of ["ayahTray", "spreadAyahTray", "screenAyahTray"]) {
                const trays = findAll(item, name, []).filter(t => t.visible)
                if (trays.length > 0)
                    return trays[0]
            }
            return null
        }
        function surfaceOf(item, selection) {
            return findAll(item, "gestureSurface", []).filter(s => s.leaf.selection === selection)[0]
        }

        function cleanup() {
            readerProbe.setEnvironment("SQ_GALLERY_SEARCH", "")
            readerProbe.setEnvironment("SQ_GALLERY_SELECT", "2:255@3-5")
            SettingsController.setReaderSinglePage(false)
        }

        // At 800 × 700 the rail sits inside the first card. A right click opens the tray, the
        // more door its menu; Escape through the reader keys closes the menu and leaves the
        // tray; Escape again closes the tray.
        function test_escapeClosesTheTrayMenuBeforeTheTray() {
            if (!sampleAssets)
                skip("sample assets not built")
            ReaderGallery.ensureServices()
            const host = createTemporaryObject(keyedReader, root)
            const reader = host.reader
            tryVerify(() => reader.state.controller !== null && reader.state.started, 20000)
            // Once the pager is laid out, as the gallery does.
            wait(300)
            ReaderGallery.applyTestSelection(reader.state)
            tryVerify(() => visibleTray(host) !== null, 30000)
            let tray = visibleTray(host)
            const sel = tray.selection
            const a = sel.anchorRect
            const x = a.x + a.width / 2
            const y = a.y + a.height / 2
            const surface = surfaceOf(host, sel)
            verify(surface !== undefined)
            sel.dismiss()
            tryVerify(() => visibleTray(host) === null, 5000)
            mouseClick(surface, x, y, Qt.RightButton)
            tryVerify(() => visibleTray(host) !== null, 10000)
            tray = visibleTray(host)
            tryCompare(tray, "presence", 1, 5000)
            verify(tray.overlay.railInsideFirstCard, "the rail inside the first card at 800 × 700")
            const more = findByName(tray, "tray-inline-more")
            verify(more !== null, "the more door")
            const menu = findByName(tray, "trayMenuLayer")
            // The reader's Escape command closes the menu and leaves the tray.
            mouseClick(more)
            tryVerify(() => menu.open, 3000)
            verify(DesktopReaderCommands.dismiss())
            verify(!menu.open)
            verify(visibleTray(host) === tray, "the tray stays")
            // Through the keys: the menu, then the tray.
            mouseClick(more)
            tryVerify(() => menu.open, 3000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.open, 3000)
            wait(50)
            verify(visibleTray(host) === tray, "the tray stays")
            verify(reader.state.selection.pageTrayOpen)
            keyClick(Qt.Key_Escape)
            tryVerify(() => visibleTray(host) === null, 5000)
            verify(!reader.state.selection.pageTrayOpen)
        }

        // Opened under a search cursor (as the search hands back to the reader): the bars
        // hidden, the page chrome and the stepper shown; the first click brings the bars back,
        // and they take clicks.
        function test_aReaderOpenedUnderASearchCursorStartsWithoutBars() {
            if (!sampleAssets)
                skip("sample assets not built")
            readerProbe.setEnvironment("SQ_GALLERY_SEARCH", "120")
            const gallery = createTemporaryObject(portraitGallery, root)
            tryVerify(() => gallery.reader !== null && gallery.reader.state.started, 20000)
            const reader = gallery.reader
            const state = reader.state
            verify(state.controller.searchCursor !== undefined)
            compare(state.controlsVisible, false)
            tryCompare(reader, "chromeFade", 0, 1000)
            verify(state.pageChromeVisible)
            tryVerify(() => state.searchStepperShown, 5000)
            const topBar = findByName(gallery.contentItem, "readerTopBar")
            verify(!topBar.parent.visible, "no bar drawn")
            // The tray of the test selection would take the click: close it first.
            tryVerify(() => state.selection.pageTrayOpen, 20000)
            state.selection.closeTrays()
            tryVerify(() => !state.selection.pageTrayOpen && visibleTray(gallery.contentItem) === null, 5000)
            wait(400)
            mouseClick(gallery.contentItem, gallery.width / 2, gallery.height / 2)
            tryVerify(() => state.controlsVisible, 5000)
            tryCompare(reader, "chromeFade", 1, 2000)
            verify(state.barsTakePointers)
            verify(topBar.parent.enabled)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_search_start_bars.png")
        }

        // The guide's "tray.card" state is the card the tray shows.
        function test_theGuideReadsTheTraysCard() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(portraitGallery, root)
            tryVerify(() => visibleTray(gallery.contentItem) !== null, 30000)
            const tray = visibleTray(gallery.contentItem)
            tryCompare(tray, "presence", 1, 5000)
            compare(readerProbe.guideState("tray.card"), 0)
            const carousel = findByName(tray, "trayCarousel")
            verify(carousel !== null)
            // Two swipes toward the later cards (right to left: from the left edge rightwards).
            for (let i = 0; i < 2; ++i) {
                const at = tray.overlay.cardIndex
                mouseDrag(carousel, carousel.width * 0.2, carousel.height / 2, carousel.width * 0.6, 0, Qt.LeftButton, Qt.NoModifier, 20)
                tryVerify(() => tray.overlay.cardIndex === at + 1, 3000, "swipe " + (i + 1))
            }
            compare(readerProbe.guideState("tray.card"), 2)
        }

        // A narrow window's compact tray under a middle ayah of page 50 docks where the leaf
        // planned its room: the page moves up under it, the room's strip covers the top, and
        // the tray's room is the leaf's.
        function test_aMiddleAyahDocksInTheLeafsRoom() {
            if (!sampleAssets)
                skip("sample assets not built")
            readerProbe.setEnvironment("SQ_GALLERY_SELECT", "2:285")
            const gallery = createTemporaryObject(compactGallery, root)
            tryVerify(() => visibleTray(gallery.contentItem) !== null, 30000)
            const tray = visibleTray(gallery.contentItem)
            tryCompare(tray, "presence", 1, 5000)
            const surface = surfaceOf(gallery.contentItem, tray.selection)
            const leaf = surface.leaf
            compare(leaf.page, 50)
            compare(leaf.selection.ayah, 285)
            verify(tray.overlay.compact)
            const room = leaf.room
            tryVerify(() => room.docked, 5000)
            verify(tray.overlay.docked, "the tray docks as the leaf planned")
            compare(JSON.stringify(tray.overlay.hostRoom), JSON.stringify(room.hostRoom))
            tryVerify(() => !room.animating && room.shift > 24, 5000)
            const strip = findByName(surface.parent, "roomTopStrip")
            verify(strip.visible)
            compare(strip.opacity, 1)
            compare(strip.height, 14)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_compact_dock_strip.png")
        }

        // Docked at detent 0 the compact tray grows until its eight tools show whole (the
        // first card measures its list for the fit); after a tool's card it is fitted again.
        function test_theDockedTrayFitsTheEightTools() {
            if (!sampleAssets)
                skip("sample assets not built")
            readerProbe.setEnvironment("SQ_GALLERY_SELECT", "2:285")
            const gallery = createTemporaryObject(compactGallery, root)
            tryVerify(() => visibleTray(gallery.contentItem) !== null, 30000)
            const tray = visibleTray(gallery.contentItem)
            const overlay = tray.overlay
            tryCompare(tray, "presence", 1, 5000)
            tryVerify(() => overlay.docked, 5000)
            compare(overlay.detent, 0)
            const whole = () => {
                const list = findAll(tray, "trayFirstCardList", []).filter(l => l.visible)[0]
                return list !== undefined && list.height > 0 && list.contentHeight <= list.height + 1
            }
            tryVerify(whole, 5000, "the eight tools whole")
            const box = findByName(tray, "trayCardBox")
            const carousel = findAll(tray, "trayCarousel", []).filter(c => c.visible)[0]
            const settled = () => Math.abs(box.height - overlay.detailBoxHeight) < 0.5
            const atRest = card => overlay.cardIndex === card && !carousel.scrolling
                && Math.abs(carousel.pageValue - card) < 0.001 && settled()
            tryVerify(() => atRest(0), 5000)
            const fitted = box.height
            const held = overlay.heldHeight
            // The lowest height the tray asks for on the first card from here on: a tool card
            // and back, three times, never below the eight tools' fit.
            let lowest = held
            const note = () => {
                if (overlay.cardIndex === 0 && typeof overlay.heldHeight === "number")
                    lowest = Math.min(lowest, overlay.heldHeight)
            }
            overlay.roomAskChanged.connect(note)
            for (let round = 0; round < 3; ++round) {
                overlay.openCard(1)
                tryVerify(() => atRest(1), 5000)
                overlay.openCard(0)
                // Come to rest, the first card is fitted after a frame: wait for that fit.
                tryVerify(() => atRest(0) && whole() && Math.abs(box.height - fitted) < 2, 5000,
                          "fitted again: " + box.height + " against " + fitted)
            }
            overlay.roomAskChanged.disconnect(note)
            verify(lowest > held - 2, "the tray asked for " + lowest + " under its fit of " + held)
            verify(Math.abs(box.height - fitted) < 2, "fitted again: " + box.height + " against " + fitted)
        }

        // The tray asks the study content by the ayah's Hafs numbers, which its host hands
        // in: the page's tray (Al-Fatiha's first ayah covers the basmala and the next) and the
        // spread's (18:83 of this print is three Hafs ayahs).
        function test_theStudyContentIsAskedByTheHafsNumbers_data() {
            return [
                { tag: "page 1:1", select: "1:1", component: portraitGallery, hafs: [1, 2] },
                { tag: "spread 18:83", select: "18:83", component: spreadGallery, hafs: [84, 85, 86] },
            ]
        }
        function test_theStudyContentIsAskedByTheHafsNumbers(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            readerProbe.setEnvironment("SQ_GALLERY_SELECT", data.select)
            readerProbe.clearStudyRequests()
            const gallery = createTemporaryObject(data.component, root)
            tryVerify(() => visibleTray(gallery.contentItem) !== null, 30000)
            const tray = visibleTray(gallery.contentItem)
            const [surah, ayah] = data.select.split(":").map(Number)
            compare(tray.overlay.surah, surah)
            compare(tray.overlay.ayah, ayah)
            const asked = () => readerProbe.studyRequests().filter(r => r.surah === surah && r.ayah === ayah)
            tryVerify(() => asked().length > 0, 5000)
            for (const request of asked())
                compare(JSON.stringify(request.hafs), JSON.stringify(data.hafs))
        }

        // The listening card over the reader's tray, the second word of 1:2 selected (a voice
        // with word timings) and the start from the word chosen: the play title ends in the
        // word as the page prints it, and the reciter's avatar stands at the head (its
        // fallback: this screen has no playback service to name the voice's picture).
        function test_theListeningCardShowsThePrintedWord() {
            if (!sampleAssets)
                skip("sample assets not built")
            readerProbe.setWordAudio(true)
            readerProbe.setEnvironment("SQ_GALLERY_SELECT", "1:2@2-2")
            const gallery = createTemporaryObject(portraitGallery, root)
            tryVerify(() => visibleTray(gallery.contentItem) !== null, 30000)
            const tray = visibleTray(gallery.contentItem)
            tryCompare(tray, "presence", 1, 5000)
            const overlay = tray.overlay
            compare(overlay.selectedWordPosition, 2)
            const rail = tray.kit.rail
            tryVerify(() => rail.hasPlayFromWord, 10000, "the word has audio")
            verify(rail.pickStart(2))
            overlay.openTool(1)
            tryVerify(() => findAll(tray, "trayListenPanel", []).filter(p => p.visible).length > 0, 5000)
            const title = findAll(tray, "trayListenPlayTitle", []).filter(t => t.visible)[0]
            compare(title.text, "استمع من الكلمة")
            const word = findAll(tray, "trayListenPlayWord", []).filter(w => w.visible)[0]
            verify(word !== undefined && word.item !== null, "the printed word after the title")
            compare(word.item.word, 2)
            verify(findAll(tray, "trayReciterAvatar", []).filter(p => p.visible).length > 0, "the avatar")
            for (const theme of ["light", "dark"]) {
                SettingsController.setThemeMode(theme)
                wait(theme === "dark" ? 1500 : 300)
                grabImage(gallery.contentItem).save(testOutputDir + "/reader_listening_from_word_" + theme + ".png")
            }
            SettingsController.setThemeMode("light")
            rail.pickStart(0)
            readerProbe.setWordAudio(false)
        }

        // The short landscape window (the paged landscape scroll): a double click on the page
        // flashes the glyph and starts the auto-scroll; another stops it.
        function test_aDoubleClickInTheLandscapeScrollStartsTheAutoScroll() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(landscapeGallery, root)
            tryVerify(() => visibleTray(gallery.contentItem) !== null, 30000)
            const reader = gallery.reader
            const tray = visibleTray(gallery.contentItem)
            const sel = tray.selection
            const surface = surfaceOf(gallery.contentItem, sel)
            verify(surface.leaf.landscape.active)
            sel.dismiss()
            tryVerify(() => visibleTray(gallery.contentItem) === null, 5000)
            const auto = reader.state.autoScroll
            verify(auto.controlsAvailable)
            verify(!auto.running)
            const x = surface.width / 2
            const y = 300
            // The glyph flashes, shown with the play sign. Heard as it happens, from the glyph's
            // own input: its 420 ms may pass between two polls of a loaded machine, and even
            // before the first frame of its fade in, so its opacity is not what is watched.
            const glyph = findByName(gallery.contentItem, "autoScrollTapGlyph")
            let said = false
            let shownRunning = false
            const hearState = () => { if (auto.glyphVisible && auto.glyphShowsRunning) said = true }
            const hear = () => { if (glyph.shown && glyph.running) shownRunning = true }
            auto.glyphChanged.connect(hearState)
            glyph.shownChanged.connect(hear)
            glyph.runningChanged.connect(hear)
            // The two clicks are one double click however long a loaded machine takes between
            // them (the surface times the pair by the wall clock).
            surface.doubleTapMs = 10000
            mouseClick(surface, x, y)
            mouseClick(surface, x, y)
            tryVerify(() => said, 5000)
            tryVerify(() => shownRunning, 5000)
            auto.glyphChanged.disconnect(hearState)
            glyph.shownChanged.disconnect(hear)
            glyph.runningChanged.disconnect(hear)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_landscape_auto_scroll_glyph.png")
            // The auto-scroll runs in the continuous column: the reader switches to it and starts.
            tryVerify(() => auto.running, 10000)
            verify(reader.state.continuousMode)
            wait(600)
            mouseClick(gallery.contentItem, gallery.width / 2, gallery.height / 2)
            mouseClick(gallery.contentItem, gallery.width / 2, gallery.height / 2)
            tryVerify(() => !auto.running, 5000)
        }
    }
}
