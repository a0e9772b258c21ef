/*
 * Table-driven checks of the reader's layout, paging and jump arithmetic, run on plain sizes, page
 * numbers and timestamps without opening a window. A slot with a matching _data slot runs once per
 * row: the row supplies the inputs and the expected result, and the slot copies the inputs into a
 * struct or feeds them to a page turner. The layout and jump rules are asked in single calls,
 * while the wheel and trackpad turners carry state from one event to the next, so their rows are
 * ordered sequences and each row starts with a fresh turner.
 */
#include "features/quran/reader/mushaf_page_fit.h"
#include "features/quran/reader/page_turn_gestures.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran/reader/reader_jump_plan.h"
#include "features/quran/reader/reader_layout_rules.h"

#include <QtTest/QtTest>

using namespace sq;

// QTest::addColumn and QFETCH carry values through the meta-type system, so a type used as a
// column has to be declared. The macro specialises a template and must stand at global scope,
// outside any namespace.
Q_DECLARE_METATYPE(ReaderLayoutReconcile::Pager)
Q_DECLARE_METATYPE(ReaderLayout)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// One step of a scripted wheel sequence. The test supplies the time itself, so pauses of hundreds
// of milliseconds cost no waiting and land on exact limits.
struct WheelEvent
{
    // Signed travel: positive turns forward, negative back. The trackpad rows below use the
    // opposite sign, where a negative y pan turns forward.
    double dy;
    // Milliseconds on an arbitrary scale; the rows rely on the differences between events, not on
    // the starting value of 1000.
    qint64 at;
};

} // namespace
// Declared after the unnamed namespace closes, because the macro cannot be used inside one; the
// struct is still visible here by its plain name.
Q_DECLARE_METATYPE(QList<WheelEvent>)

class TestReaderRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the data slot by name, the test's name plus _data, and does not run it as a
    // test of its own. Renaming one of the pair without the other leaves the test without its
    // rows.
    void spreadFitsTheWindow_data();
    void spreadFitsTheWindow();
    void spreadNeedsRoomLeft();
    void chromeSizesFollowTheWindow();
    void reconcileDecidesThePagerMove_data();
    void reconcileDecidesThePagerMove();
    void leavesPairOddAndEvenPages();
    void wheelTurnsLeaves_data();
    void wheelTurnsLeaves();
    void trackpadTurnsOnceAGesture_data();
    void trackpadTurnsOnceAGesture();
    void jumpSlidesOneStepIntoTheTarget_data();
    void jumpSlidesOneStepIntoTheTarget();
};

void TestReaderRules::spreadFitsTheWindow_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<bool>("pageChrome");
    QTest::addColumn<double>("laneWidth"); // 0: the window's width
    QTest::addColumn<bool>("spread");

    // 1366 × 1024 with the chrome: a lone page and a spread page are both 638.71 wide.
    QTest::newRow("landscape tablet") << QSizeF(1366, 1024) << true << 0.0 << true;
    // Turned: a lone page 881.29, a spread page 480.54.
    QTest::newRow("portrait tablet") << QSizeF(1024, 1366) << true << 0.0 << false;
    // Being wider than tall is not enough for a spread: this window is more than twice as wide as
    // it is high and still shows one page.
    QTest::newRow("phone landscape") << QSizeF(900, 420) << true << 0.0 << false;
    QTest::newRow("phone portrait") << QSizeF(420, 900) << true << 0.0 << false;
    // The same window as the last row, which expects a single page once its lane is 900 wide. The
    // two rows together show that the lane counts and not just the window.
    QTest::newRow("desktop wide") << QSizeF(1600, 1000) << true << 0.0 << true;
    QTest::newRow("desktop narrow") << QSizeF(1000, 1000) << true << 0.0 << false;
    // The sidebar narrows the content lane.
    QTest::newRow("desktop lane") << QSizeF(1600, 1000) << true << 900.0 << false;
}

