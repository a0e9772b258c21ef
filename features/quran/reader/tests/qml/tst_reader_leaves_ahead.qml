import QtQuick
import QtTest
import Qirfa.Quran.Reader
import Qirfa.QuranShell.Commands

// The pager's leaves beside the view without the neighbour warm-up: built while the reader
// rests, held without their page or picture, shown as they are by the next key, and given
// back once the reader is far from them. With the warm-up, the neighbour a key brings in.
Item {
    id: root
    width: 900
    height: 1100
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component {
        id: readerComponent
        MushafReaderScreen { anchors.fill: parent }
    }

    TestCase {
        name: "ReaderLeavesAhead"
        when: windowShown

        property var reader: null

        // The first page leaf under an item.
        function leafIn(item) {
            if (!item)
                return null
            if (item.zoomGestures !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = leafIn(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        function leavesIn(item, out) {
            if (!item)
                return out
            if (item.zoomGestures !== undefined) {
                out.push(item)
                return out
            }
            for (let i = 0; i < item.children.length; ++i)
                leavesIn(item.children[i], out)
            return out
        }
        // The leaf's page picture (LibyanMushafAsset).
        function pictureOf(item) {
            if (!item)
                return null
            if (item.parked !== undefined && item.asset !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = pictureOf(item.children[i])
                if (found)
                    return found
            }
            return null
        }
        // The page leaf of the pager's slot, once its loader has made it whole.
        function leafAt(index) {
            const slot = reader.pager.itemAtIndex(index)
            if (!slot)
                return null
            for (let i = 0; i < slot.children.length; ++i) {
                const loader = slot.children[i]
                if (loader.sourceComponent !== undefined)
                    return loader.status === Loader.Ready ? leafIn(loader.item) : null
            }
            return null
        }
        function open(spread, page, warm) {
            root.width = spread ? 1600 : 900
            root.height = spread ? 1000 : 1100
            reader = createTemporaryObject(readerComponent, root)
            tryVerify(() => reader.pager !== null && reader.state.controller !== null)
            reader.state.warmNeighbours = warm === true
            tryCompare(reader.state, "spreadMode", spread)
            reader.state.controller.navigateToPage(page)
            const controller = spread ? reader.state.spreadController : reader.state.pageController
            tryCompare(controller, "position", spread ? Math.floor((page - 1) / 2) : page - 1)
            return controller
        }

        function test_theLeavesBesideTheViewAreBuiltAheadAndGivenBackFarAway_data() {
            return [
                { tag: "one page", spread: false, page: 10 },
                { tag: "spread", spread: true, page: 11 },
            ]
        }
        function test_theLeavesBesideTheViewAreBuiltAheadAndGivenBackFarAway(data) {
            const controller = open(data.spread, data.page)
            const index = Math.round(controller.position)
            // At rest the leaves on both sides exist, held as the pool holds a leaf: no page on
            // the screen's books, no picture.
            tryVerify(() => leafAt(index + 1) !== null && leafAt(index - 1) !== null, 5000)
            for (const i of [index - 1, index + 1]) {
                const leaf = leafAt(i)
                verify(leaf.state.pooled, "leaf " + i + " is held")
                verify(pictureOf(leaf).parked, "leaf " + i + " holds no picture")
            }
            const current = leafAt(index)
            verify(!current.state.pooled)
            verify(!pictureOf(current).parked)
            grabImage(root).save(testOutputDir + "/reader_leaves_ahead_" + (data.spread ? "spread" : "page") + ".png")

            // The key shows the leaf built ahead: the same item, now on the screen's books.
            const ahead = leafAt(index + 1)
            DesktopReaderCommands.nextLeaf()
            tryCompare(controller, "position", index + 1)
            verify(leafAt(index + 1) === ahead, "the leaf built ahead is the one shown")
            verify(!ahead.state.pooled)
            verify(!pictureOf(ahead).parked, "its picture is asked for")
            // The leaf just left is held in its turn.
            verify(leafAt(index) === current)
            verify(current.state.pooled)
            tryVerify(() => leafAt(index + 2) !== null, 5000)

            // Far away: only the leaves about the new place are kept.
            reader.state.controller.navigateToPage(data.spread ? 301 : 300)
            const far = data.spread ? 150 : 299
            tryCompare(controller, "position", far)
            tryVerify(() => leafAt(far + 1) !== null && leafAt(far - 1) !== null, 5000)
            const kept = leavesIn(reader.pager.contentItem, [])
            // Three leaves, two pages each in a spread; and none of the pages left behind.
            verify(kept.length <= (data.spread ? 6 : 3), kept.length + " leaves kept")
            for (const leaf of kept)
                verify(Math.abs(leaf.page - (data.spread ? 301 : 300)) <= 3, "a leaf of page " + leaf.page + " is kept")
        }

        // With the warm-up the neighbour a key brings beside the view is a pooled leaf given a
        // new page: inside the key it stays held (no page data, no picture, nothing for the
        // turn's first frame to lay out), and once that frame has swapped it is on the
        // screen's books with its picture asked for, as a neighbour built at rest is.
        function test_theNeighbourAKeyBringsComesBackAfterTheFirstFrame_data() {
            return [
                { tag: "one page", spread: false, page: 10 },
                { tag: "spread", spread: true, page: 11 },
            ]
        }
        function test_theNeighbourAKeyBringsComesBackAfterTheFirstFrame(data) {
            const controller = open(data.spread, data.page, true)
            let index = Math.round(controller.position)
            tryVerify(() => leafAt(index + 1) !== null && leafAt(index - 1) !== null, 5000)
            // A first turn fills the pool with the leaf it leaves behind.
            DesktopReaderCommands.nextLeaf()
            tryCompare(controller, "position", index + 1)
            index += 1
            tryVerify(() => leafAt(index + 1) !== null && !leafAt(index + 1).state.pooled, 5000)

            DesktopReaderCommands.nextLeaf()
            // Inside the key: the new neighbour's slot exists, its leaf held.
            compare(Math.round(controller.position), index + 1)
            const neighbour = leafAt(index + 2)
            verify(neighbour !== null, "the neighbour's slot is filled from the pool")
            const first = data.spread ? 2 * (index + 2) + 1 : index + 3
            verify(neighbour.page === first || (data.spread && neighbour.page === first + 1), "page " + neighbour.page)
            verify(neighbour.state.pooled, "held through the key")
            verify(pictureOf(neighbour).parked, "no picture asked for in the key")
            // The page turned to is on the screen at once.
            verify(!leafAt(index + 1).state.pooled)
            verify(!pictureOf(leafAt(index + 1)).parked)

            // After the first frame it has caught up.
            tryVerify(() => !neighbour.state.pooled, 5000)
            verify(!pictureOf(neighbour).parked)
        }
    }
}
