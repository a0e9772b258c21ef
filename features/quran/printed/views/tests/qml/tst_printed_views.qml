import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Quran.Printed

// The printed views over the test world, offscreen: the whole block printed or the whole block
// typed, word boxes right to left, a single word and its fallback made only while it shows,
// a word's outline cut once for every view showing it, marked words in one painted row, and
// the strip's taps.
Item {
    id: top
    width: 600
    height: 800

    Component {
        id: ayahView
        PrintedAyah { width: 600; surah: 5; ayah: 1; size: 40; color: "black"; fallbackText: "نص مكتوب" }
    }
    Component {
        id: wordView
        PrintedWord { surah: 5; ayah: 1; word: 2; size: 40; color: "black"; fallbackText: "كلمة" }
    }
    Component {
        id: inputsSpy
        SignalSpy { signalName: "inputsChanged" }
    }
    Component {
        id: stripView
        MushafAyahLine { width: 400 }
    }

    TestCase {
        name: "PrintedViews"
        when: windowShown

        function findAll(item, test, found) {
            found = found || []
            if (test(item))
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], test, found)
            return found
        }
        function wordItems(root) {
            return findAll(root, function(item) { return item.toString().indexOf("PrintedWordItem") >= 0 && item.visible })
        }

        function test_printedAyahShowsItsWordsRightToLeft() {
            const view = createTemporaryObject(ayahView, top)
            tryCompare(view, "printed", true)
            tryVerify(function() { return wordItems(view).length === 3 })
            const items = wordItems(view)
            verify(items[0].mapToItem(view, 0, 0).x > items[1].mapToItem(view, 0, 0).x)
            compare(view.Accessible.name, "نص مكتوب")
            compare(view.implicitHeight, 40)
            const image = grabImage(view)
            verify(image.width > 0)
        }

        // A word box holds its ink and, only for the views that ask for them, the frame, the
        // concealed bar and the outline over it: two items a word otherwise.
        function test_wordBoxMarksOnlyWhenAsked_data() {
            return [
                { tag: "plain", props: {}, perWord: 2, bars: 0, outlines: 0, faded: 0 },
                { tag: "second word concealed", props: { hidden: n => n === 2 }, perWord: -1, bars: 1, outlines: 0, faded: 1 },
                { tag: "third word outlined", props: { outlineColor: n => n === 3 ? "red" : null }, perWord: -1, bars: 0, outlines: 1, faded: 0 },
                { tag: "boxes framed", props: { boxFrameColor: "gray" }, perWord: -1, bars: 0, outlines: 0, faded: 0 }
            ]
        }
        function test_wordBoxMarksOnlyWhenAsked(data) {
            const view = createTemporaryObject(ayahView, top, data.props)
            tryCompare(view, "printed", true)
            tryVerify(function() { return wordItems(view).length === 3 })
            const inks = wordItems(view)
            if (data.perWord > 0) {
                for (const ink of inks)
                    compare(findAll(ink.parent, function() { return true }).length, data.perWord)
            }
            const shown = function(item) { return item.visible && item.opacity > 0.99 }
            // The concealed bar is 0.62 of the size high; the outline is stroked 1.1 wide.
            const bars = function() {
                return findAll(view, function(item) { return item.height === 0.62 * 40 && shown(item) && shown(item.parent) }).length
            }
            tryVerify(function() { return bars() === data.bars }, 3000, "concealed bars: " + bars())
            compare(findAll(view, function(item) { return item.border !== undefined && item.border.width === 1.1 && item.visible }).length,
                    data.outlines)
            tryVerify(function() { return inks.filter(function(ink) { return ink.opacity < 0.01 }).length === data.faded })
        }

        function inkOf(view) {
            return findAll(view, function(item) { return item.objectName === "printedAyahInk" })[0]
        }
        // How many pixels of two grabs of the same size differ by more than a quarter in a
        // channel (a word drawn a fraction of a pixel apart differs only at its edges).
        function differingPixels(a, b) {
            let n = 0
            for (let y = 0; y < a.height; ++y) {
                for (let x = 0; x < a.width; ++x) {
                    const p = a.pixel(x, y)
                    const q = b.pixel(x, y)
                    if (Math.abs(p.r - q.r) > 0.25 || Math.abs(p.g - q.g) > 0.25 || Math.abs(p.b - q.b) > 0.25
                            || Math.abs(p.a - q.a) > 0.25)
                        ++n
                }
            }
            return n
        }

        function inkedPixels(image) {
            let n = 0
            for (let y = 0; y < image.height; ++y) {
                for (let x = 0; x < image.width; ++x) {
                    if (image.pixel(x, y).a > 0.25)
                        ++n
                }
            }
            return n
        }

        // The rows painted by one item show what an item a word shows: every word in its box,
        // in its own colour, over one or two pages and one or more rows.
        function test_paintedRowsShowWhatWordItemsShow_data() {
            return [
                { tag: "plain", props: {}, words: 3 },
                { tag: "second word in the accent", props: { wordColor: n => n === 2 ? "#3F7FB0" : null }, words: 3 },
                { tag: "rows of a narrow view", props: { width: 150 }, words: 3 },
                { tag: "ayah over two pages", props: { surah: 200, ayah: 1, wordColor: n => n === 3 ? "#9B6B3F" : null }, words: 3 },
                { tag: "six words", props: { surah: 70, ayah: 1 }, words: 6 },
                { tag: "second and third words marked", props: { markedWords: [2, 3], markedColor: "#4F8F5F" }, words: 3 },
                { tag: "marked, one coloured apart", props: { markedWords: [1, 2], markedColor: "#4F8F5F",
                                                              wordColor: n => n === 2 ? "#3F7FB0" : null }, words: 3 }
            ]
        }
        function test_paintedRowsShowWhatWordItemsShow(data) {
            const perWord = createTemporaryObject(ayahView, top, data.props)
            const painted = createTemporaryObject(ayahView, top, Object.assign({ paintedRows: true, y: 400 }, data.props))
            tryCompare(perWord, "printed", true)
            tryCompare(painted, "printed", true)
            tryVerify(function() { return wordItems(perWord).length === data.words })
            compare(wordItems(painted).length, 0)
            const ink = inkOf(painted)
            tryCompare(ink, "inkedWords", data.words)
            verify(ink.visible)
            verify(!inkOf(perWord).visible)
            compare(painted.implicitHeight, perWord.implicitHeight)
            if (data.props.wordColor || data.props.markedWords) {
                for (let n = 1; n <= data.words; ++n) {
                    const coloured = data.props.wordColor ? data.props.wordColor(n) : null
                    const marked = data.props.markedWords && data.props.markedWords.indexOf(n) >= 0
                    const given = coloured ? coloured : (marked ? data.props.markedColor : null)
                    compare(String(ink.inkOf(n)), String(given ? PrintedViews.legibleOn(given, painted.surface, false) : painted.color))
                }
            }
            // Past the fade-in of both.
            wait(300)
            const a = grabImage(perWord)
            const b = grabImage(painted)
            compare(b.width, a.width)
            compare(b.height, a.height)
            const differing = differingPixels(a, b)
            verify(differing <= a.width * a.height / 200, "pixels differing: " + differing)
            // Not blank: the words' ink is there.
            verify(inkedPixels(b) > 20 * data.words, "inked pixels: " + inkedPixels(b))
        }

        // A painted view given another ayah keeps its items and repaints; a word marked over
        // its ink brings back the item a word.
        function test_paintedRowsTakeAnotherAyahInPlace() {
            const view = createTemporaryObject(ayahView, top, { paintedRows: true })
            const ink = inkOf(view)
            tryCompare(ink, "inkedWords", 3)
            const items = findAll(view, function() { return true }).length
            view.surah = 70
            view.ayah = 1
            tryCompare(ink, "inkedWords", 6)
            compare(findAll(view, function() { return true }).length, items)
            compare(wordItems(view).length, 0)
            view.hidden = n => n === 2
            tryVerify(function() { return wordItems(view).length === 6 })
            verify(!ink.visible)
        }

        // A painted view given another ayah and its marks at once takes them in once, at the
        // frame's polish, rather than once for each: the worker is handed only the words shown.
        function test_paintedRowsTakeAnAyahAndItsMarksAtOnce() {
            const other = createTemporaryObject(ayahView, top, { surah: 70, ayah: 1, y: 400 })
            const view = createTemporaryObject(ayahView, top, { paintedRows: true })
            tryCompare(other, "printed", true)
            const ink = inkOf(view)
            tryCompare(ink, "inkedWords", 3)
            const spy = createTemporaryObject(inputsSpy, top, { target: ink })
            view.markedWords = [2, 5]
            view.markedColor = "#3F7FB0"
            view.surah = 70
            view.ayah = 1
            compare(spy.count, 0)
            tryCompare(ink, "inkedWords", 6)
            wait(50)
            compare(spy.count, 1)
            const marked = String(PrintedViews.legibleOn("#3F7FB0", view.surface, false))
            for (let n = 1; n <= 6; ++n)
                compare(String(ink.inkOf(n)), n === 2 || n === 5 ? marked : String(view.color), "word " + n)
        }

        // A word shown by several views, and repainted, is cut from its page once: both views
        // painting their rows (and each of them twice) fill the same three outlines.
        function test_aWordIsCutFromItsPageOnce_data() {
            return [
                { tag: "rows in one item", props: { paintedRows: true } },
                { tag: "an item a word", props: {} }
            ]
        }
        function test_aWordIsCutFromItsPageOnce(data) {
            wordPaths.clear()
            const first = createTemporaryObject(ayahView, top, data.props)
            const second = createTemporaryObject(ayahView, top, Object.assign({ y: 300 }, data.props))
            tryCompare(first, "printed", true)
            tryCompare(second, "printed", true)
            wait(300)
            grabImage(first)
            grabImage(second)
            first.color = "#3F7FB0"
            second.color = "#3F7FB0"
            wait(50)
            const a = grabImage(first)
            grabImage(second)
            // Cut while painting or ahead on the store's worker, but once; painted again from
            // the store (the outline, or the rows' fills made ahead from it).
            compare(wordPaths.builds() + wordPaths.prepared(), 3)
            const fromStore = wordPaths.reuses() + wordPaths.fillsGiven()
            verify(fromStore >= 3, "reuses: " + wordPaths.reuses() + ", fills: " + wordPaths.fillsGiven())
            verify(inkedPixels(a) > 60)
        }

        // Painted rows outside the window wait for their words to be cut and filled on the
        // store's worker, then copy them: nothing is cut or filled here, and brought into the
        // window they show their ink.
        function test_paintedRowsOutsideTheWindowWaitForTheirWords() {
            wordPaths.clear()
            const view = createTemporaryObject(ayahView, top, { paintedRows: true, y: top.height + 200 })
            tryCompare(view, "printed", true)
            const ink = inkOf(view)
            tryCompare(ink, "inkedWords", 3)
            tryVerify(function() { return wordPaths.prepared() === 3 && wordPaths.fills() === 3 })
            view.y = 100
            wait(50)
            const shown = grabImage(view)
            compare(wordPaths.builds(), 0)
            verify(wordPaths.fillsGiven() >= 3, "fills copied: " + wordPaths.fillsGiven())
            verify(inkedPixels(shown) > 60)
        }

        // Marked words in one painted row show what a row of single words with a separator
        // between them shows; only a row whose words are all printed shows.
        Component {
            id: wordsByItems
            Row {
                id: byItems
                property var words: []
                property int surah: 5
                property int ayah: 1
                LayoutMirroring.enabled: true
                spacing: 4
                Repeater {
                    model: byItems.words
                    delegate: Row {
                        required property int modelData
                        required property int index
                        spacing: 4
                        Text { visible: index > 0; anchors.verticalCenter: parent.verticalCenter; text: "·"; font.pixelSize: 15; color: "#3F7FB0" }
                        PrintedWord { surah: byItems.surah; ayah: byItems.ayah; word: modelData; size: 24; color: "#3F7FB0" }
                    }
                }
            }
        }
        Component {
            id: wordsRow
            PrintedWordsRow { size: 24; color: "#3F7FB0"; separatorFont.pixelSize: 15 }
        }
        function test_wordsRowShowsWhatSingleWordsShow_data() {
            return [
                { tag: "one word", surah: 5, ayah: 1, words: [2], printed: true },
                { tag: "two words", surah: 5, ayah: 1, words: [1, 3], printed: true },
                { tag: "four of six", surah: 70, ayah: 1, words: [1, 2, 4, 6], printed: true },
                { tag: "a word the ayah lacks", surah: 5, ayah: 1, words: [1, 9], printed: false },
                { tag: "no words", surah: 5, ayah: 1, words: [], printed: false }
            ]
        }
        function test_wordsRowShowsWhatSingleWordsShow(data) {
            const row = createTemporaryObject(wordsRow, top, { surah: data.surah, ayah: data.ayah })
            row.words = data.words
            if (!data.printed) {
                wait(200)
                compare(row.printed, false)
                return
            }
            tryCompare(row, "printed", true)
            const items = createTemporaryObject(wordsByItems, top, { y: 200, surah: data.surah, ayah: data.ayah, words: data.words })
            tryVerify(function() { return wordItems(items).length === data.words.length })
            wait(300)
            compare(row.rowWidth, items.width)
            compare(row.rowHeight, items.height)
            // The row alone, without its bleed, against the items' row.
            row.bleed = 0
            row.width = row.rowWidth
            row.height = row.rowHeight
            wait(50)
            const a = grabImage(items)
            const b = grabImage(row)
            const differing = differingPixels(a, b)
            verify(differing <= a.width * a.height / 100, "pixels differing: " + differing)
            verify(inkedPixels(b) > 20 * data.words.length)
        }

        // An entry's surah, ayah and words changing together lay the row out for the ayah it
        // ends on, in the same frame.
        // A row reaching past its box by its own size, as the list cards lay it out: no loop.
        function test_wordsRowBleedFollowsItsSize() {
            failOnWarning(/Binding loop/)
            const row = createTemporaryObject(boundRow, top, { surah: 5, ayah: 1 })
            row.words = [1, 2]
            tryCompare(row, "printed", true)
            compare(row.bleed, 24)
            row.size = 30
            compare(row.bleed, 30)
            compare(row.x, -30)
        }
        Component {
            id: boundRow
            PrintedWordsRow {
                size: 24
                bleed: size
                x: -bleed
                width: rowWidth + 2 * bleed
                height: rowHeight + 2 * bleed
            }
        }

        function test_wordsRowTakesAnotherAyah() {
            const row = createTemporaryObject(wordsRow, top, { surah: 5, ayah: 1 })
            row.words = [1, 2]
            tryCompare(row, "printed", true)
            const before = row.rowWidth
            row.surah = 70
            row.words = [1, 2, 3, 4, 5]
            tryVerify(function() { return row.rowWidth > before })
            verify(row.printed)
            row.words = [1, 8]
            tryCompare(row, "printed", false)
        }

        function test_fallbackReplacesTheWholeBlock() {
            const view = createTemporaryObject(ayahView, top, { wordCount: 4 })
            tryCompare(view.layout, "mode", PrintedAyahLayout.Fallback)
            compare(wordItems(view).length, 0)
            const texts = findAll(view, function(item) { return item.text === "نص مكتوب" && item.visible })
            compare(texts.length, 1)
            compare(texts[0].textFormat, Text.PlainText)
        }

        function test_singleWordDrawsInItsBox() {
            const view = createTemporaryObject(wordView, top)
            tryCompare(view.wordState, "mode", PrintedWordState.Printed)
            compare(view.implicitHeight, 40)
            verify(view.implicitWidth > 1)
            const missing = createTemporaryObject(wordView, top, { word: 9 })
            tryCompare(missing, "fallbackShown", true)
        }

        // The typed fallback of a word is made only while it shows: an inked word has no text
        // behind its ink to lay out.
        function test_wordFallbackOnlyWhileNotInked_data() {
            return [
                { tag: "inked", word: 2, mode: PrintedWordState.Printed, texts: 0 },
                { tag: "unknown word", word: 9, mode: PrintedWordState.Fallback, texts: 1 }
            ]
        }
        function test_wordFallbackOnlyWhileNotInked(data) {
            const view = createTemporaryObject(wordView, top, { word: data.word })
            tryCompare(view.wordState, "mode", data.mode)
            const texts = findAll(view, function(item) { return item.text === "كلمة" })
            compare(texts.length, data.texts)
            if (data.texts > 0)
                compare(view.implicitWidth, texts[0].implicitWidth)
        }

        function test_stripTapHandsTheWordOverWithAClick() {
            const ayah = createTemporaryObject(ayahView, top)
            tryCompare(ayah, "printed", true)
            const strip = PrintedGallery.stripOf(5, 1)
            verify(strip.wordIndex !== undefined)
            let tapped = -1
            const view = createTemporaryObject(stripView, top, {
                wordIndex: strip.wordIndex, words: strip.words, wordCount: strip.wordCount,
                selected: [strip.words[1]]
            })
            view.word.connect(function(p) { tapped = p })
            tryVerify(function() { return wordItems(view).length === 3 })
            const before = hapticCount.selectionClicks
            const items = wordItems(view)
            const second = items[1].parent
            mouseClick(second, second.width / 2, second.height / 2)
            compare(tapped, strip.words[1])
            compare(hapticCount.selectionClicks, before + 1)
            compare(view.model.continuesBefore, false)
            compare(view.model.continuesAfter, false)
        }
    }
}
