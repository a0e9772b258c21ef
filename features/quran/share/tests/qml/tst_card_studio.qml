import QtQuick
import QtTest
import Qirfa.Kit
import Qirfa.Quran.Share

// The card studio in its sheet, opened as the reader opens it: the defaults (the night photo
// framed, text 0.92, veil 0.45, the suggested shape), the chips, tiles and sliders changing
// the card at once, a picture of the user's joining the strip at its front, the two exports
// (each saving the options first) and their buttons while one runs, a failed share toasted
// over the open studio, the buttons stacked in a narrow window. Saved in light and dark.
TestCase {
    id: test
    name: "CardStudio"
    when: windowShown
    visible: true
    width: 720
    height: 1000

    Rectangle {
        id: page
        anchors.fill: parent
        color: "#FBF6E9"
    }

    SignalSpy {
        id: closed
        target: shareTest
        signalName: "studioClosed"
    }

    function findByName(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findByName(kids[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item) {
            const inContent = findByName(item.contentItem, name)
            if (inContent)
                return inContent
        }
        return null
    }

    // The studio of the sheet that opened, once it has grown to its place.
    function openStudio(withHeader, dark) {
        closed.clear()
        shareTest.openStudio(page, withHeader, dark)
        let route = null
        tryVerify(() => (route = KitWindow.topRoute()) !== null, 10000)
        let studio = null
        tryVerify(() => (studio = findByName(route, "card-studio")) !== null, 10000)
        tryCompare(route, "progress", 1, 5000)
        return { route: route, studio: studio }
    }

    function closeStudio(opened) {
        keyClick(Qt.Key_Escape)
        tryCompare(closed, "count", 1, 10000)
    }

    function tile(studio, index) {
        const strip = findByName(studio, "card-background-tiles")
        strip.positionViewAtIndex(index, ListView.Contain)
        let found = null
        tryVerify(() => (found = findByName(strip, "card-tile-" + index)) !== null, 5000)
        return found
    }

    function save(opened, file) {
        wait(150)
        grabImage(test).save(testOutputDir + "/" + file)
    }

    function test_opensOnTheDefaultsAndChangesTheCardAtOnce() {
        if (!sampleAssets)
            skip("sample assets not built")
        const opened = openStudio(true, false)
        const studio = opened.studio
        const card = studio.card
        compare(card.title, "صورة الآية")
        compare(card.shapeIndex, 0)
        compare(findByName(studio, "card-studio-scale-slider").value, 0.92)
        fuzzyCompare(findByName(studio, "card-studio-dim-slider").value, 0.45, 1e-9)
        compare(card.tiles.tileIdAt(card.tiles.chosenRow), "libya-isha_1")
        verify(findByName(studio, "card-studio-headers").visible)
        const preview = findByName(studio, "card-studio-preview")
        verify(preview.width <= 460 && preview.height <= 420)
        // Until the photo is decoded and drawn.
        tryVerify(() => card.cardBackgroundShown, 10000)
        save(opened, "card_studio_light.png")

        mouseClick(findByName(studio, "card-shape-1"))
        compare(card.shapeIndex, 1)
        tryVerify(() => Math.abs(preview.height / preview.width - 1.25) < 0.01)
        mouseClick(findByName(studio, "card-header-1"))
        verify(card.headerShown)
        mouseClick(tile(studio, 0)) // the paper
        verify(!card.dimEnabled)
        verify(!findByName(studio, "card-studio-dim").enabled)
        mouseClick(tile(studio, 3)) // a catalogue picture
        verify(card.dimEnabled)
        fuzzyCompare(card.dim, 0.45, 1e-9)
        compare(card.tiles.chosenRow, 3)
        const slider = findByName(studio, "card-studio-scale-slider")
        mouseClick(slider, slider.width * 0.05, slider.height / 2) // right to left: the far end is 1.0
        verify(card.textScale > 0.9)
        closeStudio(opened)
        compare(shareTest.savedOptions(), "") // nothing exported, nothing saved
    }

    // "صورك" opens the dialog; while it is open a second tap opens none; the picture joins
    // the strip at its front, framed, and the same picture again keeps one tile.
    function test_aPictureOfTheUsersJoinsTheStrip() {
        const path = shareTest.writePicture("mine.png", "#336699")
        shareTest.setNextPick(path, true)
        const opened = openStudio(false, false)
        const studio = opened.studio
        const card = studio.card
        verify(!findByName(studio, "card-studio-headers").visible)
        const rows = card.tiles.rowCount()
        mouseClick(tile(studio, 1))
        verify(card.picking)
        mouseClick(tile(studio, 1))
        shareTest.answerPick()
        tryVerify(() => !card.picking, 5000)
        compare(card.tiles.rowCount(), rows + 1)
        compare(card.tiles.chosenRow, 2)
        compare(card.tiles.tileIdAt(2), "file:" + path)
        tryVerify(() => card.cardBackgroundShown, 10000)
        shareTest.setNextPick(path, false)
        mouseClick(tile(studio, 1))
        tryCompare(card.tiles, "chosenRow", 2)
        compare(card.tiles.rowCount(), rows + 1)
        shareTest.setNextPick("", false) // a cancel changes nothing
        mouseClick(tile(studio, 1))
        compare(card.tiles.chosenRow, 2)
        closeStudio(opened)
    }

    // Each export saves the options and shares one file; while it runs both buttons are
    // disabled, the running one with its ring; a failure toasts over the open studio.
    function test_theExportsShareOneFileEach() {
        if (!sampleAssets)
            skip("sample assets not built")
        const opened = openStudio(false, true)
        const studio = opened.studio
        const card = studio.card
        tryVerify(() => card.cardBackgroundShown, 10000)
        save(opened, "card_studio_dark.png")
        const before = shareTest.sharedNames().length
        const image = findByName(studio, "card-studio-share-image")
        const pdf = findByName(studio, "card-studio-share-pdf")
        mouseClick(image)
        compare(card.exporting, "image")
        verify(image.running && image.busy && pdf.busy && !pdf.running)
        mouseClick(pdf) // nothing while one runs
        tryCompare(card, "exporting", "", 60000)
        verify(shareTest.savedOptions().startsWith("{\"background\":\"libya-isha_1\""))
        mouseClick(pdf)
        compare(card.exporting, "pdf")
        tryCompare(card, "exporting", "", 60000)
        compare(shareTest.sharedNames().slice(before), ["البقرة-1.jpg|image/jpeg|البقرة-1|الرسالة",
                                                        "البقرة-1.pdf|application/pdf|البقرة-1|الرسالة"])
        shareTest.failShares(true)
        mouseClick(image)
        tryCompare(card, "exporting", "", 60000)
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "تعذّرت مشاركة الصورة", 5000)
        verify(KitWindow.topRoute() === opened.route)
        shareTest.failShares(false)
        closeStudio(opened)
    }

    // Side by side while both labels fit half the bar, stacked (the image first) when narrow.
    function test_aNarrowWindowStacksTheButtons() {
        const opened = openStudio(false, false)
        const studio = opened.studio
        const image = findByName(studio, "card-studio-share-image")
        const pdf = findByName(studio, "card-studio-share-pdf")
        compare(image.y, pdf.y)
        test.width = 240
        tryVerify(() => pdf.y > image.y)
        compare(image.width, pdf.width)
        save(opened, "card_studio_narrow.png")
        closeStudio(opened)
        test.width = 720
    }
}
