import QtQuick
import QtTest
import Qirfa.Quran.Tray

// The sheet switch with the stand-in card in a 500 × 900 window: a low ayah docks the card
// with the page shifted, a high one floats it; closing fades a floating card and slides a
// docked one down. The screens are saved beside the test binary for a look.
TestCase {
    id: testCase
    name: "TrayGallery"
    when: windowShown
    visible: true
    width: 500
    height: 900

    Component {
        id: galleryComponent
        TrayGallery { width: 500; height: 900 }
    }

    function save(item, tag) {
        const image = grabImage(item)
        image.save(testOutputDir + "/tray_gallery_" + tag + ".png")
    }

    function test_lowAyahDocksAndSlidesDown() {
        const gallery = createTemporaryObject(galleryComponent, testCase)
        gallery.selectLow()
        verify(gallery.model.docked)
        verify(gallery.model.shift > 0)
        // The ayah's lines sit above the rail once the page has shifted.
        const last = gallery.model.lineRect(gallery.model.lastLine)
        verify(last.y + last.height - gallery.model.shift <= gallery.model.bandBottom + 1)
        tryCompare(gallery.sheet, "value", 1, 2000)
        tryCompare(gallery, "pageShift", gallery.model.shift, 2000)
        save(gallery, "docked")
        gallery.close()
        verify(gallery.sheet.sheetSwitch.going)
        verify(gallery.sheet.sheetSwitch.dockedAtExit)
        tryVerify(function() { return gallery.sheet.value < 0.6 }, 2000)
        compare(gallery.sheet.sheetSwitch.opacity, 1)
        verify(gallery.sheet.sheetSwitch.translation > 0)
        save(gallery, "docked_closing")
        tryCompare(gallery.sheet, "visible", false, 2000)
    }

    function test_highAyahFloatsAndFades() {
        const gallery = createTemporaryObject(galleryComponent, testCase)
        gallery.selectHigh()
        verify(!gallery.model.docked)
        compare(gallery.model.shift, 0)
        // The detail lies below the ayah, beside it.
        const last = gallery.model.lineRect(gallery.model.lastLine)
        verify(gallery.model.detail.y >= last.y + last.height)
        tryCompare(gallery.sheet, "value", 1, 2000)
        save(gallery, "floating")
        gallery.close()
        verify(!gallery.sheet.sheetSwitch.dockedAtExit)
        tryVerify(function() { return gallery.sheet.value < 0.85 }, 2000)
        verify(gallery.sheet.sheetSwitch.opacity < 1)
        compare(gallery.sheet.sheetSwitch.translation, 0)
        save(gallery, "floating_closing")
        tryCompare(gallery.sheet, "visible", false, 2000)
    }
}
