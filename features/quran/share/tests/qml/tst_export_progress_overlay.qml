import QtQuick
import QtTest
import Qirfa.Kit
import Qirfa.Quran.Share

TestCase {
    id: test
    name: "ExportProgressOverlay"
    when: windowShown
    visible: true
    width: 640
    height: 420

    Rectangle {
        id: page
        anchors.fill: parent
        color: "#FBF6E9"
        property int clicks: 0
        MouseArea {
            anchors.fill: parent
            onClicked: page.clicks++
        }
    }

    function overlaysOn(layer) {
        let n = 0
        for (let i = 0; i < layer.children.length; ++i) {
            if (layer.children[i].objectName === "exportProgressOverlay")
                ++n
        }
        return n
    }

    function findNamed(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    // Shown twice before a dismissal: one entry, showing the second message; it takes the
    // pointer from the page beneath; dismissed, it is gone and its message released.
    function test_shownTwiceIsOneEntry() {
        mouseClick(page, 200, 150)
        compare(page.clicks, 1, "the page takes clicks")
        const overlay = shareTest.overlayFor(page)
        const layer = KitWindow.layer(page)
        overlay.show("جارٍ تجهيز السورة…")
        overlay.show("جارٍ تجهيز الصفحة ٢ من ١٢…")
        compare(overlaysOn(layer), 1)
        const entry = overlay.entry()
        verify(entry !== null)
        compare(findNamed(entry, "exportProgressMessage").text, "جارٍ تجهيز الصفحة ٢ من ١٢…")
        overlay.update("جارٍ تجهيز الصفحة ٣ من ١٢…")
        compare(findNamed(entry, "exportProgressMessage").text, "جارٍ تجهيز الصفحة ٣ من ١٢…")
        mouseClick(page, 20, 20)
        compare(page.clicks, 1)
        waitForRendering(entry)
        grabImage(test.Window.window.contentItem).save(testOutputDir + "/export_progress_overlay.png")
        overlay.dismiss()
        compare(overlaysOn(layer), 0)
        compare(overlay.message, "")
        wait(50)
        mouseClick(page, 200, 150)
        tryCompare(page, "clicks", 2)
        overlay.destroy()
    }

    function test_dismissOfAnOverlayNeverShown() {
        const overlay = shareTest.overlayFor(page)
        overlay.dismiss()
        compare(overlay.message, "")
        compare(overlaysOn(KitWindow.layer(page)), 0)
        overlay.destroy()
    }
}
