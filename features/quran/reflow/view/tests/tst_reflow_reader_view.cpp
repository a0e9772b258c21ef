// The reflow reader view over a scripted world: the arrangement's sums and lookups as tables,
// the row pictures' cache, and the view in a Quick window with loads the test holds and
// releases (openings, the splice of a whole surah, superseded opens, growth at both ends,
// the auto-scroll's end, the page in view, relayouts, failures, the layers).

#include "features/quran/reflow/view/reflow_hits.h"
#include "features/quran/reflow/view/tests/reflow_view_rig.h"

#include <QtCore/QPromise>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <deque>
#include <map>

using namespace sq;

Q_DECLARE_METATYPE(sq::ReflowRow)

using namespace sq::reflow_test;

class TestReflowReaderView : public QObject
{
    Q_OBJECT

private slots:
    void searchFindsTheEntryAtAnOffset_data();
    void searchFindsTheEntryAtAnOffset();
    void theArrangementPlacesRowsAroundTheSplit_data();
    void theArrangementPlacesRowsAroundTheSplit();
    void theSplitIsFoundByValueAndGapsStopTheWalk();
    void theTopWordIsTheFirstWordOfTheRowAtAPoint();
    void rowPicturesKeepTheLast240();

    void opensAtTheSurahTopOrAtThePagesFirstWord_data();
    void opensAtTheSurahTopOrAtThePagesFirstWord();
    void aWholeSurahSplicedInMovesNothingInView();
    void aLaterOpenWins();
    void growthLoadsNeighboursWithinOneToHundredFourteen();
    void advanceEndsOnlyAtTheEndOfTheBook();
    void thePageAtEighteenPercentIsReportedOnce();
    void aPageTheViewShowsDoesNotReopen();
    void widthAndZoomKeepTheTopWord_data();
    void widthAndZoomKeepTheTopWord();
    void aFailedLoadIsTriedAgain();
    void rowsAreRecordedOncePerScaleAndPalette();
    void theShiftMovesRowsButNotTheFade();
    void theVeilDimsWhileDimmed();
    void nothingOpenIsPlainPaper();

    void theNearestWordOfARowTakesThePoint_data();
    void theNearestWordOfARowTakesThePoint();
    void wordAtFollowsTheScrollTheShiftAndTheTextTop_data();
    void wordAtFollowsTheScrollTheShiftAndTheTextTop();
    void ayahLinesGiveOneTrimmedRectanglePerRow_data();
    void ayahLinesGiveOneTrimmedRectanglePerRow();
    void showAyahStaysJumpsOrRecentres();
    void pressesAndHoldsOnWordsAreReported();
    void theSelectionIsWashedOverItsLines_data();
    void theSelectionIsWashedOverItsLines();
};

// Rows of 100, 50 and 200 pixels.
void TestReflowReaderView::searchFindsTheEntryAtAnOffset_data()
{
    QTest::addColumn<QList<double>>("prefix");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("index");
    const QList<double> sums{0, 100, 150, 350};
    QTest::newRow("no entries") << QList<double>{0} << 10.0 << 0;
    QTest::newRow("at the top") << sums << 0.0 << 0;
    QTest::newRow("inside the first") << sums << 99.9 << 0;
    QTest::newRow("on a boundary") << sums << 100.0 << 1;
    QTest::newRow("inside the last") << sums << 349.0 << 2;
    QTest::newRow("at the end") << sums << 350.0 << 2;
    QTest::newRow("past the end") << sums << 9000.0 << 2;
    QTest::newRow("before the top") << sums << -5.0 << 0;
}

void TestReflowReaderView::searchFindsTheEntryAtAnOffset()
{
    QFETCH(QList<double>, prefix);
    QFETCH(double, x);
    QFETCH(int, index);
    QCOMPARE(ReflowArrangement::search(prefix, x), index);
}

namespace {

ReflowRowsBySurah scriptedRows(double zoom)
{
    ReflowRowsBySurah rows;
    quint64 id = 0;
    for (int s : {1, 2, 3}) {
        auto r = std::make_shared<ReflowSurahRows>();
        r->id = ++id;
        r->rows = scriptedLayout(world().itemsOf(s), zoom);
        rows.insert(s, r);
    }
    return rows;
}

} // namespace

