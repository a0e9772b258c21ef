import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.PrintLabels
import Qirfa.Theme

TestCase {
    id: testCase
    name: "PrintLabels"
    when: windowShown
    visible: true
    width: 900
    height: 640

    function init() {
        labelHooks.reset()
    }

    Component {
        id: surahByNumber
        SurahNameGlyph { number: 2; size: 28 }
    }
    Component {
        id: surahByName
        SurahNameGlyph { name: "البقره"; size: 28 }
    }

    function test_surahFallsBackToTextUntilTheLabelsLoad() {
        const glyph = createTemporaryObject(surahByNumber, testCase)
        verify(!glyph.showsLabel)
        compare(glyph.fallbackText, "سورة البَقَرَة")
        compare(glyph.Accessible.name, "سورة البَقَرَة")
        labelHooks.load()
        tryVerify(() => glyph.showsLabel)
        compare(MushafPrintLabels.revision, 1)
        verify(glyph.implicitWidth > 0)
        // The label scale is the scaled size over 188.
        fuzzyCompare(glyph.scaledSize, 28, 0.001)
    }

    function test_anUnknownNameStaysText() {
        const glyph = createTemporaryObject(surahByName, testCase)
        labelHooks.load()
        tryCompare(MushafPrintLabels, "revision", 1)
        verify(!glyph.showsLabel)
        compare(glyph.fallbackText, "سورة البقره")
    }

    Component {
        id: hizbGlyph
        HizbNameGlyph { number: 7; size: 13 }
    }

    function test_hizbLabelIsAQuarterLarger() {
        const glyph = createTemporaryObject(hizbGlyph, testCase)
        compare(glyph.fallbackText, "الحزب 7")
        labelHooks.load()
        tryVerify(() => glyph.showsLabel)
        const label = MushafPrintLabels.hizbLabel(7)
        // Natural width: bounds width × 13 × 1.25 / 188.
        fuzzyCompare(glyph.implicitWidth, label.bounds.width * 13 * 1.25 / 188, 0.01)
        fuzzyCompare(glyph.implicitHeight, 13, 0.01)
    }

    Component {
        id: juzGlyph
        JuzNameGlyph { number: 3 }
    }

    function test_juzFallsBackToItsLabelWithoutTheFont() {
        const glyph = createTemporaryObject(juzGlyph, testCase)
        compare(glyph.Accessible.name, "الجزء 3")
        if (NameGlyphs.juzFontAvailable)
            compare(glyph.text, String.fromCharCode(0xFC3B))
        else
            compare(glyph.text, "الجزء 3")
    }

    Component {
        id: labelView
        PrintLabelView { width: 100; labelScale: 0.5; lineHeight: 20 }
    }

    function test_labelViewSizesAndBaseline() {
        labelHooks.load()
        tryCompare(MushafPrintLabels, "revision", 1)
        const view = createTemporaryObject(labelView, testCase, {label: MushafPrintLabels.surahLabel(1)})
        const b = MushafPrintLabels.surahLabel(1).bounds
        fuzzyCompare(view.implicitWidth, b.width * 0.5, 0.001)
        compare(view.implicitHeight, 20)
        fuzzyCompare(view.baselineOffset, 10 - (b.y + b.height / 2) * 0.5, 0.001)
    }

    Component {
        id: rowLine
        PrintedNamesLine {
            width: 300
            spans: [{surah: 2, size: 20}, {text: " • "}, {hizb: 7, size: 20}]
        }
    }
    Component {
        id: textLine
        PrintedNamesLine {
            width: 300
            maxLines: 2
            spans: [{text: "من "}, {children: [{text: "سورة "}, {text: "البقرة"}]}]
        }
    }

    Component {
        id: singleNameLine
        PrintedNamesLine {
            width: 300
            spans: [{text: "الصفحة ٢ من "}, {surah: 2, size: 20}]
        }
    }
    Component {
        id: onlyHizbLine
        PrintedNamesLine {
            width: 300
            spans: [{hizb: 7, size: 20}]
        }
    }

    function labelViewsIn(item) {
        let found = 0
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.showsLabel === true && child.visible)
                ++found
            found += labelViewsIn(child)
        }
        return found
    }

    function test_aLineWithOneNameShowsThePrintedLabel() {
        labelHooks.load()
        tryVerify(() => MushafPrintLabels.revision >= 1)
        for (const component of [singleNameLine, onlyHizbLine]) {
            const line = createTemporaryObject(component, testCase)
            TestFrames.render(line)
            verify(line.isRow)
            compare(labelViewsIn(line), 1)
        }
    }

    function test_namesLineWithoutNamesIsOneText() {
        const row = createTemporaryObject(rowLine, testCase)
        verify(row.isRow)
        const text = createTemporaryObject(textLine, testCase)
        verify(!text.isRow)
        verify(text.isPlain)
    }

    Component {
        id: changingLine
        PrintedNamesLine {
            width: 600
            font.pixelSize: 16
        }
    }

    // The row's piece items, in the order of the plan's pieces.
    function pieceItems(line) {
        const found = []
        const walk = item => {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.piece !== undefined && child.sourceComponent !== undefined)
                    found.push(child)
                else
                    walk(child)
            }
        }
        walk(line)
        found.sort((a, b) => a.index - b.index)
        return found.map(loader => loader.item)
    }

    // What a piece item shows: a name's kind and number, or a text run's text.
    function shown(item) {
        if (item.fallbackText !== undefined)
            return (item.fallbackText.startsWith("الحزب") ? "hizb " : "surah ") + item.number
        return "text " + item.text
    }
    function expected(spans) {
        return spans.map(span => span.surah !== undefined ? "surah " + span.surah
                                : span.hizb !== undefined ? "hizb " + span.hizb : "text " + span.text)
    }

    function test_newSpansKeepThePiecesThatStay_data() {
        const surah2 = {surah: 2, size: 20}
        const hizb7 = {hizb: 7, size: 20}
        const dot = {text: " • "}
        return [
            { tag: "a name changes", from: [surah2, dot, hizb7], to: [{surah: 3, size: 20}, dot, hizb7],
              kept: [0, 1, 2] },
            { tag: "a text changes", from: [surah2, {text: "الصفحة ٢"}, hizb7],
              to: [surah2, {text: "الصفحة ٣"}, hizb7], kept: [0, 1, 2] },
            { tag: "pieces are added", from: [surah2, dot, hizb7], to: [surah2, dot, hizb7, dot, {surah: 3, size: 20}],
              kept: [0, 1, 2] },
            { tag: "pieces go", from: [surah2, dot, hizb7, dot, {surah: 3, size: 20}], to: [surah2, dot, hizb7],
              kept: [0, 1, 2] },
            { tag: "a piece changes kind", from: [surah2, dot, hizb7], to: [{hizb: 4, size: 20}, dot, hizb7],
              kept: [1, 2] },
        ]
    }

    function test_newSpansKeepThePiecesThatStay(data) {
        labelHooks.load()
        tryVerify(() => MushafPrintLabels.revision >= 1)
        const line = createTemporaryObject(changingLine, testCase, {spans: data.from})
        TestFrames.render(line)
        const before = pieceItems(line)
        compare(before.map(shown), expected(data.from))
        line.spans = data.to
        TestFrames.render(line)
        const after = pieceItems(line)
        compare(after.map(shown), expected(data.to))
        for (let i = 0; i < after.length; ++i)
            compare(after[i] === before[i], data.kept.includes(i), "piece " + i + " kept in place")
        // The row is laid out as a row made afresh would be.
        const fresh = createTemporaryObject(changingLine, testCase, {spans: data.to})
        TestFrames.render(fresh)
        fuzzyCompare(line.implicitWidth, fresh.implicitWidth, 0.01)
        fuzzyCompare(line.implicitHeight, fresh.implicitHeight, 0.01)
    }

    function test_onlyTheFormShownIsLaidOut_data() {
        return [
            { tag: "names", spans: [{surah: 2, size: 20}, {text: " • "}, {hizb: 7, size: 20}], row: true },
            { tag: "one name", spans: [{text: "الصفحة ٢ من "}, {surah: 2, size: 20}], row: true },
            { tag: "rich text", spans: [{text: "من ", color: "red"}, {juz: 3, size: 16}], row: false },
            { tag: "plain text", spans: [{text: "من "}, {text: "سورة البقرة"}], row: false },
        ]
    }

    function test_onlyTheFormShownIsLaidOut(data) {
        const line = createTemporaryObject(changingLine, testCase, {spans: data.spans, maxLines: 1})
        TestFrames.render(line)
        compare(line.isRow, data.row)
        const text = findChild(line, "namesLineText")
        verify(text)
        compare(text.text === "", data.row)
        compare(pieceItems(line).length > 0, data.row)
        // Back and forth: the other form takes its place, nothing of the first is left.
        line.spans = data.row ? [{text: "سورة البقرة"}] : [{surah: 2, size: 20}, {hizb: 7, size: 20}]
        TestFrames.render(line)
        compare(text.text === "", !data.row)
        compare(pieceItems(line).length > 0, !data.row)
    }

    Component {
        id: sheet
        Rectangle {
            width: 900
            height: 640
            color: AppColors.background
            Column {
                anchors.fill: parent
                anchors.margins: 24
                spacing: 18
                Repeater {
                    model: [1, 2, 3, 36, 114]
                    delegate: SurahNameGlyph {
                        required property int modelData
                        number: modelData
                        size: 34
                        width: parent.width
                        color: AppColors.textPrimary
                    }
                }
                Row {
                    anchors.right: parent.right
                    layoutDirection: Qt.RightToLeft
                    spacing: 24
                    HizbNameGlyph { number: 1; size: 26 }
                    HizbNameGlyph { number: 60; size: 26 }
                    JuzNameGlyph { number: 30; size: 26; color: AppColors.textPrimary }
                    SurahNameGlyph { name: "البقره"; size: 26; color: AppColors.textSecondary }
                }
                PrintedNamesLine {
                    width: parent.width
                    spans: [{surah: 18, size: 24}, {text: "  ·  "}, {hizb: 30, size: 24}]
                    font.pixelSize: 22
                }
                PrintedNamesLine {
                    width: parent.width
                    spans: [{text: "الصفحة ٢٩٣ من "}, {surah: 18, size: 24}]
                    font.pixelSize: 22
                }
                PrintLabelView {
                    anchors.right: parent.right
                    label: MushafPrintLabels.catchwordLabel(1)
                    labelScale: 30 / 188
                    color: AppColors.accent
                    width: implicitWidth
                    height: implicitHeight
                }
            }
        }
    }

    function test_zz_sheetScreenshot() {
        labelHooks.load()
        labelHooks.loadCatchwords()
        tryCompare(MushafPrintLabels, "revision", 2)
        const view = createTemporaryObject(sheet, testCase)
        TestFrames.render(view)
        grabImage(view).save(testOutputDir + "/print_labels.png")
    }
}