void TestReaderRules::spreadFitsTheWindow()
{
    QFETCH(QSizeF, window);
    QFETCH(bool, pageChrome);
    QFETCH(double, laneWidth);
    QFETCH(bool, spread);
    ReaderSpreadInputs in;
    in.window = window;
    in.pageChromeEnabled = pageChrome;
    // For 0 the field keeps its default, so the rows without a lane also cover the case where the
    // caller sets none.
    if (laneWidth > 0)
        in.contentLaneWidth = laneWidth;
    QCOMPARE(ReaderLayoutRules::spreadFits(in), spread);
}

void TestReaderRules::spreadNeedsRoomLeft()
{
    // Margins of 50 and 50 use up the whole width of 100, so there is nothing left to share
    // between two pages.
    QVERIFY(!MushafPageFit::prefersSpread(QSizeF(100, 800), QMarginsF(50, 0, 50, 0), 0, 0));
    // The same for the height: 100 less margins of 40 and 40 and the 20 taken by the third
    // argument leaves 0.
    QVERIFY(!MushafPageFit::prefersSpread(QSizeF(1000, 100), QMarginsF(0, 40, 0, 40), 20, 0));
    // The 1366 × 1024 case at its boundary: equal widths prefer the spread.
    const double margin = tabletMushafHorizontalMargin({QSizeF(1366, 1024)});
    // Compared in whole hundredths, 20.97, so that the last digits of the floating-point product
    // do not matter.
    QCOMPARE(qRound(margin * 100), 2097);
    const double chrome = readerPageChromeStripHeight({QSizeF(1366, 1024)});
    // 53.76 is 42 × 1.28, the same strip height the overlay bands of a large window start from.
    QCOMPARE(qRound(chrome * 100), 5376);
    // The strips and 16 more take 2 × 53.76 + 16 = 123.52, leaving 900.48 of height, which at
    // 61:86 makes a page 638.71 wide. A spread page has (1366 - 2 × 20.97) / 2 - 10.49 = 651.54 of
    // width to use, so height limits it too and both come out equal. A strict comparison in
    // prefersSpread would fail here.
    QVERIFY(MushafPageFit::prefersSpread(QSizeF(1366, 1024), QMarginsF(margin, 0, margin, 0), 2 * chrome + 16,
                                         margin / 2));
}

void TestReaderRules::chromeSizesFollowTheWindow()
{
    // The scale is a step, not a ramp: one pixel of width, 599 to 600 at the same height, takes it
    // from 1.0 to 1.28.
    QCOMPARE(readerChromeTabletScale({QSizeF(599, 1200)}), 1.0);
    QCOMPARE(readerChromeTabletScale({QSizeF(600, 1200)}), 1.28);
    QCOMPARE(tabletMushafHorizontalMargin({QSizeF(400, 800)}), 10.0);
    QCOMPARE(tabletMushafHorizontalMargin({QSizeF(2000, 1800)}), 20.0 * 1.28);
    QCOMPARE(readerChromeEdgePadding({QSizeF(400, 800), {}, {}, true}), 16.0);
    const QMarginsF safe(0, 30, 0, 20);
    // The last argument switches the bands off altogether, even in a portrait window with safe
    // insets.
    QCOMPARE(mushafPortraitOverlayBands({QSizeF(400, 800), safe}, false), MushafPortraitOverlayBands{});
    // A low landscape window gets no bands although they are asked for.
    QCOMPARE(mushafPortraitOverlayBands({QSizeF(800, 400), safe}, true), MushafPortraitOverlayBands{});
    // Both bands are 34 while the insets are 30 and 20, so on a small window the insets are not
    // added on top. The parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(mushafPortraitOverlayBands({QSizeF(400, 800), safe}, true), (MushafPortraitOverlayBands{34, 34}));
    const double band = 42 * 1.28;
    // A large portrait window does add the insets: 53.76 + 30 = 83.76 at the top and 53.76 + 20 =
    // 73.76 at the bottom.
    QCOMPARE(mushafPortraitOverlayBands({QSizeF(800, 1200), safe}, true),
             (MushafPortraitOverlayBands{band + 30, band + 20}));
    // Turned to landscape, the same size keeps the 53.76 bands but drops the insets.
    QCOMPARE(mushafPortraitOverlayBands({QSizeF(1200, 800), safe}, true), (MushafPortraitOverlayBands{band, band}));
}