// Surah 2 (a header row and 200 words in 100 rows at zoom 1.6), split at its fifth row; at a
// scale of 0.5 a text row is 200 pixels and a header 150.
void TestReflowReaderView::theArrangementPlacesRowsAroundTheSplit_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("top");
    QTest::newRow("offset 0: the split row") << 0.0 << 2 << 4 << 0.0;
    QTest::newRow("just above it") << -0.5 << 2 << 3 << -200.0;
    QTest::newRow("the header above") << -700.0 << 2 << 0 << -750.0;
    QTest::newRow("surah 1 above") << -751.0 << 1 << 3 << -950.0;
    QTest::newRow("past the top") << -99999.0 << 1 << 0 << -1550.0;
    QTest::newRow("below") << 450.0 << 2 << 6 << 400.0;
    QTest::newRow("surah 3 below") << 97 * 200.0 + 10 << 3 << 0 << 97 * 200.0;
}

void TestReflowReaderView::theArrangementPlacesRowsAroundTheSplit()
{
    QFETCH(double, y);
    QFETCH(int, surah);
    QFETCH(int, row);
    QFETCH(double, top);
    const ReflowRowsBySurah rows = scriptedRows(1.6);
    ReflowArrangement arr;
    arr.setScale(0.5);
    const ReflowSplit split = ReflowSplit::of(rows[2]->rows[4].placed.first().item);
    arr.recentre(2, split, rows);
    QCOMPARE(arr.splitIndex(), 4);
    QCOMPARE(arr.upper().size(), 4);
    arr.extend(3, true, rows);
    arr.extend(1, false, rows);
    QCOMPARE(arr.upperExtent(), 3 * 200 + 150 + 4 * 200.0);
    const std::optional<ReflowEntry> entry = arr.entryAt(y);
    QVERIFY(entry);
    QCOMPARE(entry->surah, surah);
    QCOMPARE(entry->index, row);
    QCOMPARE(arr.offsetOf(*entry), top);
}

void TestReflowReaderView::theSplitIsFoundByValueAndGapsStopTheWalk()
{
    ReflowRowsBySurah rows = scriptedRows(1.6);
    // The same place in another layout of the same surah: equal by value only.
    const QList<ReflowRow> again = scriptedLayout(world().itemsOf(2), 1.6);
    const ReflowSplit split = ReflowSplit::of(again[7].placed.first().item);
    QCOMPARE(ReflowArrangement::splitIndexOf(rows[2]->rows, split), 7);
    QCOMPARE(ReflowArrangement::splitIndexOf(rows[2]->rows, std::nullopt), 0);
    ReflowSplit elsewhere = split;
    elsewhere.page = 99;
    QCOMPARE(ReflowArrangement::splitIndexOf(rows[2]->rows, elsewhere), 0);

    // Surah 4 is not loaded: the walk down stops at it, surah 5 stays out until it comes.
    auto five = std::make_shared<ReflowSurahRows>();
    five->id = 50;
    five->rows = scriptedLayout(world().itemsOf(5), 1.6);
    rows.insert(5, five);
    ReflowArrangement arr;
    arr.recentre(3, std::nullopt, rows);
    arr.extend(4, true, rows);
    arr.extend(5, true, rows);
    QCOMPARE(arr.last(), 5);
    QCOMPARE(arr.lower().size(), rows[3]->rows.size());
    auto four = std::make_shared<ReflowSurahRows>();
    four->id = 40;
    four->rows = scriptedLayout(world().itemsOf(4), 1.6);
    rows.insert(4, four);
    arr.rebuild(rows);
    QCOMPARE(arr.lower().size(), rows[3]->rows.size() + four->rows.size() + five->rows.size());
    QCOMPARE(arr.lower().last().surah, 5);
    // A recentre keeps the rows loaded but takes the arrangement back to one surah.
    const int key = arr.centreKey();
    arr.recentre(4, std::nullopt, rows);
    QVERIFY(arr.centreKey() != key);
    QCOMPARE(arr.lower().size(), four->rows.size() + 0);
    QVERIFY(arr.upper().isEmpty());
}

