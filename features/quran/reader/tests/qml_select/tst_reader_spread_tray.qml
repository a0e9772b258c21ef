import QtQuick
import QtTest
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.Quran.TrayTools
import Qirfa.QuranShell.Commands

// The reader's test screen in a wide window (the spread) over the sample pages with
// SQ_GALLERY_SELECT=2:255@3-5: the selected ayah's tray is the screen's, drawn over the whole
// spread with its scrim; a click on its ground closes it, a right click on the other page
// opens it there; the page commands walk it from ayah to ayah across the page break. Its word
// views take the screen's palette; zoomed, the neighbour spreads stay out of view.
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
            compare(hosts.spread.page, 43)
            compare(hosts.spread.key, "spread-tray-2-255")
            // The tray's label keeps the digits as they are, whatever the numerals setting.
            compare(hosts.spread.label, "سورة " + hosts.spread.surahName + " · آية 255")
            // The tray covers the whole spread, not the pressed page alone.
            const spread = tray.parent.parent
            compare(tray.width, spread.width)
            verify(tray.width > gallery.width * 0.9, "" + tray.width)
            verify(findAll(gallery.contentItem, "spreadTrayScrim", []).some(s => s.visible && Math.abs(s.opacity - 0.3) < 1e-6))
            // Page 43 is the right page of its spread: its anchor lies in the right half.
            verify(hosts.spread.anchor.x + hosts.spread.anchor.width / 2 > spread.width / 2)
            tryCompare(tray, "presence", 1, 5000)
            // The selected word's strip, as in a single page's tray.
            verify(findByName(tray, "leafWordStrip") !== null, "the word strip in the spread's tray")
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_tray.png")
            // A click on another word of the ayah moves the word, not the tray away.
            const picked = hosts.spread.selection
            const word = picked.selectedWordPosition
            mouseClick(gallery.contentItem, 800, 722)
            tryVerify(() => picked.selectedWordPosition !== word, 3000, "the word at the click")
            verify(hosts.spreadShown)
            compare(hosts.spread.ayah, 255)

            // Next: 2:256, in a new tray (its key).
            DesktopReaderCommands.nextLeaf()
            tryVerify(() => hosts.spreadShown && hosts.spread.ayah === 256, 10000)
            // Previous twice: 2:254.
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

            // A right click on the left page (44) opens the tray there, over the spread.
            const surfaces = findAll(gallery.contentItem, "gestureSurface", []).filter(s => s.leaf.page === 44)
            verify(surfaces.length > 0)
            const surface = surfaces[0]
            mouseClick(surface, surface.width / 2, surface.height / 2, Qt.RightButton)
            tryVerify(() => hosts.spreadShown && hosts.spread.page === 44, 10000)
            verify(hosts.spread.anchor.x + hosts.spread.anchor.width < spread.width / 2 + 1, "" + hosts.spread.anchor.x)
            tryVerify(() => visibleTray(gallery) !== null, 5000)
            compare(visibleTray(gallery).width, spread.width)
            // The pressed word's strip shows in the spread's tray, as in a single page's.
            const pressed = hosts.spread.selection
            verify(pressed.selectedWords.length > 0, "a word under the press on page 44")
            tryVerify(() => findByName(visibleTray(gallery), "leafWordStrip") !== null, 5000)
            // Escape closes every tray.
            DesktopReaderCommands.dismiss()
            tryVerify(() => !hosts.spreadShown, 5000)
        }

        function sheetNamed(tray, name) {
            const found = findByName(tray.Overlay.overlay, name)
            return found && found.visible ? found : null
        }
        function closeSheet(tray, name) {
            keyClick(Qt.Key_Escape)
            tryVerify(() => sheetNamed(tray, name) === null, 5000)
        }

        // The spread's tray is the compact tray on the eight tools: the toggle lists the rest
        // in their groups, a tile opens its card, the extra row opens the all-tools sheet, and
        // the pin sheet opens over the spread too.
        function test_spreadTrayTools() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const reader = findByName(gallery.contentItem, "readerScreen")
            tryVerify(() => reader.state.spreadMode, 20000)
            tryVerify(() => visibleTray(gallery) !== null, 20000)
            const tray = visibleTray(gallery)
            tryCompare(tray, "presence", 1, 5000)
            const overlay = tray.overlay
            compare(overlay.fullTray, false)
            compare(overlay.cardIndex, 0)
            const eight = findByName(tray, "trayEightGrid")
            verify(eight, "the eight tools' grid")
            tryVerify(() => eight.visible && eight.height > 0, 5000)
            compare(eight.source.length, 8)
            // Tafsir, word meanings, asbab, similar ayahs, about the surah, topics, i'rab, readings.
            compare(eight.source.map(r => r.tool).sort((a, b) => a - b), [0, 3, 4, 5, 6, 9, 12, 13])
            verify(eight.columns === 8 || eight.columns === 4, "" + eight.columns)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_tray_eight.png")

            // The toggle lists the rest of the tools in their groups.
            const toggle = findByName(tray, "trayAllToolsToggle")
            verify(toggle)
            // Under the pressed word's strip the toggle lies below the card's fold: scrolled to.
            const firstList = findByName(tray, "trayFirstCardList")
            firstList.contentY = Math.max(0, firstList.contentHeight - firstList.height)
            wait(50)
            mouseClick(toggle)
            tryVerify(() => overlay.allToolsShown, 3000)
            const extras = findByName(tray, "trayEightExtras")
            tryVerify(() => extras.visible && extras.source.length === 2, 3000)
            wait(400)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_tray_all_tools.png")

            // The extra row "choose" opens the all-tools sheet over the window.
            const choose = extras.rows.find(r => r.action === "choose")
            verify(choose)
            choose.onTap()
            tryVerify(() => sheetNamed(tray, "tray-all-tools-sheet") !== null, 5000)
            wait(700)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_tray_all_tools_sheet.png")
            closeSheet(tray, "tray-all-tools-sheet")
            verify(reader.state.trayHosts.spreadShown, "the tray stays under the sheet")

            // The pin sheet over the spread.
            TrayToolSheets.choosePinned(tray)
            tryVerify(() => sheetNamed(tray, "tray-pin-sheet") !== null, 5000)
            wait(700)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_tray_pin_sheet.png")
            closeSheet(tray, "tray-pin-sheet")

            // A tile opens its tool's card.
            overlay.toggleAllTools()
            tryVerify(() => !overlay.allToolsShown, 3000)
            const first = eight.rows[0]
            first.onTap()
            tryVerify(() => overlay.cardIndex > 0, 5000)
            wait(500)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_tray_tool_card.png")
            DesktopReaderCommands.dismiss()
            tryVerify(() => !reader.state.trayHosts.spreadShown, 5000)
        }

        // The word strip and card in the spread's tray take the page palette of the screen,
        // dark as well as light (not the default light one).
        function test_spreadTrayWordViewsTakeThePalette_data() {
            return [{ tag: "light", theme: "light" }, { tag: "dark", theme: "dark" }]
        }
        function test_spreadTrayWordViewsTakeThePalette(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            SettingsController.setThemeMode(data.theme)
            const gallery = createTemporaryObject(galleryComponent, root)
            const reader = findByName(gallery.contentItem, "readerScreen")
            tryVerify(() => reader.state.spreadMode, 20000)
            tryVerify(() => reader.state.mushafPalette.isDark === (data.theme === "dark"), 10000)
            const palette = reader.state.mushafPalette
            tryVerify(() => visibleTray(gallery) !== null, 20000)
            const tray = visibleTray(gallery)
            tryCompare(tray, "presence", 1, 5000)
            tryVerify(() => findByName(tray, "leafWordStrip") !== null, 5000)
            const strip = findByName(tray, "leafWordStrip")
            compare(strip.dark, palette.isDark)
            compare(String(strip.accent), String(palette.accent))
            verify(tray.hasWordCard)
            tray.overlay.openTool(22)
            tryVerify(() => findByName(gallery.contentItem, "leafWordCard") !== null, 10000)
            const card = findByName(gallery.contentItem, "leafWordCard")
            compare(card.dark, palette.isDark)
            compare(String(card.paperColour), String(palette.paper))
            compare(String(card.inkColour), String(palette.ink))
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_spread_word_card_" + data.tag + ".png")
            DesktopReaderCommands.dismiss()
            tryVerify(() => !reader.state.trayHosts.spreadShown, 5000)
            SettingsController.setThemeMode("light")
        }

        // The part of `item` painted within `top`: its box in top's coordinates, cut by every
        // clipping item between them.
        function paintedRect(item, top) {
            let r = item.mapToItem(top, 0, 0, item.width, item.height)
            for (let p = item.parent; p && p !== top; p = p.parent) {
                if (!p.clip)
                    continue
                const c = p.mapToItem(top, 0, 0, p.width, p.height)
                const x = Math.max(r.x, c.x), y = Math.max(r.y, c.y)
                const right = Math.min(r.x + r.width, c.x + c.width), bottom = Math.min(r.y + r.height, c.y + c.height)
                r = Qt.rect(x, y, Math.max(0, right - x), Math.max(0, bottom - y))
            }
            return r
        }

        // The spreads share one zoom: zoomed in, the warmed neighbours stay within their own
        // leaves and paint nothing over the spread in view.
        function test_zoomedSpreadKeepsItsNeighboursOut() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            const reader = findByName(gallery.contentItem, "readerScreen")
            tryVerify(() => reader.state.spreadMode, 20000)
            tryVerify(() => reader.state.trayHosts.spreadShown, 20000)
            DesktopReaderCommands.dismiss()
            tryVerify(() => !reader.state.trayHosts.spreadShown, 5000)
            const inView = [43, 44]
            const neighbours = () => findAll(gallery.contentItem, "gestureSurface", [])
                .filter(s => s.leaf && s.visible && inView.indexOf(s.leaf.page) < 0)
            tryVerify(() => neighbours().length > 0, 10000, "the warmed neighbour spreads")
            for (let i = 0; i < 3; ++i)
                reader.state.zoomStep(1.25)
            tryVerify(() => reader.state.spreadZoom.zoom > 1.9, 5000, "" + reader.state.spreadZoom.zoom)
            wait(400) // the glide's end
            for (const s of neighbours()) {
                const r = paintedRect(s, reader)
                const w = Math.min(r.x + r.width, reader.width) - Math.max(r.x, 0)
                const h = Math.min(r.y + r.height, reader.height) - Math.max(r.y, 0)
                verify(w <= 0.5 || h <= 0.5, "page " + s.leaf.page + " paints over the spread in view: "
                       + r.x + "," + r.y + " " + r.width + "x" + r.height)
            }
            // The spread in view still fills the reader.
            const own = findAll(gallery.contentItem, "gestureSurface", []).filter(s => s.leaf && s.leaf.page === 43)[0]
            const mine = paintedRect(own, reader)
            verify(mine.width > reader.width * 0.4, "" + mine.width)
            reader.state.zoomReset()
            tryVerify(() => reader.state.spreadZoom.zoom < 1.001, 5000)
        }

        // The continuous scroll: the leaf's tray is the window's, over the whole reader.
        function test_continuousScrollTrayCoversTheReader() {
            if (!sampleAssets)
                skip("sample assets not built")
            SettingsController.setReaderSinglePage(true)
            const gallery = createTemporaryObject(galleryComponent, root, { width: 900, height: 1100 })
            const reader = findByName(gallery.contentItem, "readerScreen")
            tryVerify(() => reader.state.continuousMode, 20000)
            const hosts = reader.state.trayHosts
            tryVerify(() => hosts.screenShown, 20000)
            compare(hosts.screen.ayah, 255)
            compare(hosts.screen.key, "continuous-tray-2-255")
            const trays = () => findAll(gallery.contentItem, "screenAyahTray", []).filter(t => t.visible)
            tryVerify(() => trays().length === 1, 10000)
            const tray = trays()[0]
            compare(tray.width, reader.width)
            compare(tray.height, reader.height)
            tryCompare(tray, "presence", 1, 5000)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_continuous_tray.png")
            DesktopReaderCommands.dismiss()
            tryVerify(() => !hosts.screenShown, 5000)
            SettingsController.setReaderSinglePage(false)
            tryVerify(() => !reader.state.continuousMode, 10000)
        }

        // A tall phone window: the selected ayah's docked tray moves the page up by its room.
        function test_tallPageMakesRoom() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root, { width: 500, height: 900 })
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            const surface = findAll(gallery.contentItem, "gestureSurface", []).filter(s => s.leaf.selection === tray.selection)[0]
            const room = surface.leaf.room
            tryCompare(tray, "presence", 1, 5000)
            if (room.docked) {
                // At rest where the last plan put it: a new plan (the tray's card grown) moves
                // the page only after the next frame, so a rest before that is the old plan's.
                // The card may still grow as its texts come in (a new plan, a new least
                // shift), so the plan is looked at again until it stays over two looks.
                let plan = -1
                for (let look = 0; look < 20; ++look) {
                    tryVerify(() => !room.animating && room.shift > 0
                              && Math.abs(room.shift - room.hostRoom.dock.shift) < 0.5, 5000)
                    const now = room.hostRoom.dock.shift
                    if (Math.abs(now - plan) < 0.5)
                        break
                    plan = now
                    wait(400)
                }
                // A reveal moves it by 0.8 of the band (clamped), and back.
                const before = room.shift
                room.reveal(-1)
                tryVerify(() => !room.animating && room.shift <= before, 5000)
            }
            wait(600)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_room_500x900.png")
            tray.selection.dismiss()
            tryVerify(() => room.shift === 0, 5000)
        }
    }
}
