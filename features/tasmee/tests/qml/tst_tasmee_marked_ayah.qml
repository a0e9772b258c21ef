import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Tasmee

// Marked ayahs over the printed test world, whose surah p ayah 1 has three printed words:
// printed when the word list numbers three words (a lone sign takes no number), each flagged
// number in the flag or missed colour; typed and boxed when it does not; cut to two rows and
// faded; a flag past the last word drawn nowhere. Screenshots in light and dark.
// The test's own items sit on a shown stage (a TestCase itself is not shown).
Item {
    id: stage
    width: 360
    height: 640

    TestCase {
        id: test
        name: "TasmeeMarkedAyah"
        when: windowShown

        Component {
            id: ayahComponent
            Rectangle {
                property alias marked: marked
                width: 340
                height: Math.max(40, marked.height + 20)
                color: AppColors.card
                TasmeeMarkedAyah {
                    id: marked
                    x: 10
                    y: 10
                    width: 320
                    surah: 5
                    ayah: 1
                }
            }
        }

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < (item.children || []).length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function make(props) {
            const frame = createTemporaryObject(ayahComponent, stage)
            verify(frame)
            for (const key in props)
                frame.marked[key] = props[key]
            return frame
        }

        function sameColour(a, b) {
            return Qt.colorEqual(a, b)
        }

        function cleanup() {
            tasmeeTest.palette(false)
        }

        function test_printedNumbersFollowTheWordList_data() {
            return [
                { tag: "three words", words: ["ا", "ب", "ج"], flagged: [0, 2], missed: [2],
                  inks: ["flag", "", "missed"] },
                { tag: "a lone sign takes a position, no number", words: ["\u06DE", "ا", "ب", "ج"],
                  flagged: [2, 0], missed: [], inks: ["", "flag", ""] },
            ]
        }
        function test_printedNumbersFollowTheWordList(data) {
            const frame = make({ words: data.words, flaggedWords: data.flagged, missedWords: data.missed })
            const marked = frame.marked
            tryVerify(() => marked.printed, 5000)
            const printed = findNamed(frame, "tasmeeMarkedPrinted")
            compare(printed.wordCount, 3)
            compare(printed.size, 17 * 1.75)
            compare(printed.maxRows, 0)
            verify(!printed.roundel)
            compare(printed.color.a, 0.5, "the unflagged words are dimmed")
            compare(marked.Accessible.name, data.words.join(" "))
            for (let n = 1; n <= 3; ++n) {
                const c = printed.wordColor(n)
                const expected = data.inks[n - 1]
                if (expected === "")
                    verify(c === undefined || c === null, "word " + n + " keeps the ink")
                else
                    verify(sameColour(c, expected === "flag" ? TasmeeMarkColours.alert : TasmeeMarkColours.missed),
                           "word " + n + " in the " + expected + " colour")
            }
            verify(marked.hasPlaces)
        }

        function test_typedWhenThePrintedWordsDoNotNumberAsTheList() {
            // Four words against three printed: the typed words, the missed one filled stronger.
            const frame = make({ words: ["ا", "ب", "ج", "د"], flaggedWords: [1, 3], missedWords: [3], dimOthers: true })
            const marked = frame.marked
            const typed = () => findNamed(frame, "tasmeeMarkedTyped")
            tryVerify(() => typed() !== null, 5000)
            verify(!marked.printed)
            const words = [0, 1, 2, 3].map(i => findNamed(frame, "tasmeeMarkedWord" + i))
            verify(words.every(w => w !== null))
            compare(words.map(w => w.flagged), [false, true, false, true])
            compare(words.map(w => w.missed), [false, false, false, true])
            compare(findNamed(words[1], "tasmeeMarkedWordBox").color.a.toFixed(2), "0.13")
            compare(findNamed(words[3], "tasmeeMarkedWordBox").color.a.toFixed(2), "0.20")
            verify(!findNamed(words[0], "tasmeeMarkedWordBox").visible)
            verify(findNamed(words[3], "tasmeeMarkedWordLine").visible)
            // Right to left: the first word on the right.
            verify(words[0].mapToItem(frame, 0, 0).x > words[1].mapToItem(frame, 0, 0).x)
            verify(!findNamed(frame, "tasmeeMarkedFade").visible)
        }

        function test_noWordsDrawNothingAndHaveNoPlace() {
            const frame = make({ words: [], flaggedWords: [0] })
            verify(findNamed(frame, "tasmeeMarkedTyped") !== null)
            verify(!frame.marked.hasPlaces)
            compare(frame.marked.implicitHeight, 0)
        }

        function test_aFlagPastTheLastWordIsDrawnNowhere() {
            const frame = make({ words: ["ا", "ب", "ج"], flaggedWords: [3] })
            tryVerify(() => frame.marked.printed, 5000)
            verify(!frame.marked.hasPlaces)
            const printed = findNamed(frame, "tasmeeMarkedPrinted")
            for (let n = 0; n <= 4; ++n)
                verify(printed.wordColor(n) === undefined, "word " + n)
        }

        function test_twoRowsOfTypedWordsFadeOut() {
            const many = []
            for (let i = 0; i < 60; ++i)
                many.push(i % 2 ? "كلمة" : "أخرى")
            const frame = make({ words: many, flaggedWords: [0, 40], maxLines: 2 })
            const typed = () => findNamed(frame, "tasmeeMarkedTyped")
            tryVerify(() => typed() !== null, 5000)
            compare(typed().height, 17 * 1.85 * 2)
            verify(typed().clip)
            verify(findNamed(frame, "tasmeeMarkedFade").visible)
            compare(frame.marked.implicitHeight, 17 * 1.85 * 2)

            frame.marked.maxLines = 0
            verify(typed().height > 17 * 1.85 * 4)
            verify(!findNamed(frame, "tasmeeMarkedFade").visible)
        }

        function test_coloursFollowThePalette_data() {
            return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
        }
        function test_coloursFollowThePalette(data) {
            tasmeeTest.palette(data.dark)
            const frame = make({ words: ["ا", "ب", "ج"], flaggedWords: [0, 1], missedWords: [1], size: 21 })
            tryVerify(() => frame.marked.printed, 5000)
            verify(sameColour(frame.marked.missedColour, TasmeeMarkColours.missed))
            verify(sameColour(frame.marked.colour, TasmeeMarkColours.alert))
            const other = tasmeeTest.missedColour(!data.dark)
            verify(!sameColour(TasmeeMarkColours.missed, other), "the missed colour differs by brightness")
            // The test world's printed words have no ink to look at: the typed form is shown.
            const typed = make({ words: ["قل", "هو", "الله", "أحد"], flaggedWords: [1, 2], missedWords: [2], size: 21 })
            tryVerify(() => findNamed(typed, "tasmeeMarkedTyped") !== null, 5000)
            waitForRendering(typed)
            grabImage(typed).save(testOutputDir + "/tasmee_marked_ayah_" + data.tag + ".png")
        }
    }
}
