import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The full-page frame over the sample pages: "reader_full_page_frame" springs each page to
// its smaller place on the whole printed page, in its frame, and back, on a single page and
// on a spread, light and dark (at rest with the crease and the edge line, at 0.16 and at 1);
// a right click at t = 1 selects the ayah under the pointer as at t = 0.
Item {
    id: root
    width: 600
    height: 900

    Component {
        id: singleGallery
        ReaderGalleryWindow { width: 600; height: 900 }
    }
    Component {
        id: spreadGallery
        ReaderGalleryWindow { width: 1400; height: 900 }
    }

    TestCase {
        name: "ReaderFullPage"
        when: windowShown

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

        // The leaf item (the one with a leaf state) above an item.
        function leafOf(item) {
            for (let p = item; p; p = p.parent) {
                if (p.state !== undefined && p.state !== null && p.state.frameAmount !== undefined && p.page !== undefined)
                    return p
            }
            return null
        }

        function cleanup() {
            SettingsController.setReaderFullPageFrame(false)
            SettingsController.setThemeMode("light")
        }

        function openReader(component) {
            const gallery = createTemporaryObject(component, root)
            const reader = () => findAll(gallery.contentItem, "readerScreen", [])[0] || null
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
            return { gallery: gallery, reader: reader(), state: state }
        }

        // The framed page layers of the leaves showing the current page.
        function currentLeaves(opened) {
            const page = opened.state.controller.currentPage
            const spread = opened.state.spreadMode
            const layers = findAll(opened.gallery.contentItem, "framedPage", [])
            const out = []
            for (const layer of layers) {
                const leaf = leafOf(layer)
                if (!leaf || !leaf.visible)
                    continue
                const p = leaf.page
                if (p === page || (spread && Math.floor((p - 1) / 2) === Math.floor((page - 1) / 2)))
                    out.push({ leaf: leaf, layer: layer })
            }
            return out
        }

        function shoot(opened, name) {
            wait(1500) // the page drawn at its new size
            grabImage(opened.gallery.contentItem).save(testOutputDir + "/" + name + ".png")
        }

        function test_framesInAndOut_data() {
            return [
                { tag: "single", component: singleGallery },
                { tag: "spread", component: spreadGallery },
            ]
        }
        function test_framesInAndOut(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader(data.component)
            const state = opened.state
            compare(state.spreadMode, data.tag === "spread")
            const fullPage = state.fullPage
            verify(fullPage !== null)
            for (const theme of ["light", "dark"]) {
                SettingsController.setThemeMode(theme)
                wait(theme === "dark" ? 3000 : 0)
                const leaves = currentLeaves(opened)
                compare(leaves.length, data.tag === "spread" ? 2 : 1)
                for (const l of leaves) {
                    verify(l.leaf.state.framed, "page " + l.leaf.page + " has its frame geometry")
                    verify(!l.layer.active)
                }
                shoot(opened, "reader_full_page_" + data.tag + "_t0_" + theme)

                SettingsController.setReaderFullPageFrame(true)
                tryCompare(fullPage, "value", 1, 5000)
                for (const l of leaves) {
                    verify(l.layer.active)
                    compare(l.leaf.state.frameAmount, 1)
                    // The body stands smaller, inside the leaf.
                    const image = l.leaf.imageRect
                    const tl = l.layer.mapToItem(l.leaf, image.x, image.y)
                    const br = l.layer.mapToItem(l.leaf, image.x + image.width, image.y + image.height)
                    verify(br.x - tl.x < image.width, "page " + l.leaf.page + " is smaller")
                    verify(tl.x >= -0.5 && br.x <= l.leaf.width + 0.5)
                    verify(l.leaf.state.paperRect.width > br.x - tl.x)
                }
                shoot(opened, "reader_full_page_" + data.tag + "_t1_" + theme)
                // The overview's cards outline the whole printed page.
                state.overview.holdAt(1)
                for (const l of leaves) {
                    const cards = findAll(opened.gallery.contentItem, "overviewCard", []).filter(c => c.leaf === l.leaf)
                    compare(cards.length, 2)
                    for (const card of cards)
                        compare(card.cardRect, l.leaf.state.paperRect)
                }
                state.overview.holdAt(0)
                for (const l of leaves) {
                    const frame = findAll(l.leaf, "fullPageFrame", [])[0]
                    verify(frame.hasPicture, "page " + l.leaf.page + " has its frame")
                }
                // Held at 0.16 the frame shows at half its opacity.
                fullPage.holdAt(0.16)
                shoot(opened, "reader_full_page_" + data.tag + "_t016_" + theme)
                fullPage.holdAt(1)

                SettingsController.setReaderFullPageFrame(false)
                tryCompare(fullPage, "value", 0, 5000)
                for (const l of leaves)
                    verify(!l.layer.active)
            }
        }

        // A right click at t = 1 on a point of the body selects the ayah it selected at t = 0,
        // and its line rectangles come back where the body now stands.
        function test_pressesLandOnTheBody() {
            if (!sampleAssets)
                skip("sample assets not built")
            const opened = openReader(singleGallery)
            const l = currentLeaves(opened)[0]
            const leaf = l.leaf
            const surface = findAll(leaf, "gestureSurface", [])[0]
            verify(surface)
            const image = leaf.imageRect
            const bodyPoint = Qt.point(image.x + image.width * 0.5, image.y + image.height * 0.3)
            mouseClick(surface, bodyPoint.x, bodyPoint.y, Qt.RightButton)
            tryVerify(() => leaf.selection.active, 5000)
            const surah = leaf.selection.surah, ayah = leaf.selection.ayah
            leaf.selection.dismiss()
            tryVerify(() => !leaf.selection.active)

            SettingsController.setReaderFullPageFrame(true)
            tryCompare(opened.state.fullPage, "value", 1, 5000)
            const at = l.layer.mapToItem(leaf, bodyPoint.x, bodyPoint.y)
            verify(Math.abs(at.x - bodyPoint.x) + Math.abs(at.y - bodyPoint.y) > 5, "the body moved")
            const fraction = leaf.state.normalizedPoint(at)
            verify(Math.abs(fraction.x - 0.5) < 1e-3 && Math.abs(fraction.y - 0.3) < 1e-3)
            mouseClick(surface, at.x, at.y, Qt.RightButton)
            tryVerify(() => leaf.selection.active, 5000)
            compare(leaf.selection.surah, surah)
            compare(leaf.selection.ayah, ayah)
            const lines = leaf.selection.lineRects
            verify(lines.length > 0)
            let inside = false
            for (const r of lines)
                inside = inside || (at.x >= r.x - 1 && at.x <= r.x + r.width + 1 && at.y >= r.y - 2 && at.y <= r.y + r.height + 2)
            verify(inside, "a line rectangle holds the pressed point")
            leaf.selection.dismiss()
        }
    }
}
