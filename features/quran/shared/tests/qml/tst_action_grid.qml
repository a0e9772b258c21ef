import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Quran.Shared

// The action grid of the tray's tools: lines, empty cells, badges, heights and dimming; the
// grid is saved beside the test binary in light and dark for a look.
TestCase {
    id: testCase
    name: "ActionGrid"
    when: windowShown
    visible: true
    width: 420
    height: 520

    function rowsOf(count, dark) {
        const titles = ["التفسير", "الترجمة", "معاني الكلمات", "الإعراب", "البلاغة", "أسباب النزول", "القراءات"]
        const icons = [0xF518, 0xF1AB, 0xF70E, 0xF687, 0xF56B, 0xF05A, 0xF02E]
        const rows = []
        for (let i = 0; i < count; ++i)
            rows.push({ icon: icons[i % 7], regular: i === 6, title: titles[i % 7],
                        subtitle: i === 0 ? "١٢ آية" : (i === 1 ? "12آية" : ""),
                        count: i === 2 ? 5 : (i === 3 ? 0 : null), dimmed: i === 4,
                        dark: dark, ink: dark ? "#e8e2d4" : "#2b2a27" })
        return rows
    }

    Component {
        id: gridComponent
        Rectangle {
            property alias grid: grid
            property bool dark: false
            width: 400
            height: grid.height + 40
            color: dark ? "#15171a" : "#efe9dc"
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            ActionGrid {
                id: grid
                x: 20; y: 20
                width: 360
                height: implicitHeight
            }
        }
    }

    function makeGrid(count, dark) {
        const holder = createTemporaryObject(gridComponent, testCase, { dark: dark })
        holder.grid.rows = rowsOf(count, dark)
        TestFrames.render(holder)
        return holder
    }

    function cellAt(grid, line, position) {
        return grid.lineRepeater.itemAt(line).cellRepeater.itemAt(position)
    }

    function test_sevenRowsInThreeColumnsMakeThreeLines() {
        const grid = makeGrid(7, false).grid
        compare(grid.lineRepeater.count, 3)
        const last = grid.lineRepeater.itemAt(2)
        compare(last.cellRepeater.count, 3)
        verify(!cellAt(grid, 2, 0).empty)
        verify(cellAt(grid, 2, 1).empty)
        verify(cellAt(grid, 2, 2).empty)
        // The hairlines before the empty cells are transparent; the others are drawn.
        compare(cellAt(grid, 2, 1).divider.color, Qt.rgba(0, 0, 0, 0))
        verify(cellAt(grid, 0, 1).divider.color.a > 0)
        // The empty cells keep the widths of a full line.
        compare(cellAt(grid, 2, 0).width, cellAt(grid, 0, 0).width)
    }

    function test_cellsShowTheirBadgesAndHeights() {
        const grid = makeGrid(7, false).grid
        compare(cellAt(grid, 0, 0).cell.badge.text, "١٢")
        verify(!cellAt(grid, 0, 1).cell.badge.visible)
        compare(cellAt(grid, 0, 2).cell.badge.text, "5")
        verify(!cellAt(grid, 1, 0).cell.badge.visible)
        for (let line = 0; line < 3; ++line)
            compare(grid.lineRepeater.itemAt(line).cellRepeater.itemAt(0).height, 78)
        compare(cellAt(grid, 1, 1).cell.opacity, 0.4)
        compare(cellAt(grid, 1, 0).cell.opacity, 1)
        // The regular bookmark is the tray's bookmark; the title is cut after one line.
        compare(cellAt(grid, 2, 0).cell.glyph, ActionGrids.glyphFor(0xF02E, true))
        compare(cellAt(grid, 2, 0).cell.titleLabel.maximumLineCount, 1)
    }

    // A cell's title and badge are shown as written: a tag in the data is text, not markup.
    function test_cellTextsArePlain() {
        const holder = createTemporaryObject(gridComponent, testCase, { dark: false })
        holder.grid.rows = [{ icon: 0xF518, title: "<b>x</b>", subtitle: "<i>٥</i> آيات", dark: false, ink: "#2b2a27" }]
        TestFrames.render(holder)
        const cell = cellAt(holder.grid, 0, 0).cell
        const plain = Qt.createQmlObject("import QtQuick; Text { textFormat: Text.PlainText; font.pixelSize: 12 }", holder)
        plain.text = "x"
        compare(cell.titleLabel.text, "<b>x</b>")
        verify(cell.titleLabel.implicitWidth > plain.implicitWidth * 3, "" + cell.titleLabel.implicitWidth)
    }

    // A narrow cell: a word wider than it shrinks the title and stays whole; a title of two
    // words that fit still takes two lines at the full size.
    function test_aLongWordShrinksRatherThanBreaks_data() {
        return [{ tag: "one long word", title: "المتشابهات", lines: 1, shrunk: true },
                { tag: "another", title: "الموضوعات", lines: 1, shrunk: true },
                { tag: "two short words", title: "أسباب النزول", lines: 2, shrunk: false }]
    }
    function test_aLongWordShrinksRatherThanBreaks(data) {
        const holder = createTemporaryObject(gridComponent, testCase)
        holder.grid.width = 280
        holder.grid.columns = 4
        holder.grid.lines = 2
        holder.grid.rows = [0, 1, 2, 3].map(i => ({ icon: 0xF518, title: i === 0 ? data.title : "التفسير", dark: false, ink: "#2b2a27" }))
        TestFrames.render(holder)
        const title = cellAt(holder.grid, 0, 0).cell.titleLabel
        compare(title.lineCount, data.lines)
        verify(title.contentWidth <= title.width + 0.5, "the title stays inside its cell")
        compare(title.font.pixelSize < 13, data.shrunk)
    }

    function test_theGridIsSavedInLightAndDark_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_theGridIsSavedInLightAndDark(data) {
        const holder = makeGrid(7, data.dark)
        grabImage(holder).save(testOutputDir + "/action_grid_" + data.tag + ".png")
    }
}
