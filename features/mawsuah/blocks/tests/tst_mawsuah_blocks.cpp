// The block renderer's rules: the pieces of a paragraph's rich text and what the highlight may
// mark, the tap table and its answers, when a paragraph builds again, what a block shows
// (heading styles and spacing, list markers) and the table's columns and widths.
#include "core/numerals/numerals.h"
#include "core/theme/mushaf_palettes.h"
#include "features/mawsuah/blocks/mawsuah_block_state.h"
#include "features/mawsuah/blocks/mawsuah_block_values.h"
#include "features/mawsuah/blocks/mawsuah_paragraph_state.h"
#include "features/mawsuah/blocks/mawsuah_rich_text.h"
#include "features/mawsuah/blocks/mawsuah_table_layout.h"
#include "features/mawsuah/blocks/mawsuah_table_state.h"
#include "features/mawsuah/data/book_search_text.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <numeric>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kInna = u"\u0625\u0650\u0646\u0651\u064E"_s;                                   // إِنَّ
const QString kRahma = u"\u0631\u064E\u062D\u0652\u0645\u064E\u0629\u064B"_s;                // رَحْمَةً
// The teh marbuta of kRahma folds to heh and its vowel marks are dropped, so this query of four
// letters matches the eight code units above.
const QString kRahmaQuery = foldBookQuery(u"\u0631\u062D\u0645\u0647"_s);                    // رحمه

// "text" or "[text]" for a marked piece, "{text}" for a target.
QStringList described(const MawsuahRichText& text)
{
    // The highlight is looked at before the target, so a target that was wrongly marked would come
    // out in square brackets and fail the comparison.
    QStringList out;
    for (const MawsuahRichPiece& piece : text.pieces)
        out.append(piece.highlighted ? u'[' + piece.text + u']' : piece.target >= 0 ? u'{' + piece.text + u'}' : piece.text);
    return out;
}

MawsuahRuns sampleRuns()
{
    // The narration and the quote both hold kRahma, so one query can hit both. The citation and
    // the footnote are the only tap targets, numbered 0 and 1 in that order.
    return {MawsuahText{u"\u0642\u0627\u0644: "_s + kRahma + u" "_s}, MawsuahQuran{kRahma + u" "_s + kInna},
            MawsuahCitation{2, 255, u"[\u0627\u0644\u0628\u0642\u0631\u0629: \u0662\u0665\u0665]"_s},
            MawsuahFootnote{3}};
}

MawsuahBlock heading(int level, MawsuahRuns runs)
{
    MawsuahBlock block;
    block.kind = MawsuahBlockKind::heading;
    block.level = level;
    block.runs = std::move(runs);
    return block;
}

MawsuahRuns text(const QString& t)
{
    return {MawsuahText{t}};
}

// A measure by length: 10 a code unit, Quran words 20.
double byLength(const QString& word, bool quran)
{
    return double(word.size()) * (quran ? 20 : 10);
}

} // namespace

