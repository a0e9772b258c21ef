import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Reader
import "reader_menu_rows.js" as MenuRows

// The tafsir under the ayahs as the reader and its tray open it, over the sample pages: the
// menu's "التفسير تحت الآيات" opens it at the page's first ayah (or the place it was left on,
// when that lies on the page), closing it on an ayah of another page turns the reader there,
// and the tray's rail entry opens it at the tray's ayah with the tray's book, the tray gone.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "ReaderTafsirUnder"
        when: windowShown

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
            if (item.contentItem && item.contentItem !== item)
                return findByName(item.contentItem, name)
            return null
        }
        function cleanup() {
            while (KitWindow.topRoute())
                KitWindow.topRoute().dismiss()
        }

        // What the next push of the library asks for. `again`, while nothing is pushed, may do
        // its part again (a click a loaded machine lost); `describe` says where it stands.
        function nextPush(action, again, describe) {
            let pushed = null
            const catchPush = (screen, properties) => { pushed = { screen: screen, properties: properties } }
            screenProbe.pushed.connect(catchPush)
            action()
            for (let look = 0; look < 200 && pushed === null; ++look) {
                wait(100)
                if (pushed === null && again && look % 20 === 19)
                    again()
            }
            screenProbe.pushed.disconnect(catchPush)
            verify(pushed !== null, "nothing pushed" + (describe ? "; " + describe() : ""))
            return pushed
        }
        // The reader standing on a page with its bars, the gallery's tray dismissed.
        function readerOn(gallery, page) {
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            findByName(gallery.contentItem, "ayahTray").selection.dismiss()
            const reader = findByName(gallery.contentItem, "readerScreen")
            reader.state.jumpToPage(page)
            tryCompare(reader.state.controller, "currentPage", page, 10000)
            reader.state.showControls()
            return reader
        }
        // The menu's row, through the menu button. A click on the row the menu did not take
        // (it is still open, the row shown) is made again.
        function fromTheMenu(gallery) {
            let route = null
            let row = null
            let button = null
            return nextPush(() => {
                button = findByName(gallery.contentItem, "reader-menu-button")
                verify(button !== null)
                tryVerify(() => button.visible && button.opacity > 0.9, 5000)
                mouseClick(button)
                tryVerify(() => (route = KitWindow.topRoute()) !== null
                          && (row = findByName(route, "menu-row-tafsir_under_ayahs")) !== null, 10000)
                tryCompare(route, "progress", 1)
                tryVerify(() => MenuRows.rowShown(route, row), 10000)
                mouseClick(row)
            }, () => {
                if (KitWindow.topRoute() === route && route !== null && MenuRows.rowShown(route, row))
                    mouseClick(row)
            }, () => {
                const top = KitWindow.topRoute()
                return "menu " + (top === null ? "closed" : top === route ? "still open" : "another route")
                    + ", its button " + (findByName(gallery.contentItem, "reader-menu-button") === button ? "the same" : "made again")
            })
        }
        function shown(pushed) {
            compare(pushed.screen.url.toString(), "qrc:/qt/qml/Qirfa/Library/qml/TafsirUnderAyahsScreen.qml")
            const screen = pushed.screen.createObject(root, Object.assign({ width: root.width, height: root.height }, pushed.properties))
            verify(screen !== null, pushed.screen.errorString())
            tryCompare(screen.screenState, "loading", false, 20000)
            tryVerify(() => screen.list !== null && screen.list.itemAtIndex(screen.screenState.anchorIndex) !== null, 10000)
            return screen
        }

        function test_theMenuOpensItAndClosingTurnsTheReader() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            // Page 70's first ayah, as the menu opens it there.
            let reader = readerOn(gallery, 70)
            const at70 = fromTheMenu(gallery).properties
            verify(at70.surah >= 2 && at70.ayah >= 1)
            compare(at70.bookId, "")

            reader.state.jumpToPage(50)
            tryCompare(reader.state.controller, "currentPage", 50, 10000)
            reader.state.showControls()
            const pushed = fromTheMenu(gallery)
            const at50 = pushed.properties
            verify(at50.surah * 1000 + at50.ayah < at70.surah * 1000 + at70.ayah)
            const screen = shown(pushed)
            const sst = screen.screenState
            compare(sst.placeSurah, at50.surah)
            compare(sst.placeAyah, at50.ayah)
            // The printed words fade in.
            wait(1200)
            grabImage(root).save(testOutputDir + "/reader_tafsir_under.png")
            // Scrolled on to page 70's second ayah (its first begins on page 69), then closed:
            // the reader turns to page 70.
            const target = { surah: at70.surah, ayah: at70.ayah + 1 }
            const index = sst.indexOf(target.surah, target.ayah)
            verify(index > sst.anchorIndex)
            screen.list.positionViewAtIndex(index, ListView.Beginning)
            screen.list.contentY -= sst.topInset
            tryVerify(() => sst.placeSurah === target.surah && sst.placeAyah === target.ayah, 5000)
            screen.destroy()
            tryCompare(reader.state.controller, "currentPage", 70, 10000)
            // Opened again on page 70, it starts where it stopped.
            reader.state.showControls()
            const again = fromTheMenu(gallery).properties
            compare(again.surah, target.surah)
            compare(again.ayah, target.ayah)
        }

        function test_theTraysEntryOpensItAtTheTraysAyahWithItsBook() {
            if (!sampleAssets)
                skip("sample assets not built")
            const gallery = createTemporaryObject(galleryComponent, root)
            let tray = null
            tryVerify(() => (tray = findByName(gallery.contentItem, "ayahTray")) !== null, 20000)
            const rail = tray.kit.rail
            verify(rail !== null)
            // The tray's book, as its book chooser sets it.
            tray.overlay.tray.chooseTafsir("tafsir_sample_2")
            const pushed = nextPush(() => {
                rail.openMenu("books", Qt.rect(tray.width / 2, tray.height / 2, 40, 40))
                let entry = null
                tryVerify(() => {
                    for (let i = 0; i < rail.menuEntries.length; ++i) {
                        if (rail.menuEntries[i].title === "عرض التفسير تحت كل آية")
                            entry = findByName(tray, "trayMenuEntry" + i)
                    }
                    return entry !== null && entry.visible
                }, 5000)
                wait(300)
                mouseClick(entry)
            })
            compare(pushed.properties.surah, 2)
            compare(pushed.properties.ayah, 255)
            compare(pushed.properties.bookId, "tafsir_sample_2")
            // The tray leaves.
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") === null, 10000)
            const screen = shown(pushed)
            compare(screen.screenState.currentBookId, pushed.properties.bookId)
            compare(screen.screenState.placeAyah, 255)
            screen.destroy()
        }
    }
}