void TestReaderRules::reconcileDecidesThePagerMove_data()
{
    QTest::addColumn<QSizeF>("previous"); // empty: first build
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<bool>("continuous");
    // spreadFits is what the new window allows; spreadMode and continuousMode are what the reader
    // shows before the decision. The pager's move follows from the difference.
    QTest::addColumn<bool>("spreadFits");
    QTest::addColumn<bool>("spreadMode");
    QTest::addColumn<bool>("continuousMode");
    QTest::addColumn<bool>("overviewOpen");
    QTest::addColumn<ReaderLayoutReconcile::Pager>("pager");
    QTest::addColumn<int>("leafSpan");
    QTest::addColumn<bool>("dropOverview");
    QTest::addColumn<bool>("lock");

    using P = ReaderLayoutReconcile::Pager;
    const QSizeF w(1400, 1000);
    QTest::newRow("first build, single") << QSizeF() << w << false << false << false << false << false << P::None << 1
                                         << false << false;
    QTest::newRow("first build, spread fits") << QSizeF() << w << false << true << false << false << false
                                              << P::SyncAfterFrame << 2 << false << false;
    // The continuous setting wins over a window that would fit a spread, so the span is 1 and not
    // 2.
    QTest::newRow("continuous setting at start") << QSizeF() << w << true << true << false << false << false
                                                 << P::Switch << 1 << false << false;
    // The layout stays a spread, yet the change from 1200 to 1400 in width alone calls for the
    // pager to be locked. The height-only row with the same layout asks for nothing.
    QTest::newRow("width change locks the pager") << QSizeF(1200, 1000) << w << false << true << true << false
                                                  << false << P::LockViewport << 2 << false << false;
    QTest::newRow("height change to single") << QSizeF(1400, 900) << w << false << false << true << false << false
                                             << P::SyncAfterFrame << 1 << false << false;
    QTest::newRow("height change, same layout") << QSizeF(1400, 900) << w << false << true << true << false << false
                                                << P::None << 2 << false << false;
    // Same pager move as the height-only row after it; only a width change also sets the lock.
    QTest::newRow("continuous width change") << QSizeF(1200, 1000) << w << true << true << false << true << false
                                             << P::ContinuousSync << 1 << false << true;
    QTest::newRow("continuous height change") << QSizeF(1400, 900) << w << true << true << false << true << false
                                              << P::ContinuousSync << 1 << false << false;
    // The window is unchanged here, so the switch comes from the setting alone, and the span goes
    // straight to 2 because a spread fits.
    QTest::newRow("leaving continuous") << QSizeF(1400, 1000) << w << false << true << false << true << false
                                        << P::Switch << 2 << false << false;
    QTest::newRow("width change drops the overview") << QSizeF(1200, 1000) << w << false << false << false << false
                                                     << true << P::LockViewport << 1 << true << false;
}

void TestReaderRules::reconcileDecidesThePagerMove()
{
    QFETCH(QSizeF, previous);
    QFETCH(QSizeF, window);
    ReaderLayoutReconcile::Inputs in;
    // A default QSizeF is empty, so first-build rows leave previousWindow unset instead of passing
    // a zero-sized window.
    if (!previous.isEmpty())
        in.previousWindow = previous;
    in.window = window;
    QFETCH(bool, continuous);
    QFETCH(bool, spreadFits);
    QFETCH(bool, spreadMode);
    QFETCH(bool, continuousMode);
    QFETCH(bool, overviewOpen);
    in.continuous = continuous;
    in.spreadFits = spreadFits;
    in.spreadMode = spreadMode;
    in.continuousMode = continuousMode;
    in.overviewOpen = overviewOpen;
    const auto out = ReaderLayoutReconcile::decide(in);
    // QTEST compares with the current row's column of that name, so the value's type must match
    // the type given to addColumn.
    QTEST(out.pager, "pager");
    QTEST(out.leafSpan, "leafSpan");
    QTEST(out.dropOverview, "dropOverview");
    QTEST(out.lockWhileSyncing, "lock");
    // Needs no column: in each row the spread follows from the two inputs, with continuous taking
    // precedence.
    QCOMPARE(out.spread, !continuous && spreadFits);
}

