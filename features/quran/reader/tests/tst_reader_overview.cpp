/*
 * Checks the zoomed-out overview of the reader at three levels. Pure geometry functions are
 * compared with hand-worked numbers; the state object is driven through fake ports and a
 * hand-advanced clock, so that its progress t, from 0 for reading to 1 for open, can be read at
 * exact times; the card edges are painted into images and sampled by pixel. The last test also
 * draws the card in a real window and compares that with the painter's result. The state tests
 * share the geometry's scales, so a change to those numbers shows in both groups.
 */
#include "features/quran/page_view/tests/manual_ticks.h"
#include "features/quran/reader/overview_card_edges.h"
#include "features/quran/reader/reader_overview_geometry.h"
#include "features/quran/reader/reader_overview_state.h"
#include "features/quran/reader/reader_page_controller.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::ReaderOverviewGeometry;

namespace {

// The overview over fake ports: flags the test sets, calls it counts, a pager of its own.
struct OverviewBench
{
    // The clock and the pager are handed out by address and the ports capture this, so the bench
    // must not move. The overview is declared last and is therefore destroyed before what it
    // points to.
    testing::ManualTicks ticks;
    bool available = true;
    bool trays = false;
    bool range = false;
    bool zoomed = false;
    bool dark = false;
    ShiftInputs shiftIn;
    QStringList calls;
    QList<bool> browsing;
    QList<std::pair<QColor, double>> published;
    QList<int> arrivals;
    ReaderPageController pager{10};
    std::unique_ptr<ReaderOverviewState> overview;

    OverviewBench()
    {
        // The paper leaves 40 free on the left and 20 on the right, so the two sides give
        // different shifts, while 60 above and below keeps it centred vertically.
        shiftIn.size = QSizeF(400, 800);
        shiftIn.paper = QRectF(40, 60, 340, 680);
        ReaderOverviewState::Ports p;
        p.ticks = &ticks;
        p.mounted = [] { return true; };
        p.available = [this] { return available; };
        p.traysOpen = [this] { return trays; };
        // Closing the trays and clearing the range also reset their flags, as the real effect
        // would be seen by a later query. resetZoom is recorded alone and leaves zoomed as the
        // test set it.
        p.closeTrays = [this] { calls << QStringLiteral("closeTrays"); trays = false; };
        p.rangeActive = [this] { return range; };
        p.clearRange = [this] { calls << QStringLiteral("clearRange"); range = false; };
        p.pauseAutoScroll = [this] { calls << QStringLiteral("pauseAutoScroll"); };
        p.zoomed = [this] { return zoomed; };
        p.resetZoom = [this] { calls << QStringLiteral("resetZoom"); };
        p.shiftInputs = [this] { return shiftIn; };
        p.setBrowsing = [this](bool on) { browsing << on; };
        p.cancelDwell = [this] { calls << QStringLiteral("cancelDwell"); };
        p.startDwell = [this] { calls << QStringLiteral("startDwell"); };
        p.showBars = [this] { calls << QStringLiteral("showBars"); };
        p.cancelAutoHide = [this] { calls << QStringLiteral("cancelAutoHide"); };
        p.restartAutoHide = [this] { calls << QStringLiteral("restartAutoHide"); };
        p.pager = [this] { return &pager; };
        p.lastIndex = [] { return 601; };
        p.arrived = [this](int index) { arrivals << index; };
        p.dark = [this] { return dark; };
        p.paper = [] { return QColor(0xFB, 0xF6, 0xE9); };
        p.publish = [this](const QColor& ground, double t) { published.append({ground, t}); };
        overview = std::make_unique<ReaderOverviewState>(std::move(p));
        // The bench stands in for the view here: it attaches and reports leaf 10 with 601 as the
        // last index, the same end that the lastIndex port gives.
        pager.attachView();
        pager.reportPosition(10, 601);
    }
    ReaderOverviewState& o() { return *overview; }
    void run(qint64 ms) { ticks.advance(ms); }
};

// Colours keep 16 bits a channel.
bool nearAlpha(double alpha, double expected)
{
    return std::abs(alpha - expected) < 1e-3;
}

} // namespace