void TestReflowReaderView::theTopWordIsTheFirstWordOfTheRowAtAPoint()
{
    const ReflowRowsBySurah rows = scriptedRows(1.6);
    ReflowArrangement arr;
    QVERIFY(!arr.topWord(0));
    arr.setScale(0.5);
    arr.recentre(3, std::nullopt, rows);
    // Row 0 is the header: no word.
    QVERIFY(!arr.topWord(10));
    // Row 2 (150 + 200 down) holds words 3 and 4 of ayah 1.
    const std::optional<ReflowPlace> place = arr.topWord(400);
    QVERIFY(place);
    QCOMPARE(place->key, (MushafWordKey{3, 1, 3}));
    QCOMPARE(place->offset, 350.0 - 400.0);
    const std::optional<ReflowEntry> entry = arr.entryOf({3, 1, 4});
    QVERIFY(entry);
    QCOMPARE(entry->index, 2);
    QVERIFY(!arr.entryOf({3, 9, 1}));
    QCOMPARE(entry->page(), 12);
}

void TestReflowReaderView::rowPicturesKeepTheLast240()
{
    auto rows = std::make_shared<ReflowSurahRows>();
    rows->id = 1;
    const QList<ReflowItem> items = world().itemsOf(2);
    for (int i = 0; i < 241; ++i)
        rows->rows.append(scriptedLayout({items[1 + i % 100]}, 1.6));
    ReflowRowPictures pictures;
    const MushafPalette light = lightPalette();
    for (int i = 0; i < 240; ++i)
        pictures.pictureOf({2, rows, i}, light, 0.1);
    QCOMPARE(pictures.recordings(), 240);
    // Replayed, not recorded again.
    for (int i = 239; i >= 0; --i)
        pictures.pictureOf({2, rows, i}, light, 0.1);
    QCOMPARE(pictures.recordings(), 240);
    QCOMPARE(pictures.size(), 240);
    // The 241st disposes of the one used longest ago (row 239, replayed first above).
    pictures.pictureOf({2, rows, 240}, light, 0.1);
    QCOMPARE(pictures.size(), 240);
    QVERIFY(!pictures.holds({2, rows, 239}));
    QVERIFY(pictures.holds({2, rows, 0}));
    // A palette that draws alike keeps them; another drops them.
    pictures.notePalette(light);
    QCOMPARE(pictures.size(), 240);
    pictures.pictureOf({2, rows, 0}, darkPalette(), 0.1);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.recordings(), 242);
}

void TestReflowReaderView::opensAtTheSurahTopOrAtThePagesFirstWord_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<int>("word");
    QTest::addColumn<bool>("fromTop");
    QTest::newRow("Al-Fatiha") << 1 << 1 << 1 << 1 << true;
    QTest::newRow("a surah of one page") << 20 << 11 << 1 << 1 << true;
    QTest::newRow("inside a long surah") << 6 << 2 << 21 << 1 << false;
}

void TestReflowReaderView::opensAtTheSurahTopOrAtThePagesFirstWord()
{
    QFETCH(int, page);
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(int, word);
    QFETCH(bool, fromTop);
    Rig r(page);
    QVERIFY(r.view->opened());
    QCOMPARE(r.view->centreSurah(), surah);
    if (fromTop) {
        // The top spacer, then the surah's first row under it.
        QCOMPARE(r.view->scrollOffset(), -60.0);
        QCOMPARE(r.view->pageAt(60 + 1), page);
    } else {
        QCOMPARE(r.rowTop(surah, ayah, word), 60.0);
    }
    QVERIFY(!r.view->rowItems().isEmpty());
}

void TestReflowReaderView::aWholeSurahSplicedInMovesNothingInView()
{
    Rig r(6, [](Script& s) { s.holdSurahs = true; });
    QVERIFY(r.view->opened());
    QVERIFY(r.view->loads().isPartial(2));
    // The part starts on page 5: its first row is at offset 0 and nothing lies above it but
    // the spacer.
    QCOMPARE(r.view->minScroll(), -60.0);
    const double before = r.rowTop(2, 21, 1);
    r.view->updatePolish();
    const QList<QQuickItem*> shown = r.view->rowItems();
    QVERIFY(!shown.isEmpty());
    const double firstShown = shown.first()->y();
    r.script.releaseAll();
    QVERIFY(!r.view->loads().isPartial(2));
    QCOMPARE(r.rowTop(2, 21, 1), before);
    r.view->updatePolish();
    QCOMPARE(r.view->rowItems().first()->y(), firstShown);
    QVERIFY(r.view->minScroll() < -60.0);
    // Scrolling up reaches the surah's start and then surah 1 (loaded as the top comes near).
    for (int i = 0; i < 100 && r.view->scrollOffset() > r.view->minScroll(); ++i) {
        r.view->scrollBy(-400);
        r.script.releaseAll();
    }
    QCOMPARE(r.view->firstSurah(), 1);
    QVERIFY(r.view->scrollOffset() == r.view->minScroll());
    QCOMPARE(r.view->pageAt(61), 1);
}

