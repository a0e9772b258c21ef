import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Settings
import Qirfa.Quran.Reader
import Qirfa.Quran.Reflow
import Qirfa.QuranShell

// The reader at a reflow zoom over the sample pages' geometry and words: the reflowed text
// stands in for the continuous column (its text column within 820, under the header band),
// a drag moves the reader's page, the auto-scroll scrolls it, and 1.0 brings the printed
// pages back; a pressed word opens the printed page's tray over the text. Screenshots go
// beside the test binary.
Item {
    id: root
    width: 500
    height: 900
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    // The reader inside the desktop's reader keys, as the shell hosts it.
    ReaderKeyboardShortcuts {
        id: keys
        anchors.fill: parent
        focus: true
    }
    Component {
        id: readerComponent
        MushafReaderScreen { anchors.fill: parent }
    }

    TestCase {
        name: "ReaderReflow"
        when: windowShown

        property var reader: null

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function init() {
            ReflowPrefs.setZoom(1.0)
            root.width = 500
            root.height = 900
            reader = createTemporaryObject(readerComponent, keys)
            tryVerify(() => reader.state.started && reader.pager !== null)
            // Each case starts at Al-Fatiha (the reader reopens where the last one ended).
            reader.state.jumpToPage(1)
            tryCompare(reader.state, "currentPage", 1)
        }
        function cleanup() {
            ReflowPrefs.setZoom(1.0)
        }

        function openColumn(zoom) {
            ReflowPrefs.setZoom(zoom)
            tryVerify(() => reader.state.continuousMode)
            let column = null
            tryVerify(() => (column = findNamed(reader, "reflowColumn")) !== null)
            tryVerify(() => column.opened && column.shownRows > 0, 30000)
            return column
        }

        function save(name) {
            wait(50)
            const image = grabImage(root)
            image.save(testOutputDir + "/reader_reflow_" + name + ".png")
        }

        function test_theColumnAtAReflowZoom_data() {
            return [
                { tag: "phone 1.2", width: 500, height: 900, zoom: 1.2 },
                { tag: "wide 1.6", width: 1360, height: 980, zoom: 1.6 },
            ]
        }
        function test_theColumnAtAReflowZoom(data) {
            root.width = data.width
            root.height = data.height
            const column = openColumn(data.zoom)
            verify(reader.pager === column)
            compare(column.width, root.width)
            compare(column.textWidth, Math.min(root.width, 820))
            compare(column.zoom, data.zoom)
            // Al-Fatiha from its top, under the header band.
            compare(column.centreSurah, 1)
            verify(column.textTop > 0)
            compare(column.scrollOffset, -column.topInset)
            save(data.tag.replace(" ", "_"))
        }

        // A drag that ends held still, so that the text does not fling on after the release.
        function dragHeld(item, x, y, dy) {
            mousePress(item, x, y)
            const steps = 8
            for (let s = 1; s <= steps; ++s)
                mouseMove(item, x, y + dy * s / steps, 10)
            mouseMove(item, x, y + dy, 150)
            mouseRelease(item, x, y + dy, Qt.LeftButton, Qt.NoModifier, 10)
        }

        function test_aDragMovesTheReadersPage() {
            const column = openColumn(1.6)
            compare(reader.state.currentPage, 1)
            // Up through Al-Fatiha into Al-Baqarah a fifth of a screen at a time: the page chip's
            // page follows the text (Al-Baqarah's rows may still be loading on a busy machine).
            const started = Date.now()
            while (reader.state.currentPage === 1 && Date.now() - started < 30000) {
                const before = column.scrollOffset
                dragHeld(column, 250, 600, -180)
                if (column.scrollOffset === before)
                    wait(100)
            }
            compare(reader.state.currentPage, 2)
            compare(column.centreSurah, 1)
            verify(column.lastSurah >= 2)
        }

        function test_theAutoScrollScrollsTheText() {
            const column = openColumn(1.6)
            const start = column.scrollOffset
            reader.state.toggleAutoScroll()
            verify(reader.state.autoScroll.running)
            tryVerify(() => column.scrollOffset > start + 10, 10000)
            // A drag on the text pauses it.
            mouseDrag(column, 250, 600, 0, 80, Qt.LeftButton, Qt.NoModifier, 10)
            tryVerify(() => !reader.state.autoScroll.running)
        }

        // A right click or a long press on a reflowed word hands the word's page to the tray
        // (the page the tray's leaf shows) and pauses the auto-scroll.
        function test_aPressOnAWordHandsItsPageToTheTray_data() {
            return [
                { tag: "right click", hold: false },
                { tag: "long press", hold: true },
            ]
        }
        function test_aPressOnAWordHandsItsPageToTheTray(data) {
            reader.state.jumpToPage(4)
            tryCompare(reader.state, "currentPage", 4)
            const column = openColumn(1.6)
            compare(reader.state.continuous.reflowTrayPage, 0)
            let rect = Qt.rect(0, 0, 0, 0)
            for (let a = 6; a < 40 && rect.width === 0; ++a) {
                const r = column.wordRectOf(2, a, 1)
                if (r.width > 0 && r.y > column.textTop + 20 && r.y < root.height - 100)
                    rect = r
            }
            verify(rect.width > 0)
            const at = column.mapFromItem(null, rect.x + rect.width / 2, rect.y + rect.height / 2)
            const page = column.pageAt(at.y)
            verify(page >= 3)
            reader.state.toggleAutoScroll()
            verify(reader.state.autoScroll.running)
            if (data.hold) {
                mousePress(column, at.x, at.y, Qt.LeftButton)
                tryCompare(reader.state.continuous, "reflowTrayPage", page, 3000)
                mouseRelease(column, at.x, at.y, Qt.LeftButton)
            } else {
                mouseClick(column, at.x, at.y, Qt.RightButton)
                compare(reader.state.continuous.reflowTrayPage, page)
            }
            verify(!reader.state.autoScroll.running)
        }

        // A selection published into the reflowed text: the tray's ayah washed with its words in
        // the highlight ink (Ayat al-Kursi, its third to fifth words), or a range washed as one
        // shape, on light and dark pages.
        function test_theSelectionIsWashedOverTheReflowedText_data() {
            return [
                { tag: "ayah light 500", page: 42, range: false, theme: "light", width: 500, height: 900 },
                { tag: "ayah dark 1360", page: 42, range: false, theme: "dark", width: 1360, height: 980 },
                { tag: "range light 1360", page: 2, range: true, theme: "light", width: 1360, height: 980 },
                { tag: "range dark 500", page: 2, range: true, theme: "dark", width: 500, height: 900 },
            ]
        }
        function test_theSelectionIsWashedOverTheReflowedText(data) {
            SettingsController.setThemeMode(data.theme)
            root.width = data.width
            root.height = data.height
            reader.state.jumpToPage(data.page)
            tryCompare(reader.state, "currentPage", data.page)
            const column = openColumn(1.6)
            tryVerify(() => reader.state.mushafPalette.isDark === (data.theme === "dark"), 10000)
            const surah = 2, ayah = data.range ? 1 : 255
            tryVerify(() => column.ayahLinesOf(surah, ayah).length > 0, 20000)
            if (data.range)
                column.selectForTesting(2, 0, [], 1, 5)
            else
                column.selectForTesting(2, 255, [3, 4, 5], 0, 0)
            const item = findNamed(column, "reflowHighlightItem")
            verify(item)
            tryVerify(() => item.visible)
            wait(400)
            save("select_" + data.tag.replace(/ /g, "_"))
            column.selectForTesting(0, 0, [], 0, 0)
            tryVerify(() => !item.visible)
            SettingsController.setThemeMode("light")
        }

        // Where a word of an ayah is drawn in the window, the text's slide counted (null when
        // not in view under the text top).
        function wordPoint(column, surah, ayah, word) {
            const r = column.wordRectOf(surah, ayah, word)
            const y = r.y - column.shift
            if (r.width <= 0 || y < column.textTop + 10 || y + r.height > root.height - 60)
                return null
            return column.mapFromItem(null, r.x + r.width / 2, y + r.height / 2)
        }
        // The first ayah from `from` on with its first two words in view.
        function ayahInView(column, surah, from) {
            for (let a = from; a < from + 40; ++a) {
                if (wordPoint(column, surah, a, 1) && wordPoint(column, surah, a, 2))
                    return a
            }
            return 0
        }
        function hostedLeaf() {
            return findNamed(reader, "reflowTrayPage")
        }

        // A pressed reflowed word opens the printed page's tray over the reflowed text: its
        // ayah washed and the text dimmed, the text slid up for the docked tray of a portrait
        // window; another word of the ayah moves the word card; Escape closes it and the marks
        // clear; the hidden leaf then follows the reader's page again.
        function test_aPressedWordOpensTheTray_data() {
            return [
                { tag: "long press 500", hold: true, width: 500, height: 900 },
                { tag: "right click 1360", hold: false, width: 1360, height: 980 },
            ]
        }
        function test_aPressedWordOpensTheTray(data) {
            root.width = data.width
            root.height = data.height
            reader.state.jumpToPage(4)
            tryCompare(reader.state, "currentPage", 4)
            const column = openColumn(1.6)
            let ayah = 0
            tryVerify(() => (ayah = ayahInView(column, 2, 6)) > 0, 20000)
            const at = wordPoint(column, 2, ayah, 1)
            const page = column.pageAt(at.y)
            if (data.hold) {
                mousePress(column, at.x, at.y, Qt.LeftButton)
                tryCompare(reader.state.continuous, "reflowTrayPage", page, 3000)
                tryVerify(() => hostedLeaf() && hostedLeaf().selection.active, 10000)
                verify(hostedLeaf().selection.holding)
                verify(!hostedLeaf().selection.trayOpen)
                mouseRelease(column, at.x, at.y, Qt.LeftButton)
            } else {
                mouseClick(column, at.x, at.y, Qt.RightButton)
            }
            tryVerify(() => hostedLeaf() && hostedLeaf().page === page && hostedLeaf().selection.trayOpen, 10000)
            const sel = hostedLeaf().selection
            compare(sel.surah, 2)
            compare(sel.ayah, ayah)
            compare(sel.selectedWordPosition, 1)
            tryVerify(() => findNamed(reader, "ayahTray") !== null)
            verify(column.dimmed)
            verify(reader.state.selection.pageTrayOpen)
            const wash = findNamed(column, "reflowHighlightItem")
            tryVerify(() => wash.visible)
            if (data.width < 800)
                tryVerify(() => column.shift > 0, 5000)
            else
                compare(column.shift, 0)
            compare(column.shift, reader.state.reflowHost.slide)
            wait(500)
            save("tray_" + data.tag.replace(/ /g, "_"))

            // The second word, where it stands now (the text may have slid).
            const second = wordPoint(column, 2, ayah, 2)
            verify(second)
            mouseClick(findNamed(reader, "ayahTray"), second.x, second.y)
            tryCompare(sel, "selectedWordPosition", 2)
            verify(sel.trayOpen)

            keyClick(Qt.Key_Escape)
            tryVerify(() => !hostedLeaf() || !hostedLeaf().selection.active, 5000)
            tryVerify(() => !column.dimmed)
            tryVerify(() => !wash.visible, 5000)
            tryCompare(column, "shift", 0, 5000)
            tryCompare(reader.state.continuous, "reflowTrayPage", 0, 5000)
            tryCompare(hostedLeaf(), "page", reader.state.currentPage, 5000)
        }

        // A held press dragged onto a later ayah picks the range from the held ayah to it,
        // washed in the reflowed text as one shape.
        function test_aHeldDragPicksARange() {
            reader.state.jumpToPage(4)
            tryCompare(reader.state, "currentPage", 4)
            const column = openColumn(1.6)
            let ayah = 0
            tryVerify(() => (ayah = ayahInView(column, 2, 6)) > 0, 20000)
            let to = 0
            for (let a = ayah + 1; a < ayah + 4 && !to; ++a) {
                if (wordPoint(column, 2, a, 1))
                    to = a
            }
            verify(to > ayah)
            const from = wordPoint(column, 2, ayah, 1)
            const end = wordPoint(column, 2, to, 1)
            mousePress(column, from.x, from.y, Qt.LeftButton)
            tryVerify(() => hostedLeaf() && hostedLeaf().selection.holding && hostedLeaf().selection.active, 10000)
            mouseMove(column, (from.x + end.x) / 2, (from.y + end.y) / 2, -1, Qt.LeftButton)
            mouseMove(column, end.x, end.y, -1, Qt.LeftButton)
            const range = reader.state.controller.rangeSelection
            tryVerify(() => range.range !== undefined && range.range !== null && range.range.toAyah === to, 5000)
            compare(range.range.fromAyah, ayah)
            mouseRelease(column, end.x, end.y, Qt.LeftButton)
            const wash = findNamed(column, "reflowHighlightItem")
            tryVerify(() => wash.visible)
            wait(300)
            save("range_drag")
            range.clear()
            tryVerify(() => !wash.visible, 5000)
        }

        // A recitation published by the playback service over the reflowed text: the recited
        // ayah washed, the frame settled on the recited word, the text following its row up to
        // near the top; a click on the wash hides it until the next ayah; a pause keeps the
        // frame; a wheel turn holds the following off; the end of the recitation clears both.
        function test_theRecitationIsFramedAndFollowed_data() {
            return [
                { tag: "light 500", theme: "light", width: 500, height: 900 },
                { tag: "dark 1360", theme: "dark", width: 1360, height: 980 },
            ]
        }
        function test_theRecitationIsFramedAndFollowed(data) {
            SettingsController.setThemeMode(data.theme)
            root.width = data.width
            root.height = data.height
            reader.state.jumpToPage(2)
            tryCompare(reader.state, "currentPage", 2)
            const column = openColumn(1.6)
            tryVerify(() => reader.state.mushafPalette.isDark === (data.theme === "dark"), 10000)
            tryVerify(() => column.ayahLinesOf(2, 2).length > 0, 20000)
            const start = column.scrollOffset
            verify(recitation.play(2, 2, 3))
            tryVerify(() => column.recitedWordKey() === "2:2:3", 10000)
            compare(column.recitedKey(), "2:2")
            compare(column.shownWashKey(), "2:2")
            const settled = () => {
                const f = column.frameRect(), w = column.wordRectOf(2, 2, 3)
                return f.width > 0 && Math.abs(f.x - w.x) < 0.5 && Math.abs(f.y - w.y) < 0.5
            }
            tryVerify(settled, 5000)
            // Followed: the recited word's ink crosses the line at 18 % of the height.
            const line = 0.18 * root.height
            tryVerify(() => {
                const w = column.wordRectOf(2, 2, 3)
                return settled() && w.y < line && w.y + w.height > line
            }, 5000)
            verify(column.scrollOffset !== start)
            wait(300)
            save("recite_" + data.tag.replace(/ /g, "_"))

            // A click on the wash hides it; the recitation and its frame go on.
            const lines = column.ayahLinesOf(2, 2)
            const on = lines[lines.length - 1]
            const at = column.mapFromItem(null, on.x + on.width / 2, on.y + on.height / 2 - column.shift)
            mouseClick(column, at.x, at.y)
            tryVerify(() => column.shownWashKey() === "")
            compare(column.recitedKey(), "2:2")
            compare(column.recitedWordKey(), "2:2:3")
            // The next ayah washes again; a pause keeps the frame.
            verify(recitation.play(2, 3, 1))
            tryVerify(() => column.recitedWordKey() === "2:3:1")
            compare(column.shownWashKey(), "2:3")
            verify(recitation.play(2, 3, 1, false))
            wait(50)
            compare(column.recitedWordKey(), "2:3:1")
            compare(column.shownWashKey(), "2:3")
            tryVerify(() => column.frameRect().width > 0)
            // A turn of the wheel: the next word does not move the text.
            mouseWheel(column, root.width / 2, root.height / 2, 0, -120)
            const scrolled = column.scrollOffset
            verify(recitation.play(2, 4, 1))
            tryVerify(() => column.recitedWordKey() === "2:4:1")
            wait(500)
            compare(column.scrollOffset, scrolled)
            recitation.stop()
            tryVerify(() => column.frameRect().width === 0, 5000)
            compare(column.shownWashKey(), "")
            SettingsController.setThemeMode("light")
        }

        function test_theTextOpensAtTheReadersPage() {
            reader.state.jumpToPage(4)
            tryCompare(reader.state, "currentPage", 4)
            const column = openColumn(2.0)
            compare(column.centreSurah, 2)
            // The row of the page's first word stands at the text top (it may begin with the
            // last words of page 3).
            verify([3, 4].includes(column.pageAt(column.textTop + 2)))
            save("page_4_zoom_2")
            // Back at 1.0 the printed page comes back at the same page.
            const page = reader.state.currentPage
            verify([3, 4].includes(page))
            ReflowPrefs.setZoom(1.0)
            tryVerify(() => findNamed(reader, "reflowColumn") === null)
            compare(reader.state.currentPage, page)
        }
    }
}