void TestReaderRules::leavesPairOddAndEvenPages()
{
    QCOMPARE(ReaderLeaves::leafOfPage(1), 0);
    QCOMPARE(ReaderLeaves::leafOfPage(2), 0);
    // Leaves count from 0 and pages from 1, so an odd page opens a leaf: (299 - 1) / 2 = 149, and
    // page 300 lands on the same leaf.
    QCOMPARE(ReaderLeaves::leafOfPage(299), 149);
    QCOMPARE(ReaderLeaves::leafOfPage(300), 149);
    QCOMPARE(ReaderLeaves::leafOfPage(602), 300);
    // A page past the end is held to 602, the last page, and so to leaf 300.
    QCOMPARE(ReaderLeaves::leafOfPage(900), 300);
    QCOMPARE(ReaderLeaves::pageOfLeaf(300), 601);
    QCOMPARE(ReaderLeaves::pagesOfLeaf(300), (QList<int>{601, 602}));
    // With the flag set, position 10 gives 2 × 10 + 1 = 21, the first page of that leaf; without
    // it, 10 + 1 = 11.
    QCOMPARE(ReaderLeaves::pagerPosition(10, true), 21.0);
    QCOMPARE(ReaderLeaves::pagerPosition(10, false), 11.0);
    // Pages 5 and 6 share leaf 2, so both are on screen; page 7 opens leaf 3 and is not.
    QVERIFY(ReaderLeaves::pageOnScreen(6, 5, true, false, false));
    QVERIFY(!ReaderLeaves::pageOnScreen(7, 5, true, false, false));
    // With the fourth argument set, the last one decides alone: the current page itself is refused
    // without it, and page 400 is accepted with it while page 5 is current.
    QVERIFY(!ReaderLeaves::pageOnScreen(5, 5, false, true, false));
    QVERIFY(ReaderLeaves::pageOnScreen(400, 5, false, true, true));
    // A leaf counts while the pager is a fraction of a step away from it; a whole step, 5.0
    // against 4, is out.
    QVERIFY(ReaderLeaves::leafInReader(4.2, 4));
    QVERIFY(!ReaderLeaves::leafInReader(5.0, 4));
    QVERIFY(ReaderLayoutRules::effectiveContinuousScroll(false, true, true));
    QVERIFY(!ReaderLayoutRules::effectiveContinuousScroll(true, true, false));
}

void TestReaderRules::wheelTurnsLeaves_data()
{
    QTest::addColumn<QList<WheelEvent>>("events");
    QTest::addColumn<QList<int>>("steps");

    // Neither event turns alone, but 30 + 15 = 45 does. Together with the cancelling row, where 30
    // - 25 + 30 = 35 stays put, this places the threshold above 35 and at most 45.
    QTest::newRow("30 then 15 within 600 ms") << QList<WheelEvent>{{30, 1000}, {15, 1200}} << QList<int>{0, 1};
    // The pause drops the earlier 30, so the 15 stands alone and is too little.
    QTest::newRow("30, a pause of 700 ms, 15") << QList<WheelEvent>{{30, 1000}, {15, 1700}} << QList<int>{0, 0};
    QTest::newRow("wheel up turns back") << QList<WheelEvent>{{-100, 1000}} << QList<int>{-1};
    // 1349 is 349 ms after the turn and still held back; 1350 is exactly 350 ms and may turn. The
    // travel of 1 suffices there because the two held events have already gathered 200, and all of
    // it yields a single step.
    QTest::newRow("at most one leaf per 350 ms")
        << QList<WheelEvent>{{100, 1000}, {100, 1100}, {100, 1349}, {1, 1350}} << QList<int>{1, 0, 0, 1};
    // The turn at 1000 clears the gathered travel, so -20 and -30 sum to -50 and turn back. Had
    // any large part of the first 100 been kept, the sum would not reach the threshold.
    QTest::newRow("travel keeps accumulating while held back")
        << QList<WheelEvent>{{100, 1000}, {-20, 1100}, {-30, 1360}} << QList<int>{1, 0, -1};
    QTest::newRow("opposite travel cancels") << QList<WheelEvent>{{30, 1000}, {-25, 1100}, {30, 1200}}
                                             << QList<int>{0, 0, 0};
    // The zero must not bridge the pause: if it merely renewed the time, the 15 would come 100 ms
    // later, join the 30 and turn a leaf.
    QTest::newRow("zero delta is ignored") << QList<WheelEvent>{{30, 1000}, {0, 1700}, {15, 1800}}
                                           << QList<int>{0, 0, 0};
}