void TestReflowReaderView::aLaterOpenWins()
{
    Rig r(6, [](Script& s) { s.holdPages = true; });
    QVERIFY(!r.view->opened());
    r.view->setPage(30);
    QCOMPARE(r.script.held.size(), size_t(2));
    // The later page answers first, then the earlier: the earlier is dropped.
    r.script.releaseLast();
    r.script.releaseAll();
    QCOMPARE(r.view->centreSurah(), 21);
    QVERIFY(!r.view->loads().hasItems(2));
}

void TestReflowReaderView::growthLoadsNeighboursWithinOneToHundredFourteen()
{
    {
        Rig r(1);
        // Near the top of Al-Fatiha nothing above is asked for; below, Al-Baqarah comes.
        QVERIFY(!r.script.surahCalls.contains(0));
        QVERIFY(r.script.surahCalls.contains(2));
        QCOMPARE(r.view->firstSurah(), 1);
        QVERIFY(r.view->lastSurah() >= 2);
    }
    {
        Rig r(123);
        QCOMPARE(r.view->centreSurah(), 114);
        QVERIFY(r.script.surahCalls.contains(113));
        QVERIFY(!r.script.surahCalls.contains(115));
        QCOMPARE(r.view->lastSurah(), 114);
    }
}

void TestReflowReaderView::advanceEndsOnlyAtTheEndOfTheBook()
{
    {
        Rig r(120, [](Script& s) { s.holdSurahs = true; });
        QCOMPARE(r.view->centreSurah(), 111);
        // Steps scroll on; at the end of 111 they wait for 112 and go on.
        int steps = 0;
        while (r.view->advance(200) && ++steps < 200)
            if (r.view->scrollOffset() >= r.view->maxScroll())
                r.script.releaseAll();
        QCOMPARE(r.view->lastSurah(), 114);
        QVERIFY(r.view->scrollOffset() == r.view->maxScroll());
        QVERIFY(!r.view->advance(10));
        QVERIFY(!r.script.surahCalls.contains(115));
    }
    {
        // Nothing open: the step goes on (the view is still opening).
        Rig r(6, [](Script& s) { s.holdPages = true; });
        QVERIFY(r.view->advance(10));
    }
}

void TestReflowReaderView::thePageAtEighteenPercentIsReportedOnce()
{
    Rig r(3);
    QSignalSpy pages(r.view.get(), &ReflowReaderView::pageChanged);
    // Small steps through two pages: each page once, in order, as it reaches 18 %.
    for (int i = 0; i < 200 && (pages.isEmpty() || pages.last().first().toInt() < 5); ++i)
        r.view->scrollBy(40);
    QList<int> seen;
    for (const QList<QVariant>& args : std::as_const(pages))
        seen.append(args.first().toInt());
    QCOMPARE(seen, (QList<int>{4, 5}));
    QCOMPARE(r.view->pageAt(0.18 * 900), 5);
}

void TestReflowReaderView::aPageTheViewShowsDoesNotReopen()
{
    Rig r(3);
    QSignalSpy pages(r.view.get(), &ReflowReaderView::pageChanged);
    while (pages.isEmpty() || pages.last().first().toInt() != 4)
        r.view->scrollBy(40);
    const int generation = r.view->loads().generation();
    // The reader hands the reported page back: nothing reopens.
    r.view->setPage(4);
    QCOMPARE(r.view->loads().generation(), generation);
    // A page on screen (the one below) does not reopen either; a far one does.
    r.view->setPage(r.view->pageAt(850));
    QCOMPARE(r.view->loads().generation(), generation);
    r.view->setPage(40);
    QCOMPARE(r.view->loads().generation(), generation + 1);
    QCOMPARE(r.view->centreSurah(), 31);
}

void TestReflowReaderView::widthAndZoomKeepTheTopWord_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("zoom");
    QTest::newRow("narrower") << 400.0 << 1.6;
    QTest::newRow("wider, capped") << 1200.0 << 1.6;
    QTest::newRow("zoom up") << 500.0 << 2.4;
}

