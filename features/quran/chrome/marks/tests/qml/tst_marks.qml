import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.PrintLabels
import Qirfa.Quran.Chrome.Marks

TestCase {
    id: testCase
    name: "ChromeMarks"
    when: windowShown
    visible: true
    width: 1180
    height: 900

    Component {
        id: galleryComponent
        MarksGallery {}
    }

    function makeGallery(paletteId) {
        const gallery = createTemporaryObject(galleryComponent, testCase, { paletteId: paletteId || "default_light" })
        verify(gallery)
        tryVerify(() => MushafPrintLabels.revision >= 1, 5000, "the fixture labels load")
        TestFrames.render(gallery)
        return gallery
    }

    function save(item, name) {
        const image = grabImage(item)
        image.save(testOutputDir + "/" + name + ".png")
    }

    function test_galleryIsSavedInLightAndDark_data() {
        return [{ tag: "light", palette: "default_light" }, { tag: "dark", palette: "default_dark" }]
    }
    function test_galleryIsSavedInLightAndDark(data) {
        const gallery = makeGallery(data.palette)
        // Time for the return cards' page art.
        wait(1200)
        save(gallery, "marks_gallery_" + data.tag)
    }

    function test_sheetSearchOnlyAboveEightPages() {
        const gallery = makeGallery()
        verify(!gallery.threeSheet.searchField.visible)
        verify(gallery.twelveSheet.searchField.visible)
        compare(gallery.threeSheet.rowsRepeater.count, 3)
        // "٥" (Arabic-Indic five) keeps the pages whose number holds a 5.
        compare(gallery.twelveSheet.state.query, "٥")
        compare(gallery.twelveSheet.rowsRepeater.count, 9)
        compare(gallery.twelveSheet.countLabel.text, "12 صفحة")
        verify(gallery.emptySheet.emptyLabel.visible)
        compare(gallery.emptySheet.emptyLabel.text, "لا توجد صفحات محفوظة بعد.")
        verify(!gallery.emptySheet.countLabel.visible)
    }

    function test_sheetTrashRemovesAtOnce() {
        marksTest.setSavedPages(["3", "x", "50", "106"])
        const gallery = makeGallery()
        const sheet = gallery.threeSheet
        let changes = 0
        sheet.state.changed.connect(() => changes++)
        const row = sheet.rowsRepeater.itemAt(1)
        compare(row.row.page, 50)
        mouseClick(row.trash)
        tryCompare(sheet.rowsRepeater, "count", 2)
        compare(changes, 1)
        compare(marksTest.savedPages(), ["3", "106"])
    }

    function test_sheetRowTapClosesWithThePage() {
        const gallery = makeGallery()
        const sheet = gallery.threeSheet
        let chosen = 0
        sheet.pageChosen.connect((page) => chosen = page)
        mouseClick(sheet.rowsRepeater.itemAt(2), 150, 20)
        compare(chosen, 106)
    }

    function test_returnCard() {
        const gallery = makeGallery()
        compare(gallery.restingCard.opacity, 1)
        fuzzyCompare(gallery.restingCard.state.thumbnailHeight, 93.6, 0.01)
        fuzzyCompare(gallery.draggedCard.state.thumbnailHeight, 90.23, 0.01)
        fuzzyCompare(gallery.draggedCard.opacity, 1 - Math.sqrt(30 * 30 + 12 * 12) / 120, 0.001)
        let dismissed = 0
        gallery.restingCard.dismissAction = () => dismissed++
        // A slow drag of 20 springs back; one of 60 dismisses.
        const card = gallery.restingCard
        mouseDrag(card, 30, 40, 20, 0, Qt.LeftButton, Qt.NoModifier, 400)
        tryCompare(card, "shiftX", 0)
        compare(dismissed, 0)
        mouseDrag(card, 30, 40, 60, 0, Qt.LeftButton, Qt.NoModifier, 400)
        compare(dismissed, 1)
    }

    function test_swatchesPickAndShowTheSelection() {
        const gallery = makeGallery()
        const row = gallery.swatches
        compare(row.swatches.count, 6)
        const before = gallery.picks
        mouseClick(row.swatches.itemAt(4))
        compare(gallery.picks, before + 1)
        compare(gallery.lastPick, 4)
    }

    function test_stripOpensBelowNearTheTopElseAbove() {
        const gallery = makeGallery()
        tryVerify(() => gallery.hoverTop.popup.opened)
        tryVerify(() => gallery.hoverLow.popup.opened)
        verify(gallery.hoverTop.state.below)
        verify(!gallery.hoverLow.state.below)
        compare(gallery.hoverTop.popup.y, gallery.hoverTop.height + 8)
        compare(gallery.hoverLow.popup.y, -8 - gallery.hoverLow.strip.implicitHeight)
        // A pick in the strip hides it.
        const before = gallery.picks
        gallery.hoverLow.strip.swatches.pickAction(1)
        compare(gallery.picks, before + 1)
        tryVerify(() => !gallery.hoverLow.popup.visible)
        verify(!gallery.hoverLow.state.shown)
    }

    function test_rangeBarWhileSharing() {
        const gallery = makeGallery()
        compare(gallery.idleBar.label, "3 آيات · 5–7")
        compare(gallery.sharingBar.label, "آية واحدة")
        verify(gallery.idleBar.copyButton.active)
        verify(!gallery.sharingBar.copyButton.active)
        verify(!gallery.sharingBar.shareButton.active)
        verify(gallery.sharingBar.shareButton.busy)
        verify(gallery.sharingBar.clearButton.active)
        const before = gallery.clears
        mouseClick(gallery.sharingBar.clearButton)
        compare(gallery.clears, before + 1)
    }
}
