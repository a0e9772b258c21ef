import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.Quran.Chrome

TestCase {
    id: testCase
    name: "ReaderChrome"
    when: windowShown
    visible: true
    width: 1100
    height: 860

    Component {
        id: galleryComponent
        ChromeGallery {}
    }

    function makeGallery(paletteId) {
        const gallery = createTemporaryObject(galleryComponent, testCase, { paletteId: paletteId })
        verify(gallery)
        // At least once: the catchwords, which page feet load, move it too.
        tryVerify(() => MushafPrintLabels.revision >= 1, 5000, "the fixture labels load")
        TestFrames.render(gallery)
        return gallery
    }

    function test_galleryIsSavedInLightAndDark_data() {
        return [{ tag: "light", palette: "default_light", dark: false },
                { tag: "dark", palette: "default_dark", dark: true }]
    }
    function test_galleryIsSavedInLightAndDark(data) {
        const gallery = makeGallery(data.palette)
        compare(gallery.pageIsDark, data.dark)
        wait(300)
        const image = grabImage(gallery)
        image.save(testOutputDir + "/chrome_gallery_" + data.tag + ".png")
    }

    function test_pills() {
        const gallery = makeGallery("default_light")
        compare(gallery.emptyPill.width, 0)
        compare(gallery.emptyPill.height, 0)
        verify(!gallery.emptyPill.visible)
        compare(gallery.textPill.height, 24)
        verify(gallery.textPill.showsText)
        verify(gallery.textPill.width > 16)
        // Both numbers given: the surah glyph.
        verify(gallery.surahPill.showsSurah)
        verify(!gallery.surahPill.showsJuz)
        verify(gallery.juzPill.showsJuz)
        compare(gallery.surahPill.height, 24)
        const before = gallery.taps
        mouseClick(gallery.textPill)
        compare(gallery.taps, before + 1)
    }

    function test_edgeWrapBorderFollowsTheOverview() {
        const gallery = makeGallery("default_light")
        compare(gallery.wrapClosed.topBorderOpacity, 1)
        verify(gallery.wrapClosed.sideBordersShown)
        verify(Qt.colorEqual(gallery.wrapClosed.surfaceColor, gallery.wrapClosed.color))
        compare(gallery.wrapHalf.topBorderOpacity, 0.5)
        verify(!gallery.wrapHalf.sideBordersShown)
        verify(!Qt.colorEqual(gallery.wrapHalf.surfaceColor, gallery.wrapHalf.color))
    }

    function test_cancelledPressRunsNothing() {
        const gallery = makeGallery("default_light")
        const button = gallery.pressButton
        const before = gallery.taps
        mousePress(button, button.width / 2, button.height / 2)
        tryVerify(() => button.pressScale < 1, 1000)
        mouseMove(button, button.width / 2, button.height * 6)
        mouseRelease(button, button.width / 2, button.height * 6)
        compare(gallery.taps, before)
        tryCompare(button, "pressScale", 1, 2000)
        mouseClick(button)
        compare(gallery.taps, before + 1)
    }

    function test_progressRows() {
        const gallery = makeGallery("default_light")
        const off = gallery.disabledRow
        verify(!off.model.scrubbable)
        verify(!off.slider.enabled)
        compare(off.model.durationLabel, "--:--")
        compare(off.slider.value, 0.3)
        const row = gallery.scrubRow
        verify(row.model.scrubbable)
        compare(row.model.durationLabel, "60:05")
        compare(row.model.positionLabel, "12:34")
        mouseClick(row.slider, row.slider.width / 2, row.slider.height / 2)
        verify(Math.abs(gallery.seekedTo - 3605000 / 2) < 3605000 * 0.05, "seeks near the middle: " + gallery.seekedTo)
    }

    function test_searchFieldOutlinesInTheAccentWhenFocused() {
        const gallery = makeGallery("default_light")
        const field = gallery.searchField.field
        verify(Qt.colorEqual(field.border.color, AppColors.border))
        gallery.searchField.input.forceActiveFocus()
        verify(Qt.colorEqual(field.border.color, AppColors.accent))
        keyClick(Qt.Key_2)
        compare(gallery.searchField.input.text, "2")
    }

    function test_studyNoteMarkupShowsAsCharacters() {
        const gallery = makeGallery("default_light")
        const text = gallery.waqafat.text
        verify(text.indexOf("<img") < 0)
        verify(text.indexOf("<a ") < 0)
        verify(text.indexOf("&lt;img") >= 0)
        verify(text.indexOf("\uFD3Fالحمد لله رب العالمين\uFD3E") >= 0)
    }

    function test_modeSlotExchangesItsContent() {
        const gallery = makeGallery("default_light")
        compare(gallery.modeSlot.item.height, 36)
        gallery.altMode = true
        tryCompare(gallery.modeSlot, "implicitHeight", 52, 2000)
        compare(gallery.modeSlot.item.height, 52)
    }
}