void TestReflowReaderView::widthAndZoomKeepTheTopWord()
{
    QFETCH(double, width);
    QFETCH(double, zoom);
    Rig r(6);
    r.view->setMaxTextWidth(820);
    r.view->scrollBy(130);
    const std::optional<ReflowPlace> place = r.view->arrangement().topWord(r.view->scrollOffset() + 60);
    QVERIFY(place);
    const double top = r.rowTop(place->key.surah, place->key.ayah, place->key.word);
    const double scale = r.view->scale();
    r.view->setWidth(width);
    r.view->setZoom(zoom);
    QVERIFY(r.view->scale() != scale);
    QVERIFY(r.view->textWidth() <= 820);
    QCOMPARE(r.rowTop(place->key.surah, place->key.ayah, place->key.word), top);
}

void TestReflowReaderView::aFailedLoadIsTriedAgain()
{
    Rig r(11, [](Script& s) { s.failing = {3}; });
    // Surah 2 whole; surah 3 failed: the arrangement ends with 2.
    QCOMPARE(r.view->lastSurah(), 2);
    const int calls = int(r.script.surahCalls.count(3));
    QVERIFY(calls >= 1);
    r.script.failing.clear();
    r.view->scrollBy(1);
    QCOMPARE(r.script.surahCalls.count(3), calls + 1);
    QVERIFY(r.view->lastSurah() >= 3);
}

void TestReflowReaderView::rowsAreRecordedOncePerScaleAndPalette()
{
    Rig r(6);
    const int shown = r.view->shownRows();
    QVERIFY(shown > 3);
    const int recorded = r.view->pictures().recordings();
    // Down and back: the rows shown again are replayed.
    r.view->scrollBy(300);
    r.view->updatePolish();
    r.view->scrollBy(-300);
    r.view->updatePolish();
    const int afterScroll = r.view->pictures().recordings();
    QVERIFY(afterScroll - recorded <= 5);
    r.view->setMushafPalette(darkPalette());
    r.view->updatePolish();
    QCOMPARE(r.view->pictures().recordings(), afterScroll + r.view->shownRows());
    const int afterPalette = r.view->pictures().recordings();
    r.view->setZoom(2.4);
    r.view->updatePolish();
    QCOMPARE(r.view->pictures().recordings(), afterPalette + r.view->shownRows());
    QCOMPARE(r.view->pictures().size(), r.view->shownRows());
}

void TestReflowReaderView::theShiftMovesRowsButNotTheFade()
{
    Rig r(6);
    const double before = r.rowTop(2, 21, 1);
    QList<double> tops;
    for (QQuickItem* item : r.view->rowItems())
        tops.append(item->mapToItem(r.view.get(), QPointF()).y());
    r.view->setShift(120);
    r.view->updatePolish();
    QCOMPARE(r.rowTop(2, 21, 1), before - 120);
    // The rows once at 180 and below now stand 120 higher; the fade stays at the text top.
    const QList<QQuickItem*> after = r.view->rowItems();
    QVERIFY(!after.isEmpty());
    QVERIFY(std::any_of(after.cbegin(), after.cend(), [&](QQuickItem* item) {
        return std::abs(item->mapToItem(r.view.get(), QPointF()).y() - (tops[2] - 120)) < 0.01;
    }));
    QCOMPARE(r.view->fadeItem()->y(), 60.0);
    QCOMPARE(r.view->fadeItem()->height(), ReflowReaderView::kFade);
    QVERIFY(r.view->fadeItem()->isVisible());
}

void TestReflowReaderView::theVeilDimsWhileDimmed()
{
    Rig r(6);
    QCOMPARE(r.view->veilOpacity(), 0.0);
    r.view->setDimmed(true);
    QTRY_COMPARE(r.view->veilOpacity(), 1.0);
    r.view->setDimmed(false);
    QTRY_COMPARE(r.view->veilOpacity(), 0.0);
}

void TestReflowReaderView::nothingOpenIsPlainPaper()
{
    // A page with no geometry opens nothing: no rows, no fade, presses left to others.
    Rig r(700);
    QVERIFY(!r.view->opened());
    QVERIFY(r.view->rowItems().isEmpty());
    QVERIFY(!r.view->fadeItem()->isVisible());
    QVERIFY(r.view->advance(5));
    QCOMPARE(r.view->pageAt(100), 0);
}


