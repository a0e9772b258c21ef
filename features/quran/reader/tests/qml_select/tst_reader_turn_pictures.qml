import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Quran.PageView
import Qirfa.Quran.Reader
import Qirfa.QuranShell
import Qirfa.QuranShell.Commands

// The reader over the sample pages turned by its keys: once a turn has shown its leaf, the
// leaf after it the way the reader goes is decoded in the decode worker without waiting for an
// idle moment, and the next key finds its pictures made, decoding nothing on this thread; a key
// to a page never seen has it asked for before the key's handling returns, and reads it from
// its precompiled stream, or compiles its art when the stream is damaged, to the same pixels;
// and after a resize far into the book a key still shows the leaf built beside the view.
Item {
    id: root
    width: 1600
    height: 1000

    // The reader inside the desktop's reader keys, as the shell hosts it; a narrow lane shows
    // one page, the whole width a spread.
    Component {
        id: keyedReader
        MushafTheme {
            width: 1600
            height: 1000
            property double laneWidth: -1
            readonly property alias reader: reader
            ReaderKeyboardShortcuts {
                anchors.fill: parent
                focus: true
                MushafReaderScreen {
                    id: reader
                    anchors.fill: parent
                    contentLaneWidth: laneWidth
                }
            }
        }
    }

    TestCase {
        name: "ReaderTurnPictures"
        when: windowShown

        // Every page picture (LibyanMushafVectorPage) under an item.
        function picturesIn(item, out) {
            if (!item)
                return out
            if (item.parked !== undefined && item.hasPicture !== undefined && item.asset !== undefined)
                out.push(item)
            const kids = item.children
            for (let i = 0; i < kids.length; ++i)
                picturesIn(kids[i], out)
            return out
        }
        function pageOf(picture) {
            const m = /(\d+)\.svgz$/.exec(picture.asset)
            return m ? Number(m[1]) : 0
        }
        // Every page has a view that is not parked and holds its picture.
        function shown(reader, pages) {
            const views = picturesIn(reader, [])
            return pages.every(p => views.some(v => pageOf(v) === p && !v.parked && v.hasPicture))
        }
        function resident(pages) {
            const now = readerProbe.pictures().resident
            return pages.every(p => now.indexOf(p) >= 0)
        }
        // The pages of the leaf `step` leaves from the page's.
        function leafPages(page, spread, step) {
            if (!spread)
                return [page + step]
            const first = 2 * Math.floor((page - 1) / 2) + 1 + 2 * step
            return [first, first + 1]
        }

        function test_aTurnFindsTheLeafItGoesToDecoded_data() {
            return [
                { tag: "spread, onwards", spread: true, page: 101, key: Qt.Key_Left, step: 1 },
                { tag: "spread, backwards", spread: true, page: 121, key: Qt.Key_Right, step: -1 },
                { tag: "one page, onwards", spread: false, page: 141, key: Qt.Key_Left, step: 1 },
            ]
        }
        function test_aTurnFindsTheLeafItGoesToDecoded(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            ReaderGallery.ensureServices()
            const host = createTemporaryObject(keyedReader, root, { laneWidth: data.spread ? -1 : 560 })
            const reader = host.reader
            const state = reader.state
            tryVerify(() => state.controller !== null && state.started, 20000)
            tryCompare(state, "spreadMode", data.spread, 5000)
            state.controller.navigateToPage(data.page)
            tryVerify(() => shown(reader, leafPages(data.page, data.spread, 0)), 60000, "the first leaf shown")

            // The first key: the reader now goes this way, and names the leaf after the one it
            // shows.
            keyClick(data.key)
            const turnedTo = leafPages(data.page, data.spread, data.step)
            tryVerify(() => turnedTo.indexOf(state.controller.currentPage) >= 0, 5000, "the first key turns")
            tryVerify(() => shown(reader, turnedTo), 60000, "the leaf turned to shown")
            // The leaf beside asks for its pictures; they decode in the decode worker at once:
            // none of them waits for an idle moment (which a busy interface may not have before
            // the next key, which would then decode them here).
            const next = leafPages(data.page, data.spread, 2 * data.step)
            const waited = []
            tryVerify(() => {
                const held = readerProbe.pictures().held
                for (const p of next)
                    if (held.indexOf(p) >= 0 && waited.indexOf(p) < 0)
                        waited.push(p)
                return resident(next) && shown(reader, next)
            }, 60000, "the next leaf decoded and shown beside")
            compare(waited, [], "pages of the next leaf that waited for an idle moment")
            grabImage(host).save(testOutputDir + "/reader_turn_pictures_" + (data.spread ? "spread" : "page") + ".png")

            // The next key shows that leaf without a decode on this thread.
            const before = readerProbe.pictures().interfaceDecodes
            keyClick(data.key)
            tryVerify(() => next.indexOf(state.controller.currentPage) >= 0, 5000, "the second key turns")
            tryVerify(() => shown(reader, next), 10000, "the next leaf shown")
            compare(readerProbe.pictures().interfaceDecodes - before, 0, "decodes on the interface thread")
        }

        // Keys on through the book: the labels the leaves draw (names, digits, catchwords) keep
        // their outlines within their bytes, and a key back to the leaf just left draws its
        // labels again without parsing one.
        function test_labelOutlinesStayWithinTheirBytesAsTheReaderTurns() {
            if (!sampleAssets)
                skip("sample assets not built")
            ReaderGallery.ensureServices()
            const host = createTemporaryObject(keyedReader, root, { laneWidth: -1 })
            const reader = host.reader
            const state = reader.state
            tryVerify(() => state.controller !== null && state.started, 20000)
            tryCompare(state, "spreadMode", true, 5000)
            const start = 231
            state.controller.navigateToPage(start)
            tryVerify(() => shown(reader, leafPages(start, true, 0)), 60000, "the first leaf shown")
            waitForRendering(host)
            const first = readerProbe.printLabels()
            const leaves = 12
            for (let step = 1; step <= leaves; ++step) {
                keyClick(Qt.Key_Left)
                tryVerify(() => shown(reader, leafPages(start, true, step)), 60000, "leaf " + step + " shown")
                waitForRendering(host)
                const now = readerProbe.printLabels()
                verify(now.keptBytes > 0 && now.keptBytes <= now.budget,
                       "kept outlines of " + now.keptBytes + " bytes within " + now.budget)
            }
            const before = readerProbe.printLabels().parsed
            verify(before > first.parsed, "the leaves turned to parsed their labels")
            keyClick(Qt.Key_Right)
            tryVerify(() => shown(reader, leafPages(start, true, leaves - 1)), 60000, "the leaf before shown")
            waitForRendering(host)
            compare(readerProbe.printLabels().parsed, before, "labels parsed again on the key back")
            grabImage(host).save(testOutputDir + "/reader_turn_labels_back.png")
        }

        // A key to a page never asked for (nothing warmed around): the page is compiling (or
        // made) by the time the key's handling returns, not once its leaf asks, and the leaf
        // turned to shows it.
        function test_aKeyToAPageNeverSeenAsksForItDuringTheKey_data() {
            return [
                { tag: "one page, onwards", spread: false, page: 301, key: Qt.Key_Left, step: 1 },
                { tag: "spread, backwards", spread: true, page: 351, key: Qt.Key_Right, step: -1 },
            ]
        }
        function test_aKeyToAPageNeverSeenAsksForItDuringTheKey(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            ReaderGallery.ensureServices()
            const host = createTemporaryObject(keyedReader, root, { laneWidth: data.spread ? -1 : 560 })
            const reader = host.reader
            const state = reader.state
            tryVerify(() => state.controller !== null && state.started, 20000)
            tryCompare(state, "spreadMode", data.spread, 5000)
            state.warmNeighbours = false
            state.controller.navigateToPage(data.page)
            tryVerify(() => shown(reader, leafPages(data.page, data.spread, 0)), 60000, "the first leaf shown")
            const target = state.controller.currentPage + (data.spread ? 2 : 1) * data.step
            verify(!resident([target]), "the page turned to is not made before the key")

            keyClick(data.key)
            compare(state.controller.currentPage, target, "the key turns")
            const now = readerProbe.pictures()
            verify(now.compiling.indexOf(target) >= 0 || now.resident.indexOf(target) >= 0,
                   "the page turned to in the compile worker as the key returns: " + JSON.stringify(now.compiling))
            tryVerify(() => shown(reader, leafPages(target, data.spread, 0)), 60000, "the leaf turned to shown")
            grabImage(host).save(testOutputDir + "/reader_turn_cold_" + (data.spread ? "spread" : "page") + ".png")
        }

        // The reader's pager (the list of leaves) under an item.
        function pagerIn(item) {
            if (!item)
                return null
            if (item.pagerController !== undefined && item.position !== undefined && item.visible)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = pagerIn(kids[i])
                if (found)
                    return found
            }
            return null
        }

        // Without the warm-up, a key onto the leaf built beside the view shows that same leaf:
        // the pager's place stays between the leaf left and the one turned to while the key is
        // handled, so no leaf is given back and made again within it. The window is resized
        // far into the book first, which moves the list's origin off the content's zero.
        function test_aKeyAfterAResizeKeepsTheLeavesBesideTheView_data() {
            return [
                { tag: "one page", spread: false, page: 301, key: Qt.Key_Left, step: 1 },
                { tag: "spread", spread: true, page: 351, key: Qt.Key_Right, step: -1 },
            ]
        }
        function test_aKeyAfterAResizeKeepsTheLeavesBesideTheView(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            ReaderGallery.ensureServices()
            const host = createTemporaryObject(keyedReader, root, { laneWidth: data.spread ? -1 : 560 })
            const reader = host.reader
            const state = reader.state
            tryVerify(() => state.controller !== null && state.started, 20000)
            tryCompare(state, "spreadMode", data.spread, 5000)
            state.warmNeighbours = false
            state.controller.navigateToPage(121)
            tryVerify(() => shown(reader, leafPages(121, data.spread, 0)), 60000, "the first leaf shown")
            host.width = 1400
            host.laneWidth = data.spread ? -1 : 480
            const pager = pagerIn(reader)
            verify(pager, "the pager found")
            tryVerify(() => pager.width > 0 && Array.from(pager.contentItem.children).some(c => c.width === pager.width),
                      10000, "the leaves resized")
            state.controller.navigateToPage(data.page)
            tryVerify(() => shown(reader, leafPages(data.page, data.spread, 0)), 60000, "the leaf shown")
            const from = Math.round(pager.position)
            const to = from + data.step
            // The leaf beside the view, built ahead between frames.
            const turnedTo = leafPages(state.controller.currentPage, data.spread, data.step)
            tryVerify(() => picturesIn(pager, []).some(v => pageOf(v) === turnedTo[0]), 20000, "the leaf beside built")
            const ahead = picturesIn(pager, []).filter(v => pageOf(v) === turnedTo[0])

            const places = []
            const record = () => places.push(pager.position)
            pager.positionChanged.connect(record)
            keyClick(data.key)
            pager.positionChanged.disconnect(record)
            compare(turnedTo.indexOf(state.controller.currentPage) >= 0, true, "the key turns")
            const strays = places.filter(p => p < Math.min(from, to) - 0.001 || p > Math.max(from, to) + 0.001)
            compare(strays, [], "places outside the turn while the key was handled (from " + from + " to " + to + ")")
            tryVerify(() => shown(reader, turnedTo), 60000, "the leaf turned to shown")
            const showing = picturesIn(pager, []).find(v => pageOf(v) === turnedTo[0] && !v.parked)
            verify(ahead.indexOf(showing) >= 0, "the leaf shown is the one built beside the view")
            grabImage(host).save(testOutputDir + "/reader_turn_after_resize_" + (data.spread ? "spread" : "page") + ".png")
        }

        // A key to a page never seen reads it from its precompiled stream, not its art; with the
        // stream damaged the key still shows the page, compiled from its art, and the page's
        // view draws the same pixels either way.
        function turnToAPageNeverSeen(page) {
            const host = keyedReader.createObject(root, { laneWidth: 560 })
            const reader = host.reader
            const state = reader.state
            tryVerify(() => state.controller !== null && state.started, 20000)
            tryCompare(state, "spreadMode", false, 5000)
            state.warmNeighbours = false
            state.controller.navigateToPage(page - 1)
            tryVerify(() => shown(reader, [page - 1]), 60000, "the first page shown")
            verify(!resident([page]), "the page turned to is not made before the key")
            keyClick(Qt.Key_Left)
            compare(state.controller.currentPage, page, "the key turns")
            tryVerify(() => shown(reader, [page]), 60000, "the page turned to shown")
            const view = picturesIn(reader, []).find(v => pageOf(v) === page && !v.parked)
            tryVerify(() => view.drawState === LibyanMushafVectorPage.Snapshot, 20000, "the page's snapshot shown")
            const image = grabImage(view)
            host.destroy()
            return image
        }
        function test_aPageNeverSeenIsReadFromItsStream() {
            if (!sampleAssets)
                skip("sample assets not built")
            ReaderGallery.ensureServices()
            const page = 452
            readerProbe.forgetPictures()
            const fromStream = turnToAPageNeverSeen(page)
            verify(readerProbe.pictures().fromArt.indexOf(page) < 0, "the page read from its stream")
            tryVerify(() => picturesIn(root, []).length === 0, 10000, "the first reader gone")

            readerProbe.forgetPictures()
            readerProbe.damageStream(page)
            const fromArt = turnToAPageNeverSeen(page)
            verify(readerProbe.pictures().fromArt.indexOf(page) >= 0, "the page compiled from its art")
            tryVerify(() => picturesIn(root, []).length === 0, 10000, "the second reader gone")
            readerProbe.forgetPictures()
            fromStream.save(testOutputDir + "/reader_turn_from_stream.png")
            fromArt.save(testOutputDir + "/reader_turn_from_art.png")
            verify(fromStream.equals(fromArt), "the same pixels from the stream and from the art")
        }
    }
}