// Each state test builds its own bench, so no progress, recorded call or pager position carries
// over from one slot to the next.
class TestReaderOverview : public QObject
{
    Q_OBJECT

private slots:
    void scalesShrinkTheStageAndItsLeaves();
    void overviewAtScaleInvertsTheVisualScale_data();
    void overviewAtScaleInvertsTheVisualScale();
    void availableOutsideTheContinuousScrollAndLandscapePhones_data();
    void availableOutsideTheContinuousScrollAndLandscapePhones();
    void shiftBringsSinglePagesToTheirBinding_data();
    void shiftBringsSinglePagesToTheirBinding();
    void liftCentresTheStageBetweenTheBars();
    void leafShiftIsTheSideShiftAfterTheStageScale();
    void animationLengthAndCurveFollowTheDistance_data();
    void animationLengthAndCurveFollowTheDistance();
    void pinchEndDecides_data();
    void pinchEndDecides();
    void dimAndGroundFollowThePalette();

    void openingClearsTraysRangeZoomAndHoldsTheBars();
    void openingAnimatesInFourHundredMsAndPublishesEachTick();
    void closingMidWayTakesTheRestOfTheWay();
    void refusedWhereNotAvailable();
    void dropClosesAtOnce();
    void pinchFromReadingOpensOrSnapsBack_data();
    void pinchFromReadingOpensOrSnapsBack();
    void pinchInTheOverviewClosesOnAnOutwardFlick();
    void pinchStartRefusedWhileATrayIsOpenOrZoomed();
    void turnAnimatesOneLeafAndReportsTheLastArrival();

    void cardStylesByPartAndPalette();
    void evenPageCastsNoShadowBeyondItsSpine();
    void spineLineOnlyOnOddPages();
    void borderIsOpenAtTheSpine();
    void nothingPaintedAtRest();
    void shadowOfEveryCardComesFromTheOneSmallPatch_data();
    void shadowOfEveryCardComesFromTheOneSmallPatch();
    void cardOnScreenLooksAsPainted_data();
    void cardOnScreenLooksAsPainted();
};

void TestReaderOverview::scalesShrinkTheStageAndItsLeaves()
{
    QCOMPARE(stageScale(0), 1.0);
    QCOMPARE(stageScale(1), 0.74);
    QCOMPARE(leafScale(1), 0.95);
    QVERIFY(qFuzzyCompare(visualScale(1), 0.703));
    // The drawn size is the product of both scales, so it is not linear in t: half way it is 0.87
    // × 0.975 = 0.84825, whereas the middle between 1 and 0.703 would be 0.8515. The inverse
    // tested next has to allow for this.
    QVERIFY(qFuzzyCompare(visualScale(0.5), 0.87 * 0.975));
}

void TestReaderOverview::overviewAtScaleInvertsTheVisualScale_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // Equal bounds demand that exact value, so scales outside the range must be clamped to 0 or 1.
    // The first row only asks for something strictly between and leaves the precision to the round
    // trip.
    QTest::newRow("0.85 lies between") << 0.85 << 0.001 << 0.999;
    QTest::newRow("1.0 is reading") << 1.0 << 0.0 << 0.0;
    QTest::newRow("above 1 is reading") << 1.3 << 0.0 << 0.0;
    QTest::newRow("0.70 is open") << 0.70 << 1.0 << 1.0;
    QTest::newRow("0.703 is open") << kOpenScale << 1.0 << 1.0;
}

void TestReaderOverview::overviewAtScaleInvertsTheVisualScale()
{
    QFETCH(double, scale);
    QFETCH(double, low);
    QFETCH(double, high);
    const double t = overviewAtScale(scale);
    QVERIFY2(t >= low && t <= high, qPrintable(QString::number(t)));
    // A clamped scale has no way back: 1.3 gives t = 0, whose visual scale is 1. The round trip is
    // therefore checked for inner values alone.
    if (low > 0 && high < 1)
        QVERIFY(std::abs(visualScale(t) - scale) < 1e-6);
}

void TestReaderOverview::availableOutsideTheContinuousScrollAndLandscapePhones_data()
{
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<bool>("available");
    QTest::newRow("portrait phone") << false << QSizeF(400, 800) << true;
    QTest::newRow("landscape phone") << false << QSizeF(800, 400) << false;
    // Wider than tall like the phone above, yet accepted, so the shape of the window alone does
    // not decide. The continuous row is refused although its window is portrait.
    QTest::newRow("landscape tablet") << false << QSizeF(1600, 1000) << true;
    QTest::newRow("continuous scroll") << true << QSizeF(900, 1100) << false;
}