namespace {

struct Box
{
    ReflowUnitKind kind;
    double left, top, right, bottom;
};

// One text row of the given boxes in order (row units are the boxes' own).
ReflowRow rowOf(const QList<Box>& boxes, ReflowRowKind kind = ReflowRowKind::text)
{
    auto page = std::make_shared<ReflowPageGeom>();
    page->page = 7;
    ReflowRow row;
    row.kind = kind;
    row.height = 400;
    for (const Box& b : boxes) {
        ReflowUnitGeom u;
        u.kind = b.kind;
        u.left = 0;
        u.right = b.right - b.left;
        u.top = b.top;
        u.bottom = b.bottom;
        page->units.append(u);
    }
    for (int i = 0; i < boxes.size(); ++i)
        row.placed.append({ReflowItem{page, i}, boxes[i].left, kind == ReflowRowKind::text ? 0.0 : boxes[i].top, 1});
    return row;
}

} // namespace

// A word, a word with a smaller one inside it, a roundel, two words with a gap between them.
void TestReflowReaderView::theNearestWordOfARowTakesThePoint_data()
{
    QTest::addColumn<ReflowRow>("row");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("index");
    const ReflowRow row = rowOf({{ReflowUnitKind::word, 0, 0, 100, 100},
                                 {ReflowUnitKind::word, 1000, 0, 1200, 100},
                                 {ReflowUnitKind::word, 1050, 20, 1100, 60},
                                 {ReflowUnitKind::roundel, 1300, 0, 1400, 100},
                                 {ReflowUnitKind::word, 2000, 0, 2100, 100},
                                 {ReflowUnitKind::word, 2200, 0, 2300, 100}});
    QTest::newRow("inside a word") << row << QPointF(50, 50) << 0;
    QTest::newRow("inside two: the smaller") << row << QPointF(1070, 40) << 2;
    QTest::newRow("inside the larger only") << row << QPointF(1010, 40) << 1;
    QTest::newRow("a tie: the earlier") << row << QPointF(2150, 50) << 4;
    QTest::newRow("the margin within reach") << row << QPointF(-105, 50) << 0;
    QTest::newRow("the margin past reach") << row << QPointF(-106, 50) << -1;
    QTest::newRow("both distances add up") << row << QPointF(-60, 150) << -1;
    QTest::newRow("a corner within reach") << row << QPointF(-50, 150) << 0;
    QTest::newRow("a roundel is no word") << row << QPointF(1350, 50) << -1;
    QTest::newRow("a header row") << rowOf({{ReflowUnitKind::header, 0, 0, 3000, 250}}, ReflowRowKind::header)
                                  << QPointF(100, 100) << -1;
    QTest::newRow("an empty row") << ReflowRow() << QPointF(0, 0) << -1;
}

void TestReflowReaderView::theNearestWordOfARowTakesThePoint()
{
    QFETCH(ReflowRow, row);
    QFETCH(QPointF, at);
    QFETCH(int, index);
    QCOMPARE(reflowHitIndex(row, at.x(), at.y()), index);
}

// Surah 2 opened at page 3 (ayahs 6 to 10, two rows an ayah) and scrolled so rows run under the
// header band; points are found from a word's rectangle in page units (a word box is 900 wide,
// 1000 apart in its row).
void TestReflowReaderView::wordAtFollowsTheScrollTheShiftAndTheTextTop_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<double>("shift");
    QTest::addColumn<QString>("found");
    QTest::newRow("the word's centre") << "centre" << 0.0 << "the word";
    QTest::newRow("shifted by 120: where it is drawn") << "drawn" << 120.0 << "the word";
    QTest::newRow("shifted by 120: its unshifted place") << "centre" << 120.0 << "another";
    QTest::newRow("the margin within reach") << "margin 105" << 0.0 << "the word";
    QTest::newRow("the margin past reach") << "margin 107" << 0.0 << "none";
    QTest::newRow("above the text top") << "header band" << 0.0 << "none";
}

