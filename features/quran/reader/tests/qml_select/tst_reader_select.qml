import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The reader's test screen over the sample pages with SQ_GALLERY_SELECT=2:255@3-5: the ayah
// selected with its tray open and three of its words painted, in light and dark; then a
// right click on another ayah selects that one instead; leaves the pager shows again for later
// pages hold those pages.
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

        // Turned page by page, the pager shows its leaves again for the pages coming in: each
        // leaf in view draws its own page, one waiting for another page holds no selection,
        // and a right click on a leaf shown again selects an ayah of its new page.
        function test_leavesShownAgainHoldTheirNewPages() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            findByName(gallery.contentItem, "ayahTray").selection.dismiss()
            const reader = findByName(gallery.contentItem, "readerScreen")
            const state = reader.state
            const start = state.controller.currentPage
            // The pager's leaves (the reflowed text's tray leaf stands apart).
            const leaves = () => findAll(reader.pager, "gestureSurface", [])
            const before = leaves()
            for (let i = 1; i <= 6; ++i) {
                DesktopReaderCommands.nextLeaf()
                tryCompare(state.controller, "currentPage", start + i, 5000)
                tryVerify(() => !state.pagerScrolling && !state.programmaticMove, 5000)
            }
            const current = start + 6
            const surfaces = leaves()
            verify(surfaces.some(s => before.indexOf(s) >= 0 && s.leaf.page > start + 2), "a leaf shown again for a later page")
            for (const s of surfaces) {
                if (s.leaf.pooled) {
                    verify(!s.leaf.selection.active, "page " + s.leaf.page + " waits with no selection")
                } else {
                    verify(Math.abs(s.leaf.page - current) <= 2, "page " + s.leaf.page + " beside " + current)
                }
            }
            let surface = null
            tryVerify(() => {
                surface = surfaces.filter(s => !s.leaf.pooled && s.leaf.page === current && s.leaf.dataLoaded
                                          && Math.abs(s.mapToItem(null, 0, 0).x) < 2)[0] || null
                return surface !== null
            }, 10000)
            const leaf = surface.leaf
            // The tour's ayah of the page, else the page's middle.
            const r = leaf.guideAyahRect()
            const at = r ? surface.mapFromItem(null, r.x + r.width / 2, r.y + r.height / 2)
                         : Qt.point(leaf.imageRect.x + leaf.imageRect.width / 2, leaf.imageRect.y + leaf.imageRect.height / 2)
            mouseClick(surface, at.x, at.y, Qt.RightButton)
            tryVerify(() => leaf.selection.active && leaf.selection.trayOpen, 10000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            compare(tray.selection, leaf.selection)
            tryCompare(tray, "presence", 1, 5000)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_leaf_shown_again.png")
        }

        // The page the reader rests on keeps its tray made ahead: once idle, before any
        // selection on the page, its leaf holds one tray, hidden; a selection shows that same
        // item for its ayah, a dismissal hides it again and the next selection shows it once
        // more, for the new ayah. The page turned away from lets go of its own.
        function test_trayMadeAheadAndKeptBetweenSelections() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            findByName(gallery.contentItem, "ayahTray").selection.dismiss()
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") === null, 5000)

            const reader = findByName(gallery.contentItem, "readerScreen")
            const state = reader.state
            const start = state.controller.currentPage
            DesktopReaderCommands.nextLeaf()
            tryCompare(state.controller, "currentPage", start + 1, 5000)
            tryVerify(() => !state.pagerScrolling && !state.programmaticMove, 5000)
            let surface = null
            tryVerify(() => {
                surface = findAll(reader.pager, "gestureSurface", []).filter(s => !s.leaf.pooled && s.leaf.page === start + 1
                                          && s.leaf.dataLoaded && Math.abs(s.mapToItem(null, 0, 0).x) < 2)[0] || null
                return surface !== null
            }, 10000)
            const leaf = surface.leaf
            const sel = leaf.selection
            verify(!sel.active)
            // Made while idle, before the page's first selection; the page left keeps none.
            const keptOf = () => findAll(gallery.contentItem, "keptAyahTray", []).filter(t => t.selection === sel)[0] || null
            tryVerify(() => keptOf() !== null, 10000, "a tray made ahead for page " + leaf.page)
            const kept = keptOf()
            verify(!kept.open && kept.opacity === 0 && !kept.enabled)
            compare(kept.presence, 0)
            // Built ahead: its cards are made while it waits.
            tryVerify(() => findAll(kept, "trayCarousel", []).length > 0, 5000)
            tryVerify(() => findAll(gallery.contentItem, "keptAyahTray", []).length === 1, 5000, "one kept tray")
            // Nor does a screen reader find it while it waits; open, it does.
            compare(TestAccessible.reached(kept), 0)

            const selectAt = (fx, fy) => {
                const p = Qt.point(leaf.imageRect.x + leaf.imageRect.width * fx, leaf.imageRect.y + leaf.imageRect.height * fy)
                mouseClick(surface, p.x, p.y, Qt.RightButton)
                tryVerify(() => sel.active && sel.trayOpen, 10000)
                compare(findByName(gallery.contentItem, "ayahTray"), kept)
                verify(kept.open && kept.opacity === 1)
                tryCompare(kept, "presence", 1, 5000)
                compare(kept.surah, sel.surah)
                compare(kept.ayah, sel.ayah)
                compare(kept.overlay.ayah, sel.ayah)
                return sel.ayah
            }
            const one = selectAt(0.5, 0.2)
            tryVerify(() => TestAccessible.reached(kept) > 0, 5000)
            sel.dismiss()
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") === null, 5000)
            compare(keptOf(), kept)
            compare(TestAccessible.reached(kept), 0)
            compare(kept.presence, 0)
            verify(!kept.enabled)
            const two = selectAt(0.5, 0.85)
            verify(two !== one, "a second ayah: " + one + " then " + two)
            // Its first card is the second ayah's once that ayah's sections are in: none is
            // left loading, and its tiles are the ones the tray works out for them now.
            const study = kept.overlay.tray
            tryVerify(() => {
                for (let section = 0; section < 17; ++section)
                    if (study.sectionLoading(section))
                        return false
                return true
            }, 10000, "the second ayah's sections in")
            const grid = findByName(kept, "trayEightGrid")
            verify(grid !== null)
            tryVerify(() => grid.source.length > 0
                      && JSON.stringify(grid.source) === JSON.stringify(kept.overlay.eightCard(grid.width, kept.height).eight),
                      5000, "the first card's tiles follow the loaded sections")
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_kept_tray_second.png")
        }

        // The first page's leaf is let go of like any other once the reader has turned away
        // from it: the pager keeps no current item of its own, which a list would keep built
        // wherever the reader is (page 1's leaf, its page art and snapshot, through the book).
        function test_firstPageLetGoOnceTurnedAway() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            findByName(gallery.contentItem, "ayahTray").selection.dismiss()
            const reader = findByName(gallery.contentItem, "readerScreen")
            const state = reader.state
            const built = page => findAll(reader.pager, "gestureSurface", [])
                .filter(s => s.leaf.page === page && !s.leaf.pooled)
            // Opened far from it, the first page has no leaf.
            verify(state.controller.currentPage > 5, "opened at page " + state.controller.currentPage)
            compare(built(1).length, 0)
            compare(reader.pager.itemAtIndex(0), null)
            state.controller.navigateToPage(1)
            tryCompare(state.controller, "currentPage", 1, 5000)
            tryVerify(() => built(1).length === 1, 10000)
            for (let i = 1; i <= 4; ++i) {
                DesktopReaderCommands.nextLeaf()
                tryCompare(state.controller, "currentPage", 1 + i, 5000)
                tryVerify(() => !state.pagerScrolling && !state.programmaticMove, 5000)
            }
            tryVerify(() => built(1).length === 0, 5000, "page 1's leaf let go at page 5")
            compare(reader.pager.itemAtIndex(0), null)
            compare(reader.pager.currentIndex, -1)
            // A pooled leaf's page view is parked, with no picture (nor snapshot or texture).
            const views = findWhere(reader.pager, o => o.parked !== undefined && o.drawState !== undefined, [])
            const parked = views.filter(v => v.parked)
            verify(parked.length > 0, "a pooled leaf")
            for (const v of parked)
                verify(!v.hasPicture, "a parked page view holds no picture")
            // The page in view may still be decoding its picture on a loaded machine.
            tryVerify(() => views.some(v => !v.parked && v.hasPicture), 5000, "the pages in view hold theirs")
        }

        function findWhere(item, pred, out) {
            if (!item)
                return out
            if (pred(item))
                out.push(item)
            const kids = item.children
            for (let i = 0; i < kids.length; ++i)
                findWhere(kids[i], pred, out)
            return out
        }
    }
}
