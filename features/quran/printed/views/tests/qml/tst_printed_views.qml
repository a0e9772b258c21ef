import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Quran.Printed

// The printed views over the test world, offscreen: the whole block printed or the whole block
// typed, word boxes right to left, a single word and its fallback made only while it shows,
// and the strip's taps.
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
