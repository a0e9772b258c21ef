import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Quran.Reader
import Qirfa.Quran.Reflow

// The reader at a reflow zoom over the sample pages' geometry and words: the reflowed text
// stands in for the continuous column (its text column within 820, under the header band),
// a drag moves the reader's page, the auto-scroll scrolls it, and 1.0 brings the printed
// pages back. Screenshots go beside the test binary.
Item {
    id: root
    width: 500
    height: 900
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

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
            reader = createTemporaryObject(readerComponent, root)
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

        function test_aDragMovesTheReadersPage() {
            const column = openColumn(1.6)
            compare(reader.state.currentPage, 1)
            // Up through Al-Fatiha into Al-Baqarah: the page chip's page follows the text.
            for (let i = 0; i < 30 && reader.state.currentPage === 1; ++i) {
                mouseDrag(column, 250, 700, 0, -400, Qt.LeftButton, Qt.NoModifier, 10)
                wait(20)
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