void TestReaderOverview::availableOutsideTheContinuousScrollAndLandscapePhones()
{
    QFETCH(bool, continuous);
    QFETCH(QSizeF, window);
    QTEST(available(continuous, window), "available");
}

void TestReaderOverview::shiftBringsSinglePagesToTheirBinding_data()
{
    QTest::addColumn<QRectF>("paper");
    QTest::addColumn<bool>("odd");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<double>("side");
    // (0.05 × 200 + 0.95 × 40) × 0.74.
    QTest::newRow("odd page 40 from the left") << QRectF(40, 0, 340, 800) << true << false << 35.52;
    // The gap is on the right: 400 − 380 = 20.
    QTest::newRow("even page 20 from the right") << QRectF(40, 0, 340, 800) << false << false << (10 + 0.95 * 20) * 0.74;
    QTest::newRow("a spread stays") << QRectF(40, 0, 340, 800) << true << true << 0.0;
}

void TestReaderOverview::shiftBringsSinglePagesToTheirBinding()
{
    QFETCH(QRectF, paper);
    ShiftInputs in;
    in.size = QSizeF(400, 800);
    in.paper = paper;
    QFETCH(bool, odd);
    QFETCH(bool, spread);
    in.oddPage = odd;
    in.spread = spread;
    QFETCH(double, side);
    QVERIFY2(std::abs(shift(in).side - side) < 1e-9, qPrintable(QString::number(shift(in).side)));
    // Without a paper rectangle (the leaf has not laid out) nothing moves.
    in.paper.reset();
    QCOMPARE(shift(in), Shift{});
}

void TestReaderOverview::liftCentresTheStageBetweenTheBars()
{
    ShiftInputs in;
    in.size = QSizeF(400, 1000);
    in.paper = QRectF(20, 20, 360, 960);
    in.topChrome = 80;
    in.bottomChrome = 120;
    // Band: (0 + 80 + 880) / 2 = 480; the stage's centre stays 500.
    QVERIFY(std::abs(shift(in).lift - (-20)) < 1e-9);
    // A top safe inset of 40 moves both centres: band (40 + 80 + 880) / 2 = 500, stage
    // ((500 - 500 × 0.703 + 40 × 0.703) + 500 + 500 × 0.703) / 2.
    in.safeTop = 40;
    // With the inset, the top edge lands at 500 − 460 × 0.703 = 176.62 and the bottom at 851.5, so
    // the centre is 514.06 and the lift −14.06. The inset is thus cut from the stage before
    // scaling, not just added to the band.
    const double stage = ((500 + (40 - 500) * kOpenScale) + (500 + 500 * kOpenScale)) / 2;
    QVERIFY(std::abs(shift(in).lift - (500 - stage)) < 1e-9);
}

void TestReaderOverview::leafShiftIsTheSideShiftAfterTheStageScale()
{
    QCOMPARE(leafShiftX(0, 35.52, true), 0.0);
    // The shift is applied inside the scaled stage, so it is divided by the stage scale
    // beforehand: −35.52 / 0.74 = −48 for an odd page. At half way an even page moves 17.76 on
    // screen, half the side, in the other direction.
    QVERIFY(std::abs(leafShiftX(1, 35.52, true) * stageScale(1) - -35.52) < 1e-9);
    QVERIFY(std::abs(leafShiftX(0.5, 35.52, false) * stageScale(0.5) - 17.76) < 1e-9);
}

void TestReaderOverview::animationLengthAndCurveFollowTheDistance_data()
{
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("curve");
    // The length is 140 ms plus 260 ms times the distance, rounded: 0.95 gives 247 + 140 = 387 and
    // 0.1 gives 26 + 140 = 166. A distance of exactly 0.95 still takes the ease-out curve; the
    // in-out curve belongs to longer moves.
    QTest::newRow("a whole open") << 1.0 << 400 << int(QEasingCurve::InOutCubic);
    QTest::newRow("from half way") << 0.5 << 270 << int(QEasingCurve::OutCubic);
    QTest::newRow("just under 0.95") << 0.95 << 387 << int(QEasingCurve::OutCubic);
    QTest::newRow("a snap back") << 0.1 << 166 << int(QEasingCurve::OutCubic);
}

