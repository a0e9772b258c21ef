import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Kit
import Qirfa.Quran.Reader

// The tray's share button over the sample pages (2:255 selected with its tray open): it opens
// the glass menu "مشاركة الآية" growing from the button (saved in light and dark); Escape and
// a tap on the barrier close it with nothing shared; "مشاركة النص" puts the ayah's text with
// its link on the clipboard and says so; "مشاركة صورة" opens the card studio the first time
// and, once a picture was shared from it, prepares the next under the progress overlay; the
// pictures are saved in the downloads folder, as is the range bar's for a passage.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "ReaderShare"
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

        // Until the route has gone from the screen too (its exit runs after it left the stack).
        function waitGone(route) {
            tryVerify(() => glassMenu() === null, 5000)
            tryVerify(() => !route.visible, 5000)
        }

        function glassMenu() {
            const route = KitWindow.topRoute()
            return route && route.objectName === "glassMenuRoute" ? route : null
        }

        // The share button of the open tray, pressed; answers the opened menu.
        function openShareMenu(gallery) {
            let tray = null
            tryVerify(() => (tray = findByName(gallery.contentItem, "ayahTray")) !== null, 20000)
            tryCompare(tray, "presence", 1, 10000)
            let button = null
            tryVerify(() => (button = findByName(tray, "trayRailButton1")) !== null && button.visible && button.width > 0)
            // Until the rail stands still.
            let was = null
            tryVerify(() => {
                const now = button.mapToItem(null, 0, 0)
                const still = was !== null && Math.abs(now.x - was.x) < 0.01 && Math.abs(now.y - was.y) < 0.01
                was = now
                return still
            }, 5000)
            const box = button.mapToItem(null, 0, 0, button.width, button.height)
            mouseClick(button)
            let menu = null
            tryVerify(() => (menu = glassMenu()) !== null, 10000)
            tryCompare(menu, "progress", 1)
            return { menu: menu, button: button, box: box }
        }

        // The progress overlay's message while one is shown, else null.
        function overlayMessage(gallery) {
            const layer = KitWindow.layer(gallery.contentItem)
            for (let i = 0; layer && i < layer.children.length; ++i) {
                if (layer.children[i].objectName === "exportProgressOverlay")
                    return findByName(layer.children[i], "exportProgressMessage").text
            }
            return null
        }

        // The card studio's sheet, once it stands, else null.
        function studioSheet() {
            const route = KitWindow.topRoute()
            const studio = route ? findInRoute(route, "card-studio") : null
            return studio && route.progress === 1 ? { route: route, studio: studio } : null
        }
        function findInRoute(route, name) {
            return route.contentItem ? findByName(route.contentItem, name) : null
        }

        // With no card options saved, "مشاركة صورة" opens the studio on the defaults (the
        // night photo framed, text 0.92, veil 0.45, the suggested square); its image button
        // saves the JPEG in the downloads folder and keeps the options, so the next picture
        // is made at once under the progress overlay; "تخصيص الصورة" always opens the studio.
        function test_thePictureOfTheAyahGoesThroughTheStudioFirst() {
            if (!sampleAssets)
                skip("sample assets not built")
            shareProbe.forgetCardOptions()
            const gallery = createTemporaryObject(galleryComponent, root)
            let menu = openShareMenu(gallery).menu
            mouseClick(findByName(menu.contentItem, "glassMenuRow-0"))
            waitGone(menu)
            let sheet = null
            tryVerify(() => (sheet = studioSheet()) !== null, 20000)
            const card = sheet.studio.card
            compare(card.tiles.tileIdAt(card.tiles.chosenRow), "libya-isha_1")
            compare(card.textScale, 0.92)
            fuzzyCompare(card.dim, 0.45, 1e-9)
            compare(card.shapeIndex, 0)
            tryVerify(() => card.cardBackgroundShown, 20000)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_share_studio.png")
            mouseClick(findInRoute(sheet.route, "card-studio-share-image"))
            const file = "البَقَرَة-255.jpg"
            tryVerify(() => shareProbe.downloads().indexOf(file) >= 0, 120000, shareProbe.downloads().join(", "))
            compare(shareProbe.imageFormat(file), "jpeg")
            compare(shareProbe.imageSize(file), Qt.size(2160, 2160))
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "حُفظ الملف في مجلد التنزيلات", 10000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => KitWindow.topRoute() === null && !sheet.route.visible, 10000)

            const before = shareProbe.downloads().length
            menu = openShareMenu(gallery).menu
            mouseClick(findByName(menu.contentItem, "glassMenuRow-0"))
            waitGone(menu)
            tryVerify(() => overlayMessage(gallery) === "جارٍ تجهيز الصورة…", 20000)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_share_picture_preparing.png")
            tryVerify(() => shareProbe.downloads().length > before, 120000, shareProbe.downloads().join(", "))
            tryVerify(() => overlayMessage(gallery) === null, 10000)
            verify(studioSheet() === null)

            menu = openShareMenu(gallery).menu
            mouseClick(findByName(menu.contentItem, "glassMenuRow-2"))
            waitGone(menu)
            tryVerify(() => (sheet = studioSheet()) !== null, 20000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => KitWindow.topRoute() === null, 10000)
        }

        // A picked passage of three printed lines comes out portrait, named by its range.
        function test_thePictureOfAPickedPassageIsPortrait() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => gallery.reader !== null && gallery.reader.state.controller !== null, 20000)
            const reader = gallery.reader
            // Until the start selection has settled, then the passage instead.
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            ReaderGallery.pickRange(reader.state.controller, "2:8-9")
            let bar = null
            tryVerify(() => (bar = findByName(reader, "readerRangeBar")) !== null && bar.height > 0, 10000)
            mouseClick(findByName(bar, "shareRange"))
            let menu = null
            tryVerify(() => (menu = glassMenu()) !== null, 10000)
            tryCompare(menu, "progress", 1)
            compare(findByName(menu.contentItem, "glassMenuTitle").text, "مشاركة المقطع")
            mouseClick(findByName(menu.contentItem, "glassMenuRow-0"))
            const file = "البَقَرَة-8-9.jpg"
            // Through the studio when no picture was shared before.
            tryVerify(() => overlayMessage(gallery) !== null || studioSheet() !== null
                      || shareProbe.downloads().indexOf(file) >= 0, 20000)
            const sheet = studioSheet()
            if (sheet !== null) {
                tryVerify(() => sheet.studio.card.cardBackgroundShown, 20000)
                compare(sheet.studio.card.shapeIndex, 1)
                mouseClick(findInRoute(sheet.route, "card-studio-share-image"))
            }
            tryVerify(() => shareProbe.downloads().indexOf(file) >= 0, 120000, shareProbe.downloads().join(", "))
            compare(shareProbe.imageSize(file), Qt.size(2160, 2700))
            if (sheet !== null)
                keyClick(Qt.Key_Escape)
            tryVerify(() => reader.state.rangeActions.range === null, 10000)
        }

        function test_theTraysShareOpensTheMenuAndSharesTheText() {
            if (!sampleAssets)
                skip("sample assets not built")
            // A picture's share puts its message on the clipboard too: start from another text.
            shareProbe.setClipboard("")
            const gallery = createTemporaryObject(galleryComponent, root)
            const opened = openShareMenu(gallery)
            const menu = opened.menu
            compare(findByName(menu.contentItem, "glassMenuTitle").text, "مشاركة الآية")
            compare(findByName(menu.contentItem, "glassMenuRow-0").Accessible.name, "مشاركة صورة")
            compare(findByName(menu.contentItem, "glassMenuRow-1").Accessible.name, "مشاركة النص")
            compare(findByName(menu.contentItem, "glassMenuRow-2").Accessible.name, "تخصيص الصورة")
            // It grows from the button: the anchor is the button's box in the window.
            const box = opened.box
            verify(menu.anchor !== null)
            fuzzyCompare(menu.anchor.x + menu.anchor.width / 2, box.x + box.width / 2, 1)
            fuzzyCompare(menu.anchor.y + menu.anchor.height / 2, box.y + box.height / 2, 1)
            verify(menu.growth.x !== 0 || menu.growth.y !== 0)
            const card = findByName(menu.contentItem, "glassMenuCard")
            compare(card.width, 300)
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_share_menu_light.png")

            // Escape closes it with nothing shared.
            const before = shareProbe.clipboard()
            keyClick(Qt.Key_Escape)
            waitGone(menu)
            compare(shareProbe.clipboard(), before)

            // So does a tap on the barrier, away from the card (opened in the dark theme).
            SettingsController.setThemeMode("dark")
            wait(2000) // the page is drawn again in the dark colours
            const again = openShareMenu(gallery).menu
            grabImage(gallery.contentItem).save(testOutputDir + "/reader_share_menu_dark.png")
            const cardBox = findByName(again.contentItem, "glassMenuCard").mapToItem(null, 0, 0, 300, 10)
            mouseClick(gallery.contentItem, cardBox.x > 100 ? 20 : gallery.width - 20, 20)
            waitGone(again)
            compare(shareProbe.clipboard(), before)
            SettingsController.setThemeMode("light")

            // The text: on the clipboard with the ayah's link, and a toast says so.
            const third = openShareMenu(gallery).menu
            mouseClick(findByName(third.contentItem, "glassMenuRow-1"))
            waitGone(third)
            tryVerify(() => shareProbe.clipboard() !== before, 5000)
            const lines = shareProbe.clipboard().split("\n")
            verify(/\/quran\/2\/255$/.test(lines[lines.length - 1]), lines[lines.length - 1])
            tryVerify(() => AppToast.current !== null && AppToast.current.message === "نُسخ النص، الصقه حيث تريد", 5000)
        }
    }
}
