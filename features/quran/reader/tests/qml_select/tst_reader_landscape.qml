import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader

// The reader's test screen in a short window wider than tall (1000 × 560): the single page at
// the full width in a vertical scroll under the page chrome's header, with the footer strip
// after it. The selected ayah (2:255, words 3 to 5, from the runner) fits the page beside a
// 360 tray with its lines scrolled into view; closing the tray brings the page back to the
// full width, and the next page starts at its top.
Item {
    id: root
    width: 1000
    height: 560

    Component {
        id: landscapeGallery
        ReaderGalleryWindow { width: 1000; height: 560 }
    }

    TestCase {
        name: "ReaderLandscape"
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
        // The leaf state of a page, or of a selection: through the gesture surfaces.
        function leafOf(gallery, page) {
            const surfaces = findAll(gallery.contentItem, "gestureSurface", []).filter(s => s.leaf.page === page)
            return surfaces.length > 0 ? surfaces[0].leaf : null
        }
        function leafWith(gallery, selection) {
            const surfaces = findAll(gallery.contentItem, "gestureSurface", []).filter(s => s.leaf.selection === selection)
            return surfaces.length > 0 ? surfaces[0].leaf : null
        }

        function test_theShortWindowScrollsThePageAndFitsItBesideTheTray() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(landscapeGallery, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            const sel = tray.selection
            tryVerify(() => sel.selectedWords.length === 3, 20000)
            const leaf = leafWith(gallery, sel)
            verify(leaf !== null)
            const scroll = leaf.landscape
            verify(scroll.active)
            verify(scroll.sideFitAllowed)
            // The page spans the width and is taller than the window.
            verify(leaf.imageRect.width > 990, leaf.imageRect.width)
            verify(scroll.layoutHeight > 560 * 2, scroll.layoutHeight)
            // Fitted beside a 360 tray at the left, the lines brought into view.
            compare(tray.panelWidth, 360)
            tryCompare(tray.overlay, "form", "side", 5000)
            tryCompare(scroll, "sideFit", 1, 5000)
            verify(Math.abs(scroll.contentScale - (1000 - 8 - 6 - 386) / leaf.imageRect.width) < 1e-6)
            const view = findAll(leaf.view, "landscapeScroll", [])[0]
            verify(view !== undefined)
            tryVerify(() => Math.abs(view.contentY - scroll.scrollOffset) < 0.5, 2000)
            // The selected word's line stands inside the window.
            wait(600) // the scroll's 420 ms
            const word = scroll.trayAnchor
            verify(word.y >= 0 && word.y + word.height <= 560, JSON.stringify(word))
            // The header has faded with the fit and takes no taps.
            compare(scroll.headerOpacity, 0)
            // The selected ayah's wash shows on its own page alone: the other leaves the pager
            // holds draw no page-sized wash of nothing.
            const washes = findAll(gallery.contentItem, "highlightWash", [])
            verify(washes.length > 1, washes.length)
            const shown = washes.filter(w => w.visible)
            compare(shown.length, 1)
            compare(shown[0].page, leaf.page)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_landscape_fitted.png")

            // Closed: back at the full width, the header back.
            const wordOnPage = scroll.pagePoint(Qt.point(word.x + word.width / 2, word.y + word.height / 2))
            sel.dismiss()
            tryCompare(scroll, "sideFit", 0, 5000)
            compare(scroll.contentScale, 1)
            compare(scroll.headerOpacity, 1)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_landscape_plain.png")

            // Chosen again with a right click: the wash comes in through its opacity while the
            // page fits beside the tray; its page-sized picture is painted once, not per frame.
            tryVerify(() => !shown[0].visible, 5000)
            const painted = shown[0].repaintRequests()
            view.contentY = Math.max(0, Math.min(view.contentHeight - view.height, scroll.headerReserve + wordOnPage.y - 280))
            tryVerify(() => Math.abs(scroll.scrollOffset - view.contentY) < 0.5, 2000)
            const surface = findAll(leaf.view, "gestureSurface", [])[0]
            verify(surface !== undefined)
            mouseClick(surface, wordOnPage.x, wordOnPage.y, Qt.RightButton)
            tryVerify(() => sel.trayOpen, 5000)
            tryVerify(() => shown[0].visible, 5000)
            // On its way beside the tray (the spring's first third or later).
            tryVerify(() => scroll.sideFit > 0.3, 5000)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_landscape_fitting.png")
            tryCompare(scroll, "sideFit", 1, 5000)
            tryCompare(shown[0], "opacity", 1, 5000)
            verify(shown[0].repaintRequests() - painted <= 2, shown[0].repaintRequests() - painted)
            wait(300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_landscape_fitted_again.png")
        }

        function test_thePageChromeRidesTheScroll() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(landscapeGallery, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const screen = findByName(gallery.contentItem, "readerScreen")
            const sel = findByName(gallery.contentItem, "ayahTray").selection
            const leaf = leafWith(gallery, sel)
            sel.dismiss()
            screen.state.hideControls()
            // The page springs back to the full width from a fit beside the tray (520 ms), and
            // only then is its content as tall as the page and its strips.
            tryCompare(leaf.landscape, "sideFit", 0, 5000)
            const view = findAll(leaf.view, "landscapeScroll", [])[0]
            verify(view !== undefined)
            verify(view.visible)
            // The header over the scroll, the footer strip after the page.
            tryVerify(() => findAll(leaf.view, "landscapeHeader", []).length === 1, 5000)
            const footer = findAll(leaf.view, "landscapeFooter", [])[0]
            verify(footer !== undefined)
            verify(footer.height > 0)
            compare(leaf.landscape.footerHeight, footer.height)
            verify(Math.abs(view.contentHeight - (leaf.landscape.headerReserve + leaf.landscape.layoutHeight + footer.height)) < 0.5)
            // Scrolled to its end: the strip shows at the bottom.
            view.contentY = view.contentHeight - view.height
            wait(400)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_landscape_end.png")

            // The next page starts at its top.
            const nextPage = leaf.page + 1
            screen.state.controller.navigateToPage(nextPage)
            tryVerify(() => leafOf(gallery, nextPage) !== null, 10000)
            const next = leafOf(gallery, nextPage)
            tryVerify(() => next.landscape.active, 5000)
            compare(next.landscape.scrollOffset, 0)
        }
    }
}