void TestReaderOverview::animationLengthAndCurveFollowTheDistance()
{
    QFETCH(double, distance);
    QTEST(moveDurationMs(distance), "ms");
    QTEST(int(moveCurve(distance)), "curve");
}

void TestReaderOverview::pinchEndDecides_data()
{
    QTest::addColumn<double>("startT");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("open");
    // Negative velocity is inward, towards the overview. The starting state matters: from reading,
    // 0.31 is enough to open, while from the overview a drop to 0.6 already closes. A quick flick
    // overrides the position, as 0.1 at −0.7 opens and 0.8 at 0.7 closes.
    QTest::newRow("from reading past 0.3") << 0.0 << 0.31 << 0.0 << true;
    QTest::newRow("from reading short of 0.3, moving outward") << 0.0 << 0.29 << 0.4 << false;
    QTest::newRow("from reading, a quick inward pinch") << 0.0 << 0.1 << -0.7 << true;
    QTest::newRow("from the overview at 0.8 flicked outward") << 1.0 << 0.8 << 0.7 << false;
    QTest::newRow("from the overview at 0.8, held") << 1.0 << 0.8 << 0.1 << true;
    QTest::newRow("from the overview down to 0.6") << 1.0 << 0.6 << 0.0 << false;
}

void TestReaderOverview::pinchEndDecides()
{
    QFETCH(double, startT);
    QFETCH(double, t);
    QFETCH(double, velocity);
    QTEST(pinchEndsOpen(startT, t, velocity), "open");
}

void TestReaderOverview::dimAndGroundFollowThePalette()
{
    QVERIFY(nearAlpha(dimColour(true).alphaF(), 0.4));
    QVERIFY(nearAlpha(dimColour(false).alphaF(), 0.07));
    const QColor ground = groundOver(QColor(200, 100, 0), true);
    QCOMPARE(ground.alpha(), 255);
    // The dark dim is black at 0.4, which leaves 0.6 of the colour: 200 becomes 120 and 100
    // becomes 60. The result must be opaque, since it serves as a ground and not as a layer.
    QCOMPARE(ground.red(), 120);
    QCOMPARE(ground.green(), 60);
}

void TestReaderOverview::openingClearsTraysRangeZoomAndHoldsTheBars()
{
    OverviewBench b;
    b.trays = true;
    b.range = true;
    b.zoomed = true;
    b.o().setOverview(true);
    QVERIFY(b.o().open());
    // The order is part of the check. The bars are shown before their auto-hide is cancelled, and
    // the cancel comes last, so that nothing in the sequence can leave a timer running that hides
    // them.
    QCOMPARE(b.calls, QStringList({"closeTrays", "clearRange", "pauseAutoScroll", "resetZoom", "cancelDwell", "showBars",
                                   "cancelAutoHide"}));
    QCOMPARE(b.browsing, QList<bool>{true});
    QVERIFY(std::abs(b.o().shift().side - 35.52) < 1e-9);
    // Opening again changes nothing; closing starts the dwell and the bars' auto-hide.
    b.calls.clear();
    b.o().setOverview(true);
    QVERIFY(b.calls.isEmpty());
    b.o().setOverview(false);
    QCOMPARE(b.calls, QStringList({"startDwell", "restartAutoHide"}));
    QCOMPARE(b.browsing, (QList<bool>{true, false}));
}

void TestReaderOverview::openingAnimatesInFourHundredMsAndPublishesEachTick()
{
    OverviewBench b;
    b.dark = true;
    b.o().setOverview(true);
    QCOMPARE(b.o().animationMs(), 400);
    QCOMPARE(b.o().t(), 0.0);
    // One advance makes one tick, so t jumps straight to its value at 200 ms, with no steps
    // between.
    b.run(200);
    // Ease-in-out cubic is half way at half the time.
    QVERIFY(std::abs(b.o().t() - 0.5) < 1e-9);
    QVERIFY(std::abs(b.o().stageScale() - 0.87) < 1e-9);
    // The dim fades in with t: 0.4 × 0.5 = 0.2.
    QVERIFY(std::abs(b.o().dim().alphaF() - 0.2) < 0.01);
    b.run(200);
    QCOMPARE(b.o().t(), 1.0);
    QVERIFY(!b.o().animating());
    QVERIFY(!b.ticks.isRunning());
    // Two advances gave two publications, so opening by itself publishes nothing before the first
    // tick.
    QCOMPARE(b.published.size(), 2);
    QCOMPARE(b.published.last().second, 1.0);
    // The dim over the paper, opaque.
    QCOMPARE(b.published.last().first, groundOver(QColor(0xFB, 0xF6, 0xE9), true));
}