void TestReflowReaderView::wordAtFollowsTheScrollTheShiftAndTheTextTop()
{
    QFETCH(QString, probe);
    QFETCH(double, shift);
    QFETCH(QString, found);
    Rig rig(3);
    QVERIFY(rig.view->opened());
    rig.view->scrollBy(300);
    rig.view->setShift(shift);
    // The first word of its row (its box from x 200).
    const MushafWordKey key{2, 10, 1};
    const std::optional<QRectF> rect = rig.view->wordRect(key);
    QVERIFY(rect);
    QVERIFY(rect->top() > 300 && rect->bottom() < 700);
    const double k = rig.view->scale();
    QPointF at = rect->center();
    if (probe == "drawn")
        at.ry() -= shift;
    else if (probe.startsWith("margin"))
        at.setX(rect->left() - probe.mid(7).toDouble() * k);
    else if (probe == "header band")
        at.setY(rig.view->textTop() - 1);
    const std::optional<ReflowWordHit> hit = rig.view->wordAt(at);
    QCOMPARE(hit.has_value(), found != "none");
    if (found == "the word") {
        QCOMPARE(hit->key, key);
        QCOMPARE(hit->page, 3);
    } else if (found == "another") {
        QVERIFY(!(hit->key == key));
    }
    // The rectangle queries never move with the shift.
    if (shift > 0) {
        rig.view->setShift(0);
        QCOMPARE(rig.view->wordRect(key), rect);
    }
}

// Four words an ayah: two rows of it at ×1.6 (41 pixels, trimmed 18 %), four at ×2 (51
// pixels, trimmed 8).
void TestReflowReaderView::ayahLinesGiveOneTrimmedRectanglePerRow_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("rows");
    QTest::newRow("two rows, trimmed by 18 %") << 1.6 << 2;
    QTest::newRow("four rows, trimmed by 8 pixels") << 2.0 << 4;
}

void TestReflowReaderView::ayahLinesGiveOneTrimmedRectanglePerRow()
{
    QFETCH(double, zoom);
    QFETCH(int, rows);
    Rig rig(3);
    rig.view->setZoom(zoom);
    const QList<QRectF> lines = rig.view->ayahLines(2, 30);
    QCOMPARE(lines.size(), rows);
    const double k = rig.view->scale();
    const double trim = std::min(0.18 * 200 * k, 8.0);
    for (int i = 0; i < rows; ++i) {
        QCOMPARE(lines[i].height(), 200 * k - 2 * trim);
        if (i > 0)
            QCOMPARE(lines[i].top() - lines[i - 1].top(), 400 * k);
    }
    // The first row's line is its first word's box trimmed.
    const QRectF first = *rig.view->wordRect({2, 30, 1});
    QCOMPARE(lines.first().top(), first.top() + trim);
    // A surah not loaded has no lines.
    QVERIFY(rig.view->ayahLines(60, 1).isEmpty());
}

void TestReflowReaderView::showAyahStaysJumpsOrRecentres()
{
    Rig rig(3);
    const double h = rig.view->height();
    const auto rowTopOfAyah = [&rig](int s, int a) { return rig.view->rowTopOf(s, a, 1); };
    // In view, a third of the way down: left where it stands.
    const double before = rig.view->scrollOffset();
    int standing = 0;
    for (int a = 6; a < 40 && !standing; ++a)
        if (const double t = rowTopOfAyah(2, a); t > 200 && t < 400)
            standing = a;
    QVERIFY(standing);
    QVERIFY(rig.view->showAyah(2, standing).future().isFinished());
    QCOMPARE(rig.view->scrollOffset(), before);
    // Far below: its first word's row jumps to a third of the height.
    QVERIFY(rig.view->showAyah(2, 45).future().isFinished());
    QCOMPARE(rowTopOfAyah(2, 45), h / 3);
    // A surah outside the loaded ones: loaded, the view recentred on it from its top.
    rig.script.holdSurahs = true;
    CoFuture<void> shown = rig.view->showAyah(60, 2);
    QVERIFY(!shown.future().isFinished());
    rig.script.releaseAll();
    QTRY_VERIFY(shown.future().isFinished());
    QCOMPARE(rig.view->centreSurah(), 60);
    QCOMPARE(rig.view->arrangement().splitIndex(), 0);
    // A third of the way down, unless the surah's top (nothing above it then) held the scroll.
    const double top = rowTopOfAyah(60, 2);
    QVERIFY(top >= rig.view->topInset() && top <= h / 3 + 0.5);
    if (top < h / 3 - 0.5)
        QCOMPARE(rig.view->scrollOffset(), -rig.view->topInset());
}

