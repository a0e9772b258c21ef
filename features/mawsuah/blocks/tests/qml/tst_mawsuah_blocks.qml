import QtQuick
import QtTest
import Qirfa.Testing
import Qirfa.Theme
import Qirfa.Mawsuah.Blocks

// Every kind of block over the sample article (the test screen's blocks): the look light, dark
// and with a highlight; the hand over a citation; taps on citations and footnote markers,
// reaching the handler the paragraph has now; a drag from one paragraph into the next and
// Ctrl+C; the context menu; a table that fits and one that scrolls from its right edge.
TestCase {
    id: testCase
    name: "MawsuahBlocks"
    when: windowShown
    visible: true
    width: 900
    height: 860

    Component {
        id: listComponent
        MawsuahBlocksList {
            width: testCase.width
            height: testCase.height
            blocks: MawsuahBlocksGallery.blocks
            Rectangle { anchors.fill: parent; z: -1; color: AppColors.background }
        }
    }
    Component {
        id: paragraphComponent
        Item {
            property alias paragraph: para
            property var handler: null
            width: 600
            height: 200
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            MawsuahParagraph {
                id: para
                width: parent.width
                onCitationTapped: (citation) => parent.handler(citation)
            }
        }
    }
    MawsuahBlockState { id: probe }
    SignalSpy { id: footnoteSpy; signalName: "footnoteTapped" }
    SignalSpy { id: citationSpy; signalName: "citationTapped" }

    function blocksList(dark, highlight) {
        blocksTest.prepare(dark === true, true)
        tryVerify(() => MawsuahBlocksGallery.loaded && MawsuahBlocksGallery.blocks.length > 10, 20000)
        const list = createTemporaryObject(listComponent, testCase, { highlight: highlight ?? "" })
        verify(list)
        tryVerify(() => list.list.count > 10)
        return list
    }
    function blockAt(list, index) {
        list.list.positionViewAtIndex(index, ListView.Beginning)
        let view = null
        tryVerify(() => (view = list.list.itemAtIndex(index)) !== null && view.content !== null, 5000)
        return view
    }
    function indexOfKind(list, kind, from) {
        for (let i = from ?? 0; i < list.list.count; ++i) {
            const view = blockAt(list, i)
            if (view.blockState.kind === kind)
                return i
        }
        return -1
    }
    // The centre of the target's first character, in the paragraph's coordinates.
    function targetPoint(paragraph, target) {
        const offset = paragraph.spans.targetOffset(target)
        verify(offset >= 0)
        const r = paragraph.positionToRectangle(offset + 1)
        const s = paragraph.positionToRectangle(offset)
        return Qt.point((r.x + s.x) / 2, r.y + r.height / 2)
    }
    function save(item, name) {
        TestFrames.render(item)
        grabImage(item).save(testOutputDir + "/" + name + ".png")
    }

    function test_everyKind_data() {
        return [
            { tag: "light", dark: false, highlight: "" },
            { tag: "dark", dark: true, highlight: "" },
            { tag: "highlight", dark: false, highlight: "الله" },
        ]
    }
    function test_everyKind(data) {
        const list = blocksList(data.dark, data.highlight)
        const kinds = {}
        for (let i = 0; i < list.list.count; ++i)
            kinds[blockAt(list, i).blockState.kind] = true
        for (const kind of ["heading", "paragraph", "quote", "poetry", "crossReference", "list", "table"])
            verify(kinds[kind], kind)
        list.list.positionViewAtBeginning()
        save(list, "mawsuah_blocks_" + data.tag + "_top")
        for (let i = 0; i < 3; ++i) {
            list.list.positionViewAtEnd()
            TestFrames.render(list)
        }
        save(list, "mawsuah_blocks_" + data.tag + "_end")
        if (data.highlight.length > 0)
            verify(blockAt(list, 2).content.spans.html.indexOf("background-color") >= 0)
    }

    function test_headingsAndListMarkers() {
        const list = blocksList(false)
        // The sample opens with its label paragraph; the first heading after it has the divider.
        compare(blockAt(list, 0).blockState.kind, "paragraph")
        const heading = blockAt(list, 1)
        compare(heading.blockState.level, 1)
        verify(heading.blockState.divider)
        compare(heading.content.text.y, 13)
        // A heading of footnote markers only: an empty line with its spacing.
        let empty = -1
        for (let i = 0; i < list.list.count && empty < 0; ++i) {
            const view = blockAt(list, i)
            if (view.blockState.kind === "heading" && view.blockState.headingText === "")
                empty = i
        }
        verify(empty > 0)
        const emptyView = blockAt(list, empty)
        verify(emptyView.content.text.implicitHeight > 10)
        compare(emptyView.height, 16 + emptyView.content.implicitHeight + 8)
        // The ordered list counts in Arabic-Indic digits.
        let ordered = null
        for (let i = 0; i < list.list.count && !ordered; ++i) {
            const view = blockAt(list, i)
            if (view.blockState.kind === "list" && view.blockState.markers[0] !== "•")
                ordered = view
        }
        verify(ordered)
        compare(ordered.blockState.markers, ["١.", "٢.", "٣."])
    }

    function test_citationShowsTheHandAndTaps() {
        const list = blocksList(false)
        const view = blockAt(list, 2)
        const paragraph = view.content
        verify(paragraph.spans.targetCount >= 2)
        const at = targetPoint(paragraph, 0)
        mouseMove(paragraph, at.x, at.y)
        tryCompare(paragraph.pointer, "cursorShape", Qt.PointingHandCursor)
        const plain = paragraph.positionToRectangle(1)
        mouseMove(paragraph, plain.x, plain.y + plain.height / 2)
        tryCompare(paragraph.pointer, "cursorShape", Qt.IBeamCursor)

        citationSpy.clear()
        footnoteSpy.clear()
        citationSpy.target = list
        footnoteSpy.target = list
        mouseClick(paragraph, at.x, at.y)
        compare(citationSpy.count, 1)
        compare(citationSpy.signalArguments[0][0].surah, 1)
        const note = targetPoint(paragraph, 1)
        mouseClick(paragraph, note.x, note.y)
        compare(footnoteSpy.count, 1)
        compare(footnoteSpy.signalArguments[0][0], 1)
        // Without footnotes (inside a note) the marker still shows but does nothing.
        paragraph.footnotes = false
        mouseClick(paragraph, note.x, note.y)
        compare(footnoteSpy.count, 1)
    }

    function test_aTapReachesTheHandlerOfNow() {
        tryVerify(() => MawsuahBlocksGallery.loaded)
        probe.block = MawsuahBlocksGallery.blocks[2]
        const holder = createTemporaryObject(paragraphComponent, testCase)
        holder.paragraph.runs = probe.runs
        tryVerify(() => holder.paragraph.spans.targetCount > 0)
        let first = 0
        let second = 0
        holder.handler = function (c) { ++first }
        const at = targetPoint(holder.paragraph, 0)
        mouseClick(holder.paragraph, at.x, at.y)
        const builds = holder.paragraph.spans.buildCount
        holder.handler = function (c) { ++second }
        mouseClick(holder.paragraph, at.x, at.y)
        compare(first, 1)
        compare(second, 1)
        compare(holder.paragraph.spans.buildCount, builds)
    }

    function test_dragAcrossParagraphsCopiesBoth() {
        const list = blocksList(false)
        list.list.positionViewAtBeginning()
        const intro = blockAt(list, 0).content
        const heading = blockAt(list, 1).content.text
        const start = intro.positionToRectangle(0)
        const end = heading.positionToRectangle(heading.length)
        mousePress(intro, start.x + 1, start.y + start.height / 2)
        const target = heading.mapToItem(intro, end.x - 1, end.y + end.height / 2)
        mouseMove(intro, (start.x + target.x) / 2, target.y / 2, 20)
        mouseMove(intro, target.x, target.y, 20)
        mouseRelease(intro, target.x, target.y)
        verify(list.textSelection.hasSelection)
        const both = intro.getText(0, intro.length) + "\n" + heading.getText(0, heading.length)
        compare(list.textSelection.selectedText, both)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(blocksTest.clipboardText(), both)
        save(list, "mawsuah_blocks_selection")
        // The context menu's select-all takes every text there is.
        const menu = intro.openMenu(10, 10)
        verify(menu)
        compare(menu.count, 2)
        menu.itemAt(1).triggered()
        verify(list.textSelection.selectedText.length > both.length)
        menu.close()
    }

    function test_tablesFitOrScrollFromTheRight() {
        const list = blocksList(false)
        const fitting = blockAt(list, indexOfKind(list, "table"))
        const fits = fitting.content
        compare(fits.tableState.scrolls, false)
        compare(fits.tableState.columnCount, 3)
        fuzzyCompare(fits.tableState.tableWidth, fits.width, 0.5)
        compare(fits.flickable.interactive, false)
        const wide = blockAt(list, indexOfKind(list, "table", indexOfKind(list, "table") + 1))
        const scrolling = wide.content
        verify(scrolling.tableState.scrolls)
        verify(scrolling.tableState.tableWidth > scrolling.width)
        verify(scrolling.flickable.interactive)
        fuzzyCompare(scrolling.flickable.contentX, scrolling.flickable.contentWidth - scrolling.flickable.width, 0.5)
        // The list's estimate of its end settles once the last blocks have been made.
        for (let i = 0; i < 3; ++i) {
            list.list.positionViewAtEnd()
            TestFrames.render(list)
        }
        save(list, "mawsuah_blocks_wide_table")
    }
}