void TestReaderOverview::closingMidWayTakesTheRestOfTheWay()
{
    OverviewBench b;
    b.o().setOverview(true);
    b.run(200);
    b.o().setOverview(false);
    // Half the way back: round(260 × 0.5 + 140), ease-out cubic.
    QCOMPARE(b.o().animationMs(), 270);
    b.run(270);
    // QCOMPARE on doubles is relative, so against 0.0 only an exact zero passes. The last tick has
    // to land on the target itself, not close to it.
    QCOMPARE(b.o().t(), 0.0);
    QVERIFY(!b.o().open());
}

void TestReaderOverview::refusedWhereNotAvailable()
{
    OverviewBench b;
    b.available = false;
    b.o().setOverview(true);
    QVERIFY(!b.o().open());
    // A refusal must come before any port with an effect is called, or trays and range would be
    // lost without an overview to show for it.
    QVERIFY(b.calls.isEmpty());
    QVERIFY(b.browsing.isEmpty());
}

void TestReaderOverview::dropClosesAtOnce()
{
    OverviewBench b;
    b.o().setOverview(true);
    b.run(400);
    b.calls.clear();
    b.o().drop();
    QVERIFY(!b.o().open());
    QCOMPARE(b.o().t(), 0.0);
    QCOMPARE(b.browsing.last(), false);
    // No animation, no dwell, no bars: the reconciliation that dropped it rebuilds.
    QVERIFY(!b.o().animating());
    QVERIFY(b.calls.isEmpty());
}

void TestReaderOverview::pinchFromReadingOpensOrSnapsBack_data()
{
    QTest::addColumn<double>("reachT");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("open");
    QTest::newRow("released at 0.31") << 0.31 << 0.0 << true;
    QTest::newRow("released at 0.29 moving outward") << 0.29 << 0.3 << false;
}

void TestReaderOverview::pinchFromReadingOpensOrSnapsBack()
{
    QFETCH(double, reachT);
    QFETCH(double, velocity);
    QFETCH(bool, open);
    OverviewBench b;
    QVERIFY(b.o().pinchStart());
    QCOMPARE(b.o().pinchStartT(), std::optional<double>(0.0));
    // The pinch scales the leaf's drawn size directly.
    b.o().pinchUpdate(visualScale(reachT));
    QVERIFY(std::abs(b.o().t() - reachT) < 1e-6);
    b.o().pinchEnd(velocity);
    QVERIFY(!b.o().pinchStartT());
    QCOMPARE(b.o().open(), open);
    QCOMPARE(b.o().animationTarget(), open ? 1.0 : 0.0);
    // Longer than the longest move of 400 ms, so the animation has ended whatever distance was
    // left.
    b.run(1000);
    QCOMPARE(b.o().t(), open ? 1.0 : 0.0);
}

void TestReaderOverview::pinchInTheOverviewClosesOnAnOutwardFlick()
{
    OverviewBench b;
    b.o().setOverview(true);
    b.run(400);
    QVERIFY(b.o().pinchStart());
    // The pinch factor is relative to the size at its start, here 0.703. To reach t = 0.8, drawn
    // at 0.792 × 0.96 = 0.76032, the fingers must spread by about 1.08.
    b.o().pinchUpdate(visualScale(0.8) / kOpenScale);
    QVERIFY(std::abs(b.o().t() - 0.8) < 1e-6);
    b.o().pinchEnd(0.7);
    QVERIFY(!b.o().open());
    b.run(1000);
    QCOMPARE(b.o().t(), 0.0);
}