// A right click on a word presses it; a long press holds it, its moves and release follow;
// a long press beside the words holds nothing and is no tap.
void TestReflowReaderView::pressesAndHoldsOnWordsAreReported()
{
    Rig rig(3);
    rig.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    QSignalSpy pressed(rig.view.get(), &ReflowReaderView::pressed);
    QSignalSpy held(rig.view.get(), &ReflowReaderView::holdStarted);
    QSignalSpy moved(rig.view.get(), &ReflowReaderView::holdMoved);
    QSignalSpy ended(rig.view.get(), &ReflowReaderView::holdEnded);
    QSignalSpy tapped(rig.view.get(), &ReflowReaderView::tapped);
    const QPoint on = rig.view->wordRect({2, 8, 2})->center().toPoint();
    QTest::mouseClick(&rig.window, Qt::RightButton, {}, on);
    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().mid(0, 4), (QVariantList{2, 8, 2, 3}));
    QTest::mousePress(&rig.window, Qt::LeftButton, {}, on);
    QTRY_COMPARE(held.size(), 1);
    QCOMPARE(held.first().mid(0, 4), (QVariantList{2, 8, 2, 3}));
    const double scroll = rig.view->scrollOffset();
    QTest::mouseMove(&rig.window, on + QPoint(0, 80));
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().first().toPointF(), QPointF(on + QPoint(0, 80)));
    QCOMPARE(rig.view->scrollOffset(), scroll); // the hold picks, it does not scroll
    QTest::mouseRelease(&rig.window, Qt::LeftButton, {}, on + QPoint(0, 80));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(tapped.size(), 0);
    // Beside the words (the far margin) nothing is held, and the release is no tap.
    const QPoint beside(2, on.y());
    QTest::mousePress(&rig.window, Qt::LeftButton, {}, beside);
    QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
    QTest::mouseRelease(&rig.window, Qt::LeftButton, {}, beside);
    QCOMPARE(held.size(), 1);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(tapped.size(), 0);
    QTest::mouseClick(&rig.window, Qt::RightButton, {}, beside);
    QCOMPARE(pressed.size(), 1);
}

// The highlight layer painted to an image in pure blue: the range at 0.14 at once, the tray's
// ayah from 0.10 to 0.22 over its fade, nothing outside the washed lines, nothing for an equal
// selection published again.
void TestReflowReaderView::theSelectionIsWashedOverItsLines_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("settled");
    QTest::newRow("a range") << "range" << 0.14 << 0.14;
    QTest::newRow("the tray's ayah") << "tray" << 0.10 << 0.22;
    QTest::newRow("the recited ayah playing") << "playing" << 0.12 << 0.30;
    QTest::newRow("the recited ayah paused") << "paused" << 0.12 << 0.22;
}

void TestReflowReaderView::theSelectionIsWashedOverItsLines()
{
    QFETCH(QString, what);
    QFETCH(double, first);
    QFETCH(double, settled);
    Rig rig(3);
    rig.view->setAccent(QColor(0, 0, 255));
    const QList<QRectF> lines = rig.view->ayahLines(2, 8);
    QVERIFY(!lines.isEmpty());
    const auto alphaAt = [&rig](QPointF p) {
        QImage image(rig.view->size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        rig.view->paintHighlights(painter);
        painter.end();
        return qAlpha(image.pixel(p.toPoint())) / 255.0;
    };
    const QPointF inside = lines.first().center();
    const QPointF outside(inside.x(), lines.last().bottom() + 60);
    QCOMPARE(alphaAt(inside), 0.0);
    if (what == u"playing" || what == u"paused") {
        rig.view->setRecited(RecitedAyah{2, 8, what == u"playing"});
        QVERIFY(std::abs(alphaAt(inside) - first) < 0.01);
        QCOMPARE(alphaAt(outside), 0.0);
        QTRY_VERIFY(std::abs(alphaAt(inside) - settled) < 0.01);
        rig.view->setRecited(std::nullopt);
        QCOMPARE(alphaAt(inside), 0.0);
        return;
    }
    ReflowSelection selection;
    if (what == u"range")
        selection.range = AyahRange{2, 7, 8};
    else
        selection.ayah = ReflowAyah{2, 8};
    QSignalSpy changed(rig.view.get(), &ReflowReaderView::selectionChanged);
    rig.view->setSelection(selection);
    rig.view->setSelection(selection);
    QCOMPARE(changed.size(), 1);
    QVERIFY(std::abs(alphaAt(inside) - first) < 0.01);
    QCOMPARE(alphaAt(outside), 0.0);
    QTRY_VERIFY(std::abs(alphaAt(inside) - settled) < 0.01);
    rig.view->setSelection({});
    QCOMPARE(alphaAt(inside), 0.0);
}

QTEST_MAIN(TestReflowReaderView)
#include "tst_reflow_reader_view.moc"