void TestReaderRules::wheelTurnsLeaves()
{
    QFETCH(QList<WheelEvent>, events);
    QFETCH(QList<int>, steps);
    // One turner takes the whole row in order, since gathered travel and the time of the last turn
    // carry over between events.
    WheelPageTurner wheel;
    QList<int> got;
    for (const WheelEvent& e : events)
        got.append(wheel.feed(e.dy, e.at));
    QCOMPARE(got, steps);
}

void TestReaderRules::trackpadTurnsOnceAGesture_data()
{
    QTest::addColumn<QList<QPointF>>("pans"); // cumulative pan of one gesture
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("long swipe up turns one leaf forward")
        << QList<QPointF>{{0, -30}, {0, -80}, {0, -200}, {0, -400}} << 1.0 << QList<int>{0, 1, 0, 0};
    // The opposite sign to the first row: a positive y pan goes back. The 5 sideways is small
    // enough to be ignored.
    QTest::newRow("swipe down turns back") << QList<QPointF>{{5, 70}} << 1.0 << QList<int>{-1};
    // 80 / 60 is about 1.33, short of the 1.5 the vertical part needs; the next pan is wider
    // still.
    QTest::newRow("sideways pan never turns") << QList<QPointF>{{60, 80}, {200, 120}} << 1.0 << QList<int>{0, 0};
    // 75 / 50 is exactly 1.5, so the limit itself still counts as vertical.
    QTest::newRow("diagonal within 1.5") << QList<QPointF>{{50, 75}} << 1.0 << QList<int>{-1};
    // The travel of 300 would be ample; the scale alone blocks it. With the next row the tolerance
    // lies between 1.015 and 1.05.
    QTest::newRow("pinch never turns") << QList<QPointF>{{0, -300}} << 1.05 << QList<int>{0};
    QTest::newRow("small scale wobble still turns") << QList<QPointF>{{0, -300}} << 1.015 << QList<int>{1};
}

void TestReaderRules::trackpadTurnsOnceAGesture()
{
    QFETCH(QList<QPointF>, pans);
    QFETCH(double, scale);
    QFETCH(QList<int>, steps);
    TrackpadPageTurner pad;
    pad.start();
    QList<int> got;
    for (const QPointF& p : pans)
        got.append(pad.update(p.x(), p.y(), scale));
    QCOMPARE(got, steps);
    // Starting again must clear the mark that limits a gesture to one turn, or the next swipe
    // would do nothing. Rows that did turn a leaf are the ones that put this to the test.
    pad.start();
    QVERIFY(!pad.turned());
}