void TestReaderOverview::pinchStartRefusedWhileATrayIsOpenOrZoomed()
{
    OverviewBench b;
    b.trays = true;
    QVERIFY(!b.o().pinchStart());
    b.trays = false;
    b.zoomed = true;
    QVERIFY(!b.o().pinchStart());
    b.zoomed = false;
    b.available = false;
    QVERIFY(!b.o().pinchStart());
    // Without a pinch under way the updates and the end do nothing.
    b.o().pinchUpdate(0.8);
    // An inward speed of −1 is quicker than the −0.7 that opens from reading, so t staying 0 shows
    // that the refused start left no pinch behind.
    b.o().pinchEnd(-1);
    QCOMPARE(b.o().t(), 0.0);
    QVERIFY(!b.o().open());
}

void TestReaderOverview::turnAnimatesOneLeafAndReportsTheLastArrival()
{
    OverviewBench b;
    QList<std::pair<double, int>> asked;
    int lastSerial = 0;
    // Stands in for the view, which would carry out the move. The serial is kept because the pager
    // is told by it which move has finished.
    QObject::connect(&b.pager, &ReaderPageController::animateRequested, &b.pager, [&](double to, int ms, int serial) {
        asked.append({to, ms});
        lastSerial = serial;
    });
    b.o().setOverview(true);
    b.o().turn(1);
    b.o().turn(1);
    // The second flip starts from the rounded position, which has not moved yet.
    QCOMPARE(asked, (QList<std::pair<double, int>>{{11, 300}, {11, 300}}));
    b.pager.reportPosition(11, 601);
    // Just the later of the two moves is reported done, and one arrival at 11 is expected for both
    // flips. The position is reported first, so the pager already stands at 11 when the move ends.
    b.pager.reportMoveDone(lastSerial);
    QTRY_COMPARE(b.arrivals, QList<int>{11});
    // At the last leaf a flip goes nowhere further.
    b.pager.reportPosition(601, 601);
    b.o().turn(1);
    // The previous target was 11, so 601 here shows that a flip at the end still requests a move,
    // with its target held to the last index instead of 602.
    QCOMPARE(asked.last().first, 601.0);
}

void TestReaderOverview::cardStylesByPartAndPalette()
{
    const QColor accent(0xB8, 0x91, 0x2F);
    const OverviewCardStyle back = OverviewCardEdges::styleFor(OverviewCardEdges::Part::Back, true, accent, true);
    QVERIFY(nearAlpha(back.shadow->alphaF(), 0.32));
    // An unset colour means that the piece is not drawn. The back part carries the shadow alone,
    // while the front carries border, edge shade and, on odd pages, the spine line.
    QVERIFY(!back.border && !back.edgeShade && !back.spine);
    QVERIFY(nearAlpha(OverviewCardEdges::styleFor(OverviewCardEdges::Part::Back, false, accent, true).shadow->alphaF(), 0.1));
    const OverviewCardStyle front = OverviewCardEdges::styleFor(OverviewCardEdges::Part::Front, false, accent, true);
    QVERIFY(!front.shadow);
    QCOMPARE(*front.border, accent);
    QVERIFY(nearAlpha(front.edgeShade->alphaF(), 0.07));
    QVERIFY(nearAlpha(front.spine->alphaF(), 0.5));
    QVERIFY(nearAlpha(OverviewCardEdges::styleFor(OverviewCardEdges::Part::Front, true, accent, true).edgeShade->alphaF(), 0.28));
    QVERIFY(!OverviewCardEdges::styleFor(OverviewCardEdges::Part::Front, false, accent, false).spine);
}

