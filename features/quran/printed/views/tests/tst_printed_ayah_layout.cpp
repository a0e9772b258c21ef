// The flowing printed ayah over the test world: what it shows (fallback, placeholder, words)
// as the ayah resolves, loads or fails, the word range and count, the roundel and its
// baseline, row limits, and the stack of ayahs that falls back as a whole.

#include "features/quran/printed/views/printed_ayah_layout.h"
#include "features/quran/printed/views/printed_ayah_stack_state.h"
#include "features/quran/printed/views/tests/printed_views_world.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

using Layout = PrintedAyahLayout;

namespace {

// Builds the layout the way the QML engine would: the properties are set between classBegin() and
// componentComplete(), so a test sees one finished first state. Later setters then act on a
// completed object. The caller owns the result, and as a local it is gone before cleanup() takes
// down the world.
std::unique_ptr<Layout> layoutOf(int surah, int ayah, double width = 1000, double size = 30)
{
    auto layout = std::make_unique<Layout>();
    layout->classBegin();
    layout->setSurah(surah);
    layout->setAyah(ayah);
    layout->setSize(size);
    layout->setAvailableWidth(width);
    layout->componentComplete();
    return layout;
}

// Reads the numbers in placement order and passes over the leading, roundel and trailing items, so
// a comparison checks both which words are placed and their sequence.
QList<int> wordNumbers(const Layout& layout)
{
    QList<int> numbers;
    for (const Layout::Item& item : layout.placed())
        if (item.kind == Layout::Item::word)
            numbers.append(item.wordNumber);
    return numbers;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so pages resolved
// or ink released in one case do not carry over to the next. Most tests resolve an ayah first and
// then build a layout; those about waiting build the layout first and release the ink afterwards.
class TestPrintedAyahLayout : public QObject
{
    Q_OBJECT

    PrintedViewsFixture m_world;

private slots:
    void init() { m_world.init(); }
    void cleanup() { m_world.cleanup(); }

    void resolvedAyahShowsItsWordsAtOnceWithoutFading()
    {
        QVERIFY(m_world.resolve(5, 1));
        const auto layout = layoutOf(5, 1);
        QCOMPARE(layout->mode(), int(Layout::Printed));
        // The fade is for words that arrive after something else was on show; here the ink was
        // there before the layout was made.
        QVERIFY(!layout->fade());
        QCOMPARE(wordNumbers(*layout), QList<int>({1, 2, 3}));
        for (const Layout::Item& item : layout->placed())
            QVERIFY(item.index);
        // Right to left: the first word is the rightmost, the row on the right edge.
        const auto& items = layout->placed();
        QVERIFY(items[0].box.x() > items[1].box.x());
        QCOMPARE(items[0].box.right(), 1000.0);
        // 225.92 is 0.64 × 353: the baseline lies 0.64 of a row down, and a row stands for 353
        // page units. Dividing by the page height of 5504 gives a fraction.
        QCOMPARE(layout->baselineAt(), 225.92 / 5504);
    }

    void tableSlotsShowEmptyBoxesOfTheFinalSizeThenTheWordsFadeIn()
    {
        // With the table the boxes can be sized before the ink arrives, so the mode is Printed at
        // once although the items have no index to draw from yet.
        m_world.useTable();
        const auto layout = layoutOf(6, 1);
        QCOMPARE(layout->mode(), int(Layout::Printed));
        QList<QRectF> before;
        for (const Layout::Item& item : layout->placed()) {
            QVERIFY(!item.index);
            before.append(item.box);
        }
        // Fixes the count, so that the comparison at the end cannot pass on two empty lists.
        QCOMPARE(before.size(), 3);
        QVERIFY(!layout->fade());
        QCOMPARE(m_world.services->heldPages(), QList<int>({6}));
        m_world.services->releaseInk(6);
        // The ink arrives through the event loop, so the check has to keep processing events until
        // the fade is set.
        QTRY_VERIFY(layout->fade());
        QList<QRectF> after;
        for (const Layout::Item& item : layout->placed()) {
            QVERIFY(item.index);
            after.append(item.box);
        }
        // The boxes must be exactly equal: the words fade in where their empty boxes stood, and
        // nothing around them moves.
        QCOMPARE(after, before);
    }

    void waitingWithoutSlotsShowsThePlaceholderElseTheFallback()
    {
        const auto layout = layoutOf(7, 1);
        QCOMPARE(layout->mode(), int(Layout::Fallback));
        // Setting this while the load is still pending changes the mode straight away; the ink for
        // page 7 is held until the release below.
        layout->setHasPlaceholder(true);
        QCOMPARE(layout->mode(), int(Layout::Placeholder));
        m_world.services->releaseInk(7);
        QTRY_COMPARE(layout->mode(), int(Layout::Printed));
        QVERIFY(layout->fade());
    }

    void failedOrUnprintableAyahShowsTheFallback()
    {
        const auto failing = layoutOf(8, 1);
        m_world.services->releaseInk(8, true);
        QTRY_COMPARE(failing->mode(), int(Layout::Fallback));
        // An ayah without printed words anywhere.
        const auto missing = layoutOf(300, 1);
        // The fallback also shows while an ayah is still loading, so the test first waits until
        // the source has an answer for 300:1. Only then does the mode tell that the ayah cannot be
        // printed.
        QTRY_VERIFY(PrintedAyahSource::known(300, 1));
        QTRY_COMPARE(missing->mode(), int(Layout::Fallback));
    }

    void wordCountMustMatchTheSlots_data()
    {
        QTest::addColumn<int>("wordCount");
        QTest::addColumn<int>("mode");
        // -1 stands for no count, which switches the comparison off. The ayah has three words, so
        // 4 and 2 miss by one on either side.
        QTest::newRow("not given") << -1 << int(Layout::Printed);
        QTest::newRow("equal") << 3 << int(Layout::Printed);
        QTest::newRow("one too many") << 4 << int(Layout::Fallback);
        QTest::newRow("one too few") << 2 << int(Layout::Fallback);
    }
    void wordCountMustMatchTheSlots()
    {
        QFETCH(int, wordCount);
        QFETCH(int, mode);
        QVERIFY(m_world.resolve(9, 1));
        const auto layout = layoutOf(9, 1);
        layout->setWordCount(wordCount);
        QCOMPARE(layout->mode(), mode);
    }

    void rangeKeepsItsWordsAndEndsWithTheRoundel()
    {
        QVERIFY(m_world.resolve(kLongPage, 1));
        const auto layout = layoutOf(kLongPage, 1);
        layout->setFromWord(3);
        // Both ends of the range are included and count from 1, so 3 to 5 keeps three words. The
        // roundel then makes the fourth item.
        layout->setToWord(5);
        layout->setRoundel(true);
        QCOMPARE(wordNumbers(*layout), QList<int>({3, 4, 5}));
        const auto& items = layout->placed();
        QCOMPARE(items.size(), 4);
        const Layout::Item& roundel = items.last();
        QCOMPARE(roundel.kind, Layout::Item::roundel);
        QVERIFY(roundel.index);
        QVERIFY(roundel.box.right() <= items[2].box.left());
        // The roundel is 0.03 of the 3904 unit page wide; at 30 / 353 pixels a unit that is about
        // 9.95 pixels.
        QCOMPARE(roundel.box.width(), 0.03 * 3904 * 30 / 353);
        // Printed on the same line as word 5: its baseline stays.
        QCOMPARE(roundel.base, items[2].base);
        QCOMPARE(roundel.left, 0.20);
    }

    void emptyRangeShowsTheFallback_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("mode");
        // A "to" of -1 leaves the range open up to the last word, so only the start decides here.
        QTest::newRow("past the end") << 7 << -1 << int(Layout::Fallback);
        QTest::newRow("reversed") << 4 << 3 << int(Layout::Fallback);
        QTest::newRow("from only") << 5 << -1 << int(Layout::Printed);
    }
    void emptyRangeShowsTheFallback()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, mode);
        QVERIFY(m_world.resolve(kLongPage, 1));
        const auto layout = layoutOf(kLongPage, 1);
        layout->setFromWord(from);
        layout->setToWord(to);
        QCOMPARE(layout->mode(), mode);
    }

    void roundelPrintedOnTheNextLineIsRebasedOntoTheRow()
    {
        QVERIFY(m_world.resolve(10, 1));
        const auto layout = layoutOf(10, 1);
        layout->setRoundel(true);
        const auto& items = layout->placed();
        // The roundel is placed last, so the item before it is the ayah's last word.
        const Layout::Item& last = items[items.size() - 2];
        const Layout::Item& roundel = items.last();
        QCOMPARE(roundel.kind, Layout::Item::roundel);
        // Word 3 is on line 0 (centre 0.125), the roundel nearest line 1 (centre 0.225).
        QVERIFY(qAbs(roundel.base - (last.base + 0.1)) < 1e-12);
    }

    void ayahWithoutARoundelGetsAnEmptyPlace()
    {
        QVERIFY(m_world.resolve(10, 2));
        const auto layout = layoutOf(10, 2);
        layout->setRoundel(true);
        const Layout::Item& roundel = layout->placed().last();
        QCOMPARE(roundel.kind, Layout::Item::roundel);
        // The place is kept although there is nothing to draw: 0.62 × 30 = 18.6 pixels wide and a
        // full row high, with a null index marking it as empty.
        QVERIFY(!roundel.index);
        QCOMPARE(roundel.box.width(), 0.62 * 30);
        QCOMPARE(roundel.box.height(), 30.0);
    }

    void typicalGapIsTheUpperMedianOfSamePageGaps()
    {
        // Page 70's words are 0.02 of the page apart; with the table's gaps that is the median.
        m_world.useTable();
        QVERIFY(m_world.resolve(kLongPage, 1));
        const auto layout = layoutOf(kLongPage, 1);
        // 0.02 × 3904 = 78.08 page units; half a unit is allowed for rounding in the stored gaps.
        QVERIFY(qAbs(layout->typicalGapUnits() - 0.02 * 3904) < 0.5);
        // A single word has no pair: 0.012 of the canvas width.
        layout->setFromWord(2);
        layout->setToWord(2);
        QCOMPARE(layout->typicalGapUnits(), 0.012 * 3904);
    }

    // Words spread along a stretched line keep twice the usual gap at most in the rows.
    void aStretchedLinesGapsAreHeldToTwiceTheUsual()
    {
        m_world.useTable();
        QVERIFY(m_world.resolve(kWidePage, 1));
        const auto layout = layoutOf(kWidePage, 1);
        // The usual gap is 0.012 × 3904 = 46.848 units, so the wide printed spacing is cut to
        // 93.696.
        QCOMPARE(layout->typicalGapUnits(), 2 * 0.012 * 3904);
    }

    void maxRowsCutsTheRowsBeyond()
    {
        QVERIFY(m_world.resolve(kLongPage, 1));
        // Each word is 0.1 × 3904 × 30/353 ≈ 33 wide: two a row in 80 pixels.
        const auto layout = layoutOf(kLongPage, 1, 80);
        // Two words take about 66.4 pixels before their gap and three about 99.5, so a third never
        // fits into 80.
        QCOMPARE(layout->rowCount(), 3);
        layout->setMaxRows(2);
        QCOMPARE(layout->rowCount(), 2);
        // Words beyond the limit are dropped from the placed items, not merely hidden, so the list
        // ends with the second row.
        QCOMPARE(wordNumbers(*layout), QList<int>({1, 2, 3, 4}));
        // Rows are 30 high and 0.18 × 30 = 5.4 apart, with no gap after the last: 70.8 − 5.4 =
        // 65.4.
        QCOMPARE(layout->contentHeight(), 1.18 * 30 * 2 - 0.18 * 30);
    }

    void widthBelowOnePixelLaysOutNothing()
    {
        QVERIFY(m_world.resolve(5, 1));
        const auto layout = layoutOf(5, 1, 0.5);
        // The mode follows the ayah and not the width: it stays Printed, and the words can be
        // placed once a real width is set.
        QCOMPARE(layout->mode(), int(Layout::Printed));
        QVERIFY(layout->placed().isEmpty());
        QCOMPARE(layout->contentHeight(), 0.0);
    }

    void leadingAndTrailingItemsFrameTheWords()
    {
        QVERIFY(m_world.resolve(5, 1));
        const auto layout = layoutOf(5, 1);
        layout->setLeadingWidth(12);
        layout->setTrailingWidth(20);
        const auto& items = layout->placed();
        QCOMPARE(items.first().kind, Layout::Item::leading);
        // Rows run from the right, so the leading space takes the right edge that the first word
        // has otherwise.
        QCOMPARE(items.first().box.right(), 1000.0);
        QCOMPARE(items.last().kind, Layout::Item::trailing);
        QCOMPARE(items.last().box.width(), 20.0);
        // The view's split of them: the words in their order, then the two edges.
        const QVariantList words = layout->wordItems();
        const QVariantList others = layout->otherItems();
        QCOMPARE(words.size() + others.size(), items.size());
        // Index 0 holds the leading item and the last index the trailing one, so the words run
        // from 1 to size − 2.
        QCOMPARE(words.first(), layout->items().at(1));
        QCOMPARE(words.last(), layout->items().at(items.size() - 2));
        QCOMPARE(others.size(), 2);
        QCOMPARE(others.first().toMap().value(QStringLiteral("kind")), QVariant(QStringLiteral("leading")));
        QCOMPARE(others.last().toMap().value(QStringLiteral("kind")), QVariant(QStringLiteral("trailing")));
    }

    void changingTheAyahIgnoresTheEarlierLoad()
    {
        // Resolved beforehand, so that the switch below shows its words at once while page 11 is
        // still held.
        QVERIFY(m_world.resolve(12, 2));
        const auto layout = layoutOf(11, 1);
        QCOMPARE(m_world.services->heldPages(), QList<int>({11}));
        layout->setSurah(12);
        layout->setAyah(2);
        QCOMPARE(layout->mode(), int(Layout::Printed));
        QCOMPARE(wordNumbers(*layout), QList<int>({1, 2}));
        m_world.services->releaseInk(11);
        // Lets the event loop deliver the released page 11. That late answer must neither replace
        // the words of 12:2 nor start a fade.
        QTest::qWait(0);
        QCOMPARE(wordNumbers(*layout), QList<int>({1, 2}));
        QVERIFY(!layout->fade());
    }

    void stackShowsOnlyWhenEveryAyahCanBePrinted()
    {
        PrintedAyahStackState stack;
        stack.classBegin();
        stack.setSurah(12);
        stack.setAyahs({1, 2});
        stack.componentComplete();
        QVERIFY(!stack.allKnown());
        QVERIFY(!stack.shown());
        m_world.services->releaseInk();
        QTRY_VERIFY(stack.allKnown());
        QVERIFY(stack.shown());
        // Ayah 9 has no printed words, so the stack learns everything it needs and still stays
        // hidden: one such ayah sends the whole stack to the fallback, including ayah 1.
        stack.setAyahs({1, 9});
        QTRY_VERIFY(stack.allKnown());
        QVERIFY(!stack.shown());
        // An empty list has no ayah that fails, yet it must not count as printable.
        stack.setAyahs({});
        QVERIFY(!stack.shown());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestPrintedAyahLayout)
#include "tst_printed_ayah_layout.moc"
