import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.Quran.Ticker

TestCase {
    id: testCase
    name: "PageTicker"
    when: windowShown
    visible: true
    width: 420
    height: 640

    Component {
        id: galleryComponent
        MushafPaletteScope {
            id: scope
            property alias gallery: gallery
            width: 420
            height: 640
            TickerGallery {
                id: gallery
                anchors.fill: parent
            }
        }
    }

    function makeGallery(paletteId, page) {
        const palette = MushafThemeCatalog.paletteById(paletteId)
        AppColors.chrome = MushafThemeCatalog.chromeOf(palette)
        const scope = createTemporaryObject(galleryComponent, testCase, { mushafPalette: palette })
        verify(scope)
        scope.gallery.localPage = page
        tryCompare(MushafPrintLabels, "revision", 1, 5000, "the fixture labels load")
        tryVerify(() => scope.gallery.ticker.model.overlayShown, 2000, "the overlay is pre-warmed")
        TestFrames.render(scope)
        return scope.gallery
    }

    function save(name) {
        const image = grabImage(testCase)
        image.save(testOutputDir + "/" + name + ".png")
    }

    function test_capsuleAtRest_data() {
        return [{ tag: "light", palette: "default_light" }, { tag: "dark", palette: "default_dark" }]
    }
    function test_capsuleAtRest(data) {
        const gallery = makeGallery(data.palette, 77)
        const ticker = gallery.ticker
        verify(!ticker.model.panelShown)
        verify(!ticker.panel.visible)
        compare(ticker.capsule.height, 38)
        compare(ticker.previewPage, undefined)
        save("ticker_rest_" + data.tag)
    }

    function test_panelMidScrub() {
        const gallery = makeGallery("default_light", 45)
        const m = gallery.ticker.model
        m.pointerDown()
        m.dragStart()
        m.dragUpdate(18 + 3.4 * 14)
        tryVerify(() => m.openValue === 1, 2000, "the panel opens")
        compare(m.previewPage, 48)
        verify(gallery.ticker.panel.visible)
        compare(gallery.marks.juzPages.indexOf(42) >= 0, true)
        TestFrames.render(gallery.ticker.ruler)
        save("ticker_panel_scrub")
        m.pointerUp()
        m.dragEnd(0)
        tryCompare(gallery, "localPage", 48, 2000, "the landing jumps")
    }

    function test_cueBubbleShowsTheSajdaSign() {
        const gallery = makeGallery("default_light", 200)
        gallery.playSampleCue()
        verify(gallery.ticker.model.cuePlaying)
        tryVerify(() => gallery.ticker.model.cueShown && gallery.ticker.model.cueShown.event, 1000, "the first event shows")
        const sign = findChild(gallery.ticker.overlay, "sajdaSign")
        verify(sign)
        tryVerify(() => sign.visible && sign.parent.opacity === 1, 1000)
        wait(200)
        save("ticker_cue_sajda")
        // A new page ends the cue.
        gallery.localPage = 201
        verify(!gallery.ticker.model.cuePlaying)
    }

    function test_pointerTapThenRulerTapJumps() {
        const gallery = makeGallery("default_light", 300)
        const ticker = gallery.ticker
        mouseClick(ticker.capsule)
        verify(ticker.model.expanded)
        verify(ticker.tickerOpen)
        tryVerify(() => ticker.model.openValue === 1, 2000)
        TestFrames.render(ticker.ruler)
        // Three pages left of the centre goes three pages on.
        mouseClick(ticker.ruler, ticker.ruler.width / 2 - 3 * 14, ticker.ruler.height / 2)
        tryCompare(gallery, "localPage", 303, 2000)
        tryVerify(() => !ticker.model.expanded, 3000, "the panel closes after the landing")
        tryVerify(() => !ticker.tickerOpen, 2000)
    }

    function test_pointerDragOnTheCapsuleScrubs() {
        const gallery = makeGallery("default_light", 300)
        const ticker = gallery.ticker
        const c = ticker.capsule
        const y = c.height / 2
        mousePress(c, 40, y)
        for (let i = 1; i <= 20; ++i)
            mouseMove(c, 40 + i * 6, y, 10)
        verify(ticker.model.dragging)
        // 120 px: 102 past the dead zone, 7.3 pages.
        compare(ticker.model.previewPage, 307)
        mouseRelease(c, 160, y, Qt.LeftButton, Qt.NoModifier, 400)
        tryVerify(() => !ticker.model.settling, 2000)
        verify(gallery.localPage >= 307)
    }

    function test_pressOutsideClosesThePanel() {
        const gallery = makeGallery("default_light", 10)
        const ticker = gallery.ticker
        ticker.model.open()
        tryVerify(() => ticker.model.openValue === 1, 2000)
        mouseClick(testCase, 200, 300)
        verify(!ticker.model.expanded)
        tryVerify(() => !ticker.tickerOpen, 2000)
        compare(gallery.localPage, 10)
    }
}