namespace {

QImage paintedCard(OverviewCardEdges::Part part, bool odd, double t = 1)
{
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; alpha then measures only what
    // the card painted. The card covers 100 to 300 on both axes, leaving 100 pixels around it for
    // shadow and border.
    image.fill(Qt::transparent);
    QPainter p(&image);
    OverviewCardEdges::paintCard(&p, QRectF(100, 100, 200, 200), t, odd,
                                   OverviewCardEdges::styleFor(part, false, QColor(0xB8, 0x91, 0x2F), odd));
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

void TestReaderOverview::evenPageCastsNoShadowBeyondItsSpine()
{
    // An even (left-hand) page's spine is its right edge: no shadow to the right of it.
    const QImage even = paintedCard(OverviewCardEdges::Part::Back, false);
    QVERIFY(alphaAt(even, 80, 200) > 0);
    QCOMPARE(alphaAt(even, 320, 200), 0);
    // Just past the spine and 50 below the card: the dropped shadow must be cut off at the spine's
    // line there too, not only beside the page.
    QCOMPARE(alphaAt(even, 302, 350), 0);
    // The odd page casts it to the right only.
    const QImage odd = paintedCard(OverviewCardEdges::Part::Back, true);
    QVERIFY(alphaAt(odd, 320, 200) > 0);
    QCOMPARE(alphaAt(odd, 80, 200), 0);
}

void TestReaderOverview::spineLineOnlyOnOddPages()
{
    // Halfway down the spine (away from the border), past the edge shade's faint start.
    const QImage odd = paintedCard(OverviewCardEdges::Part::Front, true);
    const QImage even = paintedCard(OverviewCardEdges::Part::Front, false);
    // The two samples are the outermost pixel columns inside the card, 100 for the left spine and
    // 299 for the right one. Both carry the same edge shade, so the 40 levels between them come
    // from the spine line.
    const int oddSpine = alphaAt(odd, 100, 200);
    const int evenSpine = alphaAt(even, 299, 200);
    QVERIFY2(oddSpine > evenSpine + 40, qPrintable(QStringLiteral("%1 vs %2").arg(oddSpine).arg(evenSpine)));
}

void TestReaderOverview::borderIsOpenAtTheSpine()
{
    const QImage odd = paintedCard(OverviewCardEdges::Part::Front, true);
    // The outer (right) side and the top are stroked 1.5 beyond the card; the spine side is not.
    QVERIFY(alphaAt(odd, 301, 200) > 200);
    QVERIFY(alphaAt(odd, 200, 98) > 200);
    QCOMPARE(alphaAt(odd, 97, 200), 0);
}

void TestReaderOverview::nothingPaintedAtRest()
{
    const QImage rest = paintedCard(OverviewCardEdges::Part::Back, true, 0);
    for (int y = 0; y < rest.height(); y += 20)
        for (int x = 0; x < rest.width(); x += 20)
            QCOMPARE(alphaAt(rest, x, y), 0);
    // Half way, every colour at half its opacity.
    const QImage half = paintedCard(OverviewCardEdges::Part::Front, true, 0.5);
    const QImage full = paintedCard(OverviewCardEdges::Part::Front, true, 1);
    // The border is nearly opaque here, which makes halving easy to measure; the tolerance of 2
    // covers the integer division and rounding in the blend.
    QVERIFY(std::abs(alphaAt(half, 301, 200) - alphaAt(full, 301, 200) / 2) <= 2);
}

void TestReaderOverview::shadowOfEveryCardComesFromTheOneSmallPatch_data()
{
    QTest::addColumn<QSizeF>("card");
    QTest::addColumn<bool>("odd");
    QTest::newRow("small odd") << QSizeF(200, 200) << true;
    QTest::newRow("leaf even") << QSizeF(480, 720) << false;
    // Far larger than the 200 pixel limit on the patch, so its slices have to be stretched.
    QTest::newRow("large odd") << QSizeF(1300, 1900) << true;
}

void TestReaderOverview::shadowOfEveryCardComesFromTheOneSmallPatch()
{
    // However large the card, opening the overview draws slices of one patch made once, not
    // a picture of the card's size.
    QFETCH(QSizeF, card);
    QFETCH(bool, odd);
    const QImage& patch = OverviewCardEdges::shadowPatch();
    QVERIFY(patch.width() <= 200 && patch.height() <= 200);
    // Equal cache keys mean that both calls return the same image data and the patch was not drawn
    // anew.
    QCOMPARE(OverviewCardEdges::shadowPatch().cacheKey(), patch.cacheKey());
    const QRectF r(QPointF(100, 100), card);
    const auto style = OverviewCardEdges::styleFor(OverviewCardEdges::Part::Back, true, QColor(0xB8, 0x91, 0x2F), odd);
    int slices = 0;
    QRectF covered;
    for (const OverviewCardPiece& piece : OverviewCardEdges::piecesFor(r, odd, style)) {
        QCOMPARE(piece.kind, OverviewCardPiece::Kind::Shadow);
        // A source outside the patch would sample pixels that do not exist, so each slice has to
        // lie fully within it.
        QVERIFY2(QRectF(patch.rect()).contains(piece.source), qPrintable(QStringLiteral("slice %1").arg(slices)));
        // Uniting with a null rectangle returns the other one, so the first slice sets the bounds
        // without pulling in the origin.
        covered = covered.united(piece.rect);
        ++slices;
    }
    QVERIFY(slices >= 4 && slices <= 9);
    // The shadow reaches the blur beyond the outer side, stops at the spine, and drops.
    const double reach = 3 * OverviewCardEdges::kShadowSigma;
    QCOMPARE(covered.top(), r.top() + OverviewCardEdges::kShadowDrop - reach);
    QCOMPARE(covered.bottom(), r.bottom() + OverviewCardEdges::kShadowDrop + reach);
    // The spine is the left edge of an odd page and the right edge of an even one; the shadow ends
    // there exactly, with no blur beyond.
    QCOMPARE(odd ? covered.left() : covered.right(), odd ? r.left() : r.right());
    QCOMPARE(odd ? covered.right() : covered.left(), odd ? r.right() + reach : r.left() - reach);
}

void TestReaderOverview::cardOnScreenLooksAsPainted_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("odd");
    QTest::addColumn<bool>("dark");
    // The part travels as an int and is cast back in the test. Odd goes with light and even with
    // dark, so four rows show both parts in both palettes and on both sides.
    const auto back = int(OverviewCardEdges::Part::Back);
    const auto front = int(OverviewCardEdges::Part::Front);
    QTest::newRow("back odd light") << back << true << false;
    QTest::newRow("back even dark") << back << false << true;
    QTest::newRow("front odd light") << front << true << false;
    QTest::newRow("front even dark") << front << false << true;
}

void TestReaderOverview::cardOnScreenLooksAsPainted()
{
    // The item's nodes draw what the painter draws of the same pieces, on the page's ground.
    QFETCH(int, part);
    QFETCH(bool, odd);
    QFETCH(bool, dark);
    const QColor ground = dark ? QColor(0x20, 0x22, 0x26) : QColor(0xF6, 0xF0, 0xE2);
    const QColor accent(0xB8, 0x91, 0x2F);
    const QRectF card(0, 0, 420, 600);
    const QPointF at(130, 120);
    QQuickWindow window;
    window.resize(700, 860);
    window.setColor(ground);
    auto* edges = new OverviewCardEdges(window.contentItem());
    edges->setPart(OverviewCardEdges::Part(part));
    edges->setOdd(odd);
    edges->setDark(dark);
    edges->setAccent(accent);
    edges->setCardRect(card);
    // The item is the card grown by its bleed on all sides, to leave room for shadow and border.
    // Moving it back by the same amount puts the card's corner at (130, 120), where the painter
    // draws it below.
    edges->setPosition(at - QPointF(edges->bleed(), edges->bleed()));
    edges->setSize(card.size() + 2 * QSizeF(edges->bleed(), edges->bleed()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage painted(window.size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(ground);
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter p(&painted);
        OverviewCardEdges::paintCard(&p, card.translated(at), 1, odd,
                                     OverviewCardEdges::styleFor(OverviewCardEdges::Part(part), dark, accent, odd));
    }
    QImage shot;
    // Grabs again until a frame shows the card: the pixel 2 above its top edge must differ from
    // the bare ground in the corner. Sizes match only at a device pixel ratio of 1, since the
    // painted image uses the window's logical size.
    QTRY_VERIFY((shot = window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied), shot.size() == painted.size()
                 && shot.pixel(int(at.x()) + 200, int(at.y()) - 2) != painted.pixel(0, 0)));
    int worst = 0;
    int apart = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb a = shot.pixel(x, y);
            const QRgb b = painted.pixel(x, y);
            // The largest difference over the three channels counts for a pixel. Alpha is left
            // out, as both pictures have an opaque ground.
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, d);
            apart += d > 2;
        }
    }
    // A renderer may round a blend by a level or two; a piece missing or misplaced shows.
    QVERIFY2(worst <= 8 && apart <= 20, qPrintable(QStringLiteral("worst %1, %2 pixels apart").arg(worst).arg(apart)));
}

QTEST_MAIN(TestReaderOverview)
#include "tst_reader_overview.moc"