void TestReaderRules::jumpSlidesOneStepIntoTheTarget_data()
{
    QTest::addColumn<ReaderLayout>("layout");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("target");
    // The pager's present index, counted from 0, so page 10 is shown at 9 and a spread on page 9
    // at leaf 4. The continuous rows leave it at 0.
    QTest::addColumn<int>("shown");
    QTest::addColumn<QList<int>>("warm");
    QTest::addColumn<std::optional<double>>("jumpTo");
    QTest::addColumn<std::optional<double>>("animateTo");
    QTest::addColumn<int>("durationMs");

    using L = ReaderLayout;
    const std::optional<double> none;
    // One step away, the slide can start from where the pager stands, so there is no jump first
    // and only the target is warmed.
    QTest::newRow("adjacent page") << L::SinglePage << 10 << 11 << 9 << QList<int>{11} << none
                                   << std::optional<double>(10) << 260;
    // Page 500 has index 499. The pager jumps to 498, one short of it, and slides the last step,
    // so both 499 and 500 are warmed, in the order they appear.
    QTest::newRow("far forward") << L::SinglePage << 10 << 500 << 9 << QList<int>{499, 500}
                                 << std::optional<double>(498) << std::optional<double>(499) << 260;
    // Going back, the jump lands on the far side: index 10, page 11, then a slide down to index 9.
    QTest::newRow("far back") << L::SinglePage << 500 << 10 << 499 << QList<int>{11, 10} << std::optional<double>(10)
                              << std::optional<double>(9) << 260;
    QTest::newRow("page 0 goes to 1") << L::SinglePage << 10 << 0 << 9 << QList<int>{2, 1}
                                      << std::optional<double>(1) << std::optional<double>(0) << 260;
    QTest::newRow("page 900 goes to 602") << L::SinglePage << 10 << 900 << 9 << QList<int>{601, 602}
                                          << std::optional<double>(600) << std::optional<double>(601) << 260;
    QTest::newRow("current page") << L::SinglePage << 10 << 10 << 9 << QList<int>{} << none << none << 0;
    // Page 300 is on leaf 149, so the jump goes to leaf 148 and all four pages of the two leaves
    // are warmed.
    QTest::newRow("spread far") << L::Spread << 9 << 300 << 4 << QList<int>{297, 298, 299, 300}
                                << std::optional<double>(148) << std::optional<double>(149) << 260;
    QTest::newRow("spread next leaf") << L::Spread << 9 << 11 << 4 << QList<int>{11, 12} << none
                                      << std::optional<double>(5) << 260;
    // Pages 299 and 300 share leaf 149: the page number changes but there is nothing to move or
    // warm.
    QTest::newRow("spread same leaf") << L::Spread << 299 << 300 << 149 << QList<int>{} << none << none << 0;
    QTest::newRow("spread last leaf") << L::Spread << 1 << 602 << 0 << QList<int>{599, 600, 601, 602}
                                      << std::optional<double>(299) << std::optional<double>(300) << 260;
    // Offsets are in pixels here: (20 - 1) × 1000 = 19000. A far target is reached by the jump
    // alone, without a slide.
    QTest::newRow("continuous far") << L::Continuous << 10 << 20 << 0 << QList<int>{20} << std::optional<double>(19000)
                                    << none << 0;
    QTest::newRow("continuous next") << L::Continuous << 10 << 11 << 0 << QList<int>{11} << none
                                     << std::optional<double>(10000) << 300;
    // (602 - 1) × 1000 = 601000 lies beyond the extent of 500000, so the offset is held to the
    // extent.
    QTest::newRow("continuous clamps to the extent") << L::Continuous << 10 << 602 << 0 << QList<int>{602}
                                                     << std::optional<double>(500000) << none << 0;
}

void TestReaderRules::jumpSlidesOneStepIntoTheTarget()
{
    ReaderJumpPlan::Inputs in;
    QFETCH(ReaderLayout, layout);
    QFETCH(int, current);
    QFETCH(int, target);
    QFETCH(int, shown);
    in.layout = layout;
    in.current = current;
    in.target = target;
    in.shown = shown;
    // A round slot height and a smaller extent than 602 slots need keep the expected offsets
    // readable and let the last row reach the limit.
    in.slotHeight = 1000;
    in.maxScrollExtent = 500000;
    const ReaderJumpPlan plan = ReaderJumpPlan::plan(in);
    QTEST(plan.warm, "warm");
    QTEST(plan.jumpTo, "jumpTo");
    QTEST(plan.animateTo, "animateTo");
    QTEST(plan.durationMs, "durationMs");

    // The same jump planned again while not attached must move nothing, including in rows that had
    // just planned a jump or a slide.
    in.attached = false;
    QVERIFY(!ReaderJumpPlan::plan(in).moves());
}

// Runs with a QCoreApplication only, which is enough for sizes and numbers; a test added here that
// needs windows or a GUI application would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TestReaderRules)
#include "tst_reader_rules.moc"