// Each slot with a partner ending in _data runs once for every row that partner adds. The tests
// build their own inputs and states, so the numeral setting reset in init() is the only thing they
// have in common.
class TestMawsuahBlocks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so all of them start from
    // Western digits.
    void init() { setNumeralsUseEastern(false); }

    void spansHighlightOnlyText_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("pieces");
        // A run without a match stays one piece, so the rows with no hit expect six pieces. A
        // match splits its run into the text before, the match and the text after, leaving out
        // empty parts: the first row has a hit in both runs and expects nine.
        const QString say = u"\u0642\u0627\u0644: "_s;
        const QString label = u"[\u0627\u0644\u0628\u0642\u0631\u0629: \u0662\u0665\u0665]"_s;
        // Inside the quote only the text between the brackets is searched.
        QTest::newRow("in text and quote")
            << kRahmaQuery
            << QStringList{say, u'[' + kRahma + u']', u" "_s, u"\uFD3F"_s, u'[' + kRahma + u']', u" "_s + kInna,
                           u"\uFD3E"_s, u'{' + label + u'}', u"{ 3 }"_s};
        // A citation label or a footnote number is never marked.
        QTest::newRow("label words") << foldBookQuery(u"\u0627\u0644\u0628\u0642\u0631\u0647"_s)
                                     << QStringList{say + kRahma + u" "_s, u"\uFD3F"_s, kRahma + u" "_s + kInna,
                                                    u"\uFD3E"_s, u'{' + label + u'}', u"{ 3 }"_s};
        QTest::newRow("footnote number") << u"3"_s
                                         << QStringList{say + kRahma + u" "_s, u"\uFD3F"_s, kRahma + u" "_s + kInna,
                                                        u"\uFD3E"_s, u'{' + label + u'}', u"{ 3 }"_s};
        // Folding leaves this bracket as it is, so the query is not empty. It finds nothing
        // because the bracket is a piece put around the quote, outside the text that is searched.
        QTest::newRow("bracket") << u"\uFD3F"_s
                                 << QStringList{say + kRahma + u" "_s, u"\uFD3F"_s, kRahma + u" "_s + kInna,
                                                u"\uFD3E"_s, u'{' + label + u'}', u"{ 3 }"_s};
        QTest::newRow("absent") << foldBookQuery(u"\u0642\u0644\u0645"_s)
                                << QStringList{say + kRahma + u" "_s, u"\uFD3F"_s, kRahma + u" "_s + kInna,
                                               u"\uFD3E"_s, u'{' + label + u'}', u"{ 3 }"_s};
        // The marks of the last matched letter go with the match.
        QTest::newRow("over marks") << foldBookQuery(u"\u0627\u0646"_s)
                                    << QStringList{say + kRahma + u" "_s, u"\uFD3F"_s, kRahma + u" "_s,
                                                   u'[' + kInna + u']', u"\uFD3E"_s, u'{' + label + u'}', u"{ 3 }"_s};
    }
    void spansHighlightOnlyText()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, pieces);
        // The other inputs keep their defaults, since only the split into pieces is compared here.
        // The default digits are Western, hence the 3 in the expected footnote.
        MawsuahSpanInputs inputs;
        inputs.highlight = query;
        QCOMPARE(described(buildMawsuahSpans(inputs, sampleRuns())), pieces);
    }

    void spansStyles()
    {
        MawsuahSpanInputs inputs;
        inputs.chrome = MushafChrome::from(MushafPalettes::defaultLight());
        inputs.fontSize = 20;
        inputs.lineHeight = 1.8;
        inputs.easternNumerals = true;
        const MawsuahRichText text = buildMawsuahSpans(inputs, sampleRuns());
        // Without a highlight the six pieces are the narration, the opening bracket, the quote,
        // the closing bracket, the citation and the footnote. The indices below depend on this
        // order, so piece 1 is the bracket, which carries the quote's style.
        QCOMPARE(text.pieces.size(), 6);
        QCOMPARE(text.base.lineHeight(), 1.8);
        QCOMPARE(text.pieces[0].style.font().pixelSize(), 20);
        QCOMPARE(text.pieces[0].style.color(), QColor(inputs.chrome.textPrimary()));
        // The quote at +3 in the narration's Quran font, in the accent text colour.
        QCOMPARE(text.pieces[1].style.font().pixelSize(), 23);
        QCOMPARE(text.pieces[1].style.font().family(), QString::fromLatin1(AppFonts::kQuran));
        QCOMPARE(text.pieces[1].style.color(), QColor(inputs.chrome.primary()));
        // From the base size of 20, the citation label comes out 3 smaller and the footnote marker
        // 6 smaller, both in a heavier weight.
        QCOMPARE(text.pieces[4].style.font().pixelSize(), 17);
        QCOMPARE(int(text.pieces[4].style.font().weight()), 600);
        // The marker is the number between two spaces, in the digits the inputs ask for rather
        // than those of the setting made in init().
        QCOMPARE(text.pieces[5].text, u" \u0663 "_s);
        QCOMPARE(text.pieces[5].style.font().pixelSize(), 14);
        QCOMPARE(int(text.pieces[5].style.font().weight()), 700);
        // The Hafs font goes first and the Quran font stays behind it as the fallback for glyphs
        // the first one lacks.
        inputs.hafsScript = true;
        QCOMPARE(buildMawsuahSpans(inputs, sampleRuns()).pieces[1].style.font().families(),
                 (QStringList{QString::fromLatin1(AppFonts::kHafs), QString::fromLatin1(AppFonts::kQuran)}));
        // The markup escapes the text and carries the targets as links.
        const QString html = buildMawsuahSpans(inputs, {MawsuahText{u"<b>&"_s}, MawsuahFootnote{1}}).html(u"justify");
        QVERIFY(html.contains(u"&lt;b&gt;&amp;"_s));
        // Links are numbered by target, not by run: the footnote is the second run here but the
        // first target, so its link ends in 0.
        QVERIFY(html.contains(u"href=\"sq-tap:0\""_s));
        QVERIFY(html.contains(u"align=\"justify\""_s));
        QVERIFY(html.contains(u"dir=\"rtl\""_s));
    }

    void plainText_data()
    {
        QTest::addColumn<QVariant>("runs");
        QTest::addColumn<QString>("plain");
        // The quote enters plain text without its brackets and the footnote leaves nothing, while
        // the citation label is kept in full.
        QTest::newRow("all kinds") << mawsuahRunsValue(sampleRuns())
                                   << u"\u0642\u0627\u0644: "_s + kRahma + u" "_s + kRahma + u" "_s + kInna
                                          + u"[\u0627\u0644\u0628\u0642\u0631\u0629: \u0662\u0665\u0665]"_s;
        QTest::newRow("footnotes only") << mawsuahRunsValue(MawsuahRuns{MawsuahFootnote{1}, MawsuahFootnote{2}})
                                        << QString();
        // The runs join to "  a b  " and only the outer spaces go. The space before the footnote
        // stays, so the words on its two sides don't run together.
        QTest::newRow("trimmed") << mawsuahRunsValue(MawsuahRuns{MawsuahText{u"  a "_s}, MawsuahFootnote{1}, MawsuahText{u"b  "_s}})
                                 << u"a b"_s;
    }
    void plainText()
    {
        QFETCH(QVariant, runs);
        QFETCH(QString, plain);
        // The runs pass through QVariant and back first, so a kind of run lost in that conversion
        // would fail here too.
        QCOMPARE(mawsuahPlainText(mawsuahRunsOf(runs)), plain);
    }

    void tapsAnswerFromTheCurrentBuild()
    {
        MawsuahParagraphState state;
        state.setRuns(mawsuahRunsValue(sampleRuns()));
        // Nothing is built before completion, so without this call there would be no targets to
        // tap.
        state.componentComplete();
        QSignalSpy citations(&state, &MawsuahParagraphState::citationTapped);
        QSignalSpy notes(&state, &MawsuahParagraphState::footnoteTapped);
        // Two targets exist, so 0 is accepted and 2 is out of range. A link without the sq-tap
        // form is refused whatever it holds.
        QVERIFY(state.isTarget(u"sq-tap:0"_s));
        QVERIFY(!state.isTarget(u"sq-tap:2"_s));
        QVERIFY(!state.isTarget(u"https://example.org"_s));
        state.tap(u"sq-tap:0"_s);
        QCOMPARE(citations.size(), 1);
        // The signal carries the citation as a map, from which the receiver reads the surah and
        // ayah by key.
        QCOMPARE(citations[0][0].toMap().value(u"surah"_s).toInt(), 2);
        QCOMPARE(citations[0][0].toMap().value(u"ayah"_s).toInt(), 255);
        state.tap(u"sq-tap:1"_s);
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0][0].toInt(), 3);
        // Inside a note, without a footnote handler, a marker shows but does nothing.
        state.setFootnotes(false);
        QVERIFY(state.isTarget(u"sq-tap:1"_s));
        state.tap(u"sq-tap:1"_s);
        QCOMPARE(notes.size(), 1);
        // A rebuild replaces the table: a link of the old text names the new targets only.
        state.setRuns(mawsuahRunsValue(MawsuahRuns{MawsuahFootnote{9}}));
        state.setFootnotes(true);
        // The new list has a single target, so link 1 is gone. Link 0 was the citation and is now
        // footnote 9: the tap must add to the notes and leave the citations at 1.
        QVERIFY(!state.isTarget(u"sq-tap:1"_s));
        state.tap(u"sq-tap:0"_s);
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes[1][0].toInt(), 9);
        QCOMPARE(citations.size(), 1);
    }

    void rebuildsOnlyWhenTheTextChanges()
    {
        // Kept in a variable because the state compares lists by identity and not by content:
        // handing this one over again builds nothing, while a second sampleRuns() with equal
        // content does build.
        const MawsuahRuns runs = sampleRuns();
        MawsuahParagraphState state;
        state.setRuns(mawsuahRunsValue(runs));
        state.setFontSize(19);
        QCOMPARE(state.buildCount(), 0); // nothing before completion
        state.componentComplete();
        QCOMPARE(state.buildCount(), 1);
        const QString justified = state.html();
        // The alignment is applied when the markup is written out, around pieces already built, so
        // the markup changes while the count stays.
        state.setAlign(u"center"_s);
        QCOMPARE(state.buildCount(), 1);
        QVERIFY(state.html() != justified);
        state.setRuns(mawsuahRunsValue(runs)); // the same list
        // This switch decides only what a tap on a marker does, and the chrome set next equals the
        // one the state starts with, so neither touches the built text.
        state.setFootnotes(false);
        state.setChrome(MushafChrome());
        QCOMPARE(state.buildCount(), 1);
        state.setHighlight(kRahmaQuery);
        QCOMPARE(state.buildCount(), 2);
        state.setChrome(MushafChrome::from(MushafPalettes::builtIn().last()));
        state.setFontSize(22);
        state.setLineHeight(1.5);
        state.setHafsScript(true);
        state.setEasternNumerals(true);
        // Chrome, font size, line height, script and digits each cost one build, with no merging
        // of changes made in a row: 2 + 5 = 7.
        QCOMPARE(state.buildCount(), 7);
        state.setRuns(mawsuahRunsValue(sampleRuns())); // an equal list, but another one
        QCOMPARE(state.buildCount(), 8);
    }

    void headings_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("first");
        QTest::addColumn<double>("above");
        QTest::addColumn<bool>("divider");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        // The sizes follow from the text size of 19 set in the test: 24 for level 1, 21 for level
        // 2 and 19 for the others, which are told apart by the lighter weight. The first block has
        // 8 above it and no divider at either level tried. Only a later level 1 gets the divider
        // and the wider 26.
        QTest::newRow("first level 1") << 1 << true << 8.0 << false << 24 << 700;
        QTest::newRow("later level 1") << 1 << false << 26.0 << true << 24 << 700;
        QTest::newRow("level 2") << 2 << false << 16.0 << false << 21 << 700;
        QTest::newRow("level 3") << 3 << false << 16.0 << false << 19 << 600;
        QTest::newRow("level 0 first") << 0 << true << 8.0 << false << 19 << 600;
    }
    void headings()
    {
        QFETCH(int, level);
        QFETCH(bool, first);
        QFETCH(double, above);
        QFETCH(bool, divider);
        QFETCH(int, size);
        QFETCH(int, weight);
        MawsuahBlockState state;
        state.setFontSize(19);
        state.setFirst(first);
        state.setBlock(QVariant::fromValue(heading(level, text(u"\u0639\u0646\u0648\u0627\u0646"_s))));
        QCOMPARE(state.kind(), u"heading"_s);
        QCOMPARE(state.spaceAbove(), above);
        QCOMPARE(state.spaceBelow(), 8.0);
        QCOMPARE(state.divider(), divider);
        // The line height is written in whole pixels: 24 × 1.6 = 38.4 gives 38px, 21 × 1.6 = 33.6
        // gives 34px and 19 × 1.6 = 30.4 gives 30px.
        const QString html = state.headingHtml();
        QVERIFY2(html.contains(u"font-size:%1px"_s.arg(size)), qPrintable(html));
        QVERIFY(html.contains(u"font-weight:%1"_s.arg(weight)));
        // The heading's own line height of 1.6, whatever the text's.
        QVERIFY(html.contains(u"line-height:%1px"_s.arg(qRound(size * 1.6))));
    }

    void headingShowsNoTargets()
    {
        MawsuahBlockState state;
        state.setHighlight(u"\u0628\u0642\u0631"_s);
        state.setBlock(QVariant::fromValue(heading(2, {MawsuahCitation{2, 1, u"[\u0627\u0644\u0628\u0642\u0631\u0629]"_s}, MawsuahFootnote{4}})));
        // The citation label stays as ordinary text and the footnote marker disappears, so the
        // heading has nothing left to tap.
        QCOMPARE(state.headingText(), u"[\u0627\u0644\u0628\u0642\u0631\u0629]"_s);
        QVERIFY(!state.headingHtml().contains(u"sq-tap"_s));
        // The query matches letters inside the citation label. In a paragraph the label would stay
        // unmarked, but here it counts as the heading's own text and is highlighted.
        QVERIFY(state.headingHtml().contains(u"background-color"_s));
        // Only footnote markers: an empty line, its spacing kept.
        state.setBlock(QVariant::fromValue(heading(1, {MawsuahFootnote{1}})));
        QCOMPARE(state.headingText(), QString());
        // The block was never set as the first, so a level 1 heading keeps the 26 of a later one
        // even when its text is empty.
        QCOMPARE(state.spaceAbove(), 26.0);
        // Markup for an empty text may have no span at all or one with nothing in it, and both
        // forms pass.
        QVERIFY(!state.headingHtml().contains(u"<span"_s) || state.headingHtml().contains(u"\"></span>"_s));
    }

    void kindsAndSizes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("justify");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("align");
        QTest::addColumn<double>("above");
        // The text size is left at its default of 19, from which a quote takes 1 less and a
        // cross-reference 2 less. Poetry stays centred and a cross-reference stays at the start
        // even with justify on.
        QTest::newRow("paragraph") << int(MawsuahBlockKind::paragraph) << true << 19.0 << u"justify"_s << 6.0;
        QTest::newRow("paragraph at start") << int(MawsuahBlockKind::paragraph) << false << 19.0 << u"start"_s << 6.0;
        QTest::newRow("quote") << int(MawsuahBlockKind::quote) << true << 18.0 << u"justify"_s << 8.0;
        QTest::newRow("poetry") << int(MawsuahBlockKind::poetry) << true << 19.0 << u"center"_s << 8.0;
        QTest::newRow("cross-reference") << int(MawsuahBlockKind::crossReference) << true << 17.0 << u"start"_s << 8.0;
    }
    void kindsAndSizes()
    {
        QFETCH(int, kind);
        QFETCH(bool, justify);
        QFETCH(double, size);
        QFETCH(QString, align);
        QFETCH(double, above);
        MawsuahBlock block;
        block.kind = MawsuahBlockKind(kind);
        block.runs = text(u"x"_s);
        MawsuahBlockState state;
        state.setJustify(justify);
        state.setBlock(QVariant::fromValue(block));
        QCOMPARE(state.runsSize(), size);
        QCOMPARE(state.align(), align);
        QCOMPARE(state.spaceAbove(), above);
    }

    void listMarkers_data()
    {
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QStringList>("markers");
        QTest::newRow("ordered, western") << true << false << QStringList{u"1."_s, u"2."_s, u"3."_s};
        QTest::newRow("ordered, arabic-indic") << true << true << QStringList{u"\u0661."_s, u"\u0662."_s, u"\u0663."_s};
        // Arabic-Indic digits are switched on here to show that they leave the bullet alone.
        QTest::newRow("unordered") << false << true << QStringList{u"•"_s, u"•"_s, u"•"_s};
    }
    void listMarkers()
    {
        QFETCH(bool, ordered);
        QFETCH(bool, eastern);
        QFETCH(QStringList, markers);
        MawsuahBlock block;
        block.kind = MawsuahBlockKind::list;
        block.ordered = ordered;
        block.items = {text(u"a"_s), text(u"b"_s), text(u"c"_s)};
        MawsuahBlockState state;
        // The markers take their digits from this property: init() has set the general choice to
        // Western, and the second row still expects Arabic-Indic numbers.
        state.setEasternNumerals(eastern);
        state.setBlock(QVariant::fromValue(block));
        QCOMPARE(state.markers(), markers);
        QCOMPARE(state.items().size(), 3);
    }

    void tableColumns()
    {
        // Rows of 3, 1 and 2 cells: three columns; the one-cell row counts toward the first
        // column's weight but not its minimum.
        const QList<QList<MawsuahRuns>> rows{
            {text(u"ab cd"_s), text(u"e"_s), {MawsuahQuran{u"xy"_s}}},
            {text(u"a-very-long-word"_s)},
            {text(u"abc"_s), {MawsuahCitation{1, 1, u"lab el"_s}, MawsuahFootnote{1}}},
        };
        const MawsuahTableLayout layout(rows, byLength);
        QCOMPARE(layout.columnCount(), 3);
        // The second column counts "e" and the six units of "lab el", and its footnote adds
        // nothing. The third counts the two units of the quote without its brackets, although the
        // brackets do count in the minimum width below.
        QCOMPARE(layout.weights(), (QList<int>{5 + 16 + 3, 1 + 6, 2}));
        // widest word + 17: "abc" 30, "lab"/"el" 30 against "e" 10, the quote with its brackets 80.
        QCOMPARE(layout.minimumWidths(), (QList<double>{47, 47, 97}));
        // A table of one column keeps its one-cell rows.
        QCOMPARE(MawsuahTableLayout({{text(u"abcd"_s)}}, byLength).minimumWidths(), QList<double>{57});
        // No rows give no columns. A column that holds only a footnote has no word to measure, so
        // its minimum is 0 and not the 17 of padding and border.
        QCOMPARE(MawsuahTableLayout({}, byLength).columnCount(), 0);
        QCOMPARE(MawsuahTableLayout({{{MawsuahFootnote{1}}}}, byLength).minimumWidths(), QList<double>{0});
    }

    // Each flex factor is the column's weight over the largest weight, raised to 0.22 when lower:
    // 24/24 = 1, 7/24 = 0.2917, and 2/24 = 0.083 becomes 0.22. They add up to 1.5117, the divisor
    // in the first row.
    void tableWidths_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<QList<double>>("widths");
        // Weights 24, 7, 2 → flex 1, 0.29, 0.22 (clamped); minimums 47, 47, 97.
        // At 1000 the third column's share (147) holds its minimum of 97... all shares hold.
        QTest::newRow("shares hold") << 1000.0 << false
                                     << QList<double>{1000 / 1.5117 * 1.0, 1000 / 1.5117 * 0.2917, 1000 / 1.5117 * 0.22};
        // At 300 the shares would be 198, 58, 44: the third keeps 97 and 203 is shared again
        // (the second's 45 then falls under 47 and keeps it, leaving 156 for the first).
        QTest::newRow("minimum kept") << 300.0 << false << QList<double>{156, 47, 97};
        // The minimums add up to 47 + 47 + 97 = 191. A width equal to that still fits without
        // scrolling, while 150 in the next row falls short and gets the minimums unchanged.
        QTest::newRow("exactly the minimums") << 191.0 << false << QList<double>{47, 47, 97};
        QTest::newRow("too narrow") << 150.0 << true << QList<double>{47, 47, 97};
    }
    void tableWidths()
    {
        QFETCH(double, available);
        QFETCH(bool, scrolls);
        QFETCH(QList<double>, widths);
        // These are the rows of tableColumns(), and the expected widths are worked out from the
        // weights and minimums checked there, so the two tables must change together.
        const QList<QList<MawsuahRuns>> rows{
            {text(u"ab cd"_s), text(u"e"_s), {MawsuahQuran{u"xy"_s}}},
            {text(u"a-very-long-word"_s)},
            {text(u"abc"_s), {MawsuahCitation{1, 1, u"lab el"_s}, MawsuahFootnote{1}}},
        };
        const MawsuahTableLayout layout(rows, byLength);
        const auto result = layout.widthsFor(available);
        QCOMPARE(result.scrolls, scrolls);
        // QCOMPARE leaves the function on failure, which keeps the loop below from indexing past a
        // shorter list.
        QCOMPARE(result.columns.size(), widths.size());
        for (qsizetype c = 0; c < widths.size(); ++c) {
            // The expected shares use rounded factors, hence the tolerance of half a pixel. The
            // minimum is held more strictly, with room only for floating-point error.
            QVERIFY2(qAbs(result.columns[c] - widths[c]) < 0.5, qPrintable(QString::number(result.columns[c])));
            QVERIFY(result.columns[c] >= layout.minimumWidths()[c] - 1e-9);
        }
        // Columns that fit must fill the width with no gap or overflow. A scrolling table is left
        // out because its sum, 191, is larger than the width of 150.
        if (!scrolls)
            QCOMPARE(std::accumulate(result.columns.begin(), result.columns.end(), 0.0), available);
    }

    void tableStatePadsRowsAndMeasuresOnce()
    {
        MawsuahBlock block;
        block.kind = MawsuahBlockKind::table;
        block.rows = {{text(u"a"_s), text(u"b"_s), text(u"c"_s)}, {text(u"d"_s)}, {text(u"e"_s), text(u"f"_s)}};
        MawsuahTableState state;
        state.setBlock(QVariant::fromValue(block));
        // Set before completion, so the real measure is never used and the first measurement
        // already goes by length.
        state.setMeasure(byLength);
        state.componentComplete();
        QCOMPARE(state.columnCount(), 3);
        const QVariantList rows = state.rows();
        QCOMPARE(rows.size(), 3);
        for (const QVariant& row : rows)
            QCOMPARE(row.toList().size(), 3);
        // The second row has only the cell "d". Its padding is an invalid QVariant, which QML sees
        // as undefined and can tell apart from a cell that is there.
        QVERIFY(!rows[1].toList()[1].isValid());
        QVERIFY(rows[2].toList()[1].isValid());
        const int measures = state.measureCount();
        state.setAvailableWidth(400);
        state.setAvailableWidth(500);
        // Both width changes only share the space out again from the stored minimums, so no word
        // is measured a second time.
        QCOMPARE(state.measureCount(), measures);
        // Each column's minimum is 10 + 17 = 27, or 81 together, so the table fits and is
        // stretched to the whole 500.
        QCOMPARE(state.tableWidth(), 500.0);
        // The size differs from the default of 19, which is enough to measure again, even though
        // byLength ignores the size.
        state.setFontSize(25);
        QCOMPARE(state.measureCount(), measures + 1);
    }

    void realMeasureLaysWordsOut()
    {
        // Real widths depend on the fonts at hand, so the test compares them with each other and
        // expects no exact number: a word written twice over is wider than once, and size 30 is
        // wider than 19.
        const auto measure = mawsuahTableWordMeasure(19, 2, false);
        const double one = measure(u"\u0643\u062A\u0627\u0628"_s, false);
        QVERIFY(one > 0);
        QVERIFY(measure(u"\u0643\u062A\u0627\u0628\u0643\u062A\u0627\u0628"_s, false) > one);
        QVERIFY(mawsuahTableWordMeasure(30, 2, false)(u"\u0643\u062A\u0627\u0628"_s, false) > one);
    }
};

// Creates the application object before the slots run, which fonts and text layout need. The
// include after it brings in the moc output for a Q_OBJECT class declared in a source file.
QTEST_MAIN(TestMawsuahBlocks)
#include "tst_mawsuah_blocks.moc"
