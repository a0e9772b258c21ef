/*
 * Drives LeafZoomGestures through pinches, edge swipes, double taps and zoom settling, with the
 * screen around it replaced by callbacks over plain flags. What the gestures ask of the screen
 * lands in one string list, so a test can check the order of the calls as well as the zoom that
 * results. Time moves by hand on separate sources: glides run on ticks and the settle wait runs on
 * a clock, so a test has to advance the one its subject listens to. A gesture is a start, some
 * updates and an end, and the viewer's own zoom has to be written before the update that should
 * see it. The last test leaves the rig aside and checks how two taps are paired.
 */
#include "features/quran/reader/double_tap_counter.h"
#include "features/quran/reader/leaf_zoom_gestures.h"
#include "features/quran/reader/zoom_raster_settle.h"

#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/page_view/tests/manual_ticks.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include "features/quran/reader/tests/zoom_matrix.h"

#include <QtTest/QtTest>

using namespace sq;
using sq::testing::ManualTicks;
using sq::testing::scaledZoom;

namespace {

// Steps of a settle test: the zoom to set (0: none), then the milliseconds to let pass.
using SettleSteps = QList<QPair<double, int>>;

// A leaf's gestures over fakes: the leaf's zoom (the viewer's controller), the spread's, the
// screen's overview and zoomed state, the full-page frame and the edge turn.
struct GestureRig
{
    // Decides what the ports offer: single allows the overview pinch and the edge turn, spread
    // supplies a second zoom controller, and continuous does none of these.
    enum class Layout { single, spread, continuous };
    Layout layout = Layout::single;
    bool framed = false;
    bool overviewShown = false;
    // The answer given when the gestures ask to start an overview pinch. With false the question
    // is still recorded, so a refusal can be told from never having asked.
    bool overviewTakes = false;
    bool autoScrollHandler = false;
    // Last state reported through zoomedChanged. It starts false, so a first report of false
    // leaves no entry in calls.
    bool screenZoomed = false;
    QStringList calls;
    ManualClock clock;
    MushafTransformationController zoom;
    MushafTransformationController spreadZoom;
    // The glide owns this source through the unique_ptr built on the next line; the raw pointer is
    // kept to advance it. It has to stay declared before the glide, because members are
    // initialised in declaration order.
    ManualTicks* glideTicks = new ManualTicks;
    MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(glideTicks)};
    ManualTicks* frameTicks = new ManualTicks;
    // Takes the rig's clock, which therefore has to be declared, and so constructed, above it.
    SdqFullPageController frame{false, std::unique_ptr<MushafTickSource>(frameTicks), clock};
    // Declared last so that it is destroyed first: its ports capture the rig and hand out pointers
    // to the zooms, the glide and the frame above.
    std::unique_ptr<LeafZoomGestures> gestures;

    GestureRig()
    {
        zoom.noteViewport(QSizeF(600, 900));
        spreadZoom.noteViewport(QSizeF(1200, 900));
        LeafZoomGestures::Ports ports;
        ports.zoom = [this] { return &zoom; };
        // Null outside the spread, so the presence of this controller is what tells the gestures
        // that a spread is showing.
        ports.spreadZoom = [this] { return layout == Layout::spread ? &spreadZoom : nullptr; };
        ports.glide = [this] { return &glide; };
        ports.shown = [] { return true; };
        ports.overviewPinchOffered = [this] { return layout == Layout::single; };
        ports.overviewShown = [this] { return overviewShown; };
        ports.overviewPinchStart = [this] {
            calls << "overview pinch?";
            return overviewTakes;
        };
        ports.overviewPinchUpdate = [this](double s) { calls << QStringLiteral("overview %1").arg(s); };
        ports.overviewPinchEnd = [this](double v) { calls << QStringLiteral("overview end %1").arg(v); };
        ports.framed = [this] { return framed; };
        // A frame alone is not enough: the full-page gestures are also withheld in a spread and
        // while the overview is shown.
        ports.fullGestures = [this] { return framed && layout != Layout::spread && !overviewShown; };
        ports.frame = [this] { return &frame; };
        // The screen's zoomed state: it hears every report, a change is what it records.
        ports.zoomedChanged = [this](bool zoomed) {
            if (zoomed == screenZoomed)
                return;
            screenZoomed = zoomed;
            calls << (zoomed ? "zoomed" : "unzoomed");
        };
        ports.edgeSwipeOffered = [this] { return layout == Layout::single; };
        ports.zoomedEdgeSwipe = [this](double finger) { calls << QStringLiteral("turn %1").arg(finger); };
        ports.autoScrollDoubleTapOffered = [this] { return autoScrollHandler; };
        ports.autoScrollDoubleTap = [this] { calls << "auto-scroll"; };
        gestures = std::make_unique<LeafZoomGestures>(std::move(ports), clock);
        // The same controller that ports.zoom returns, so both ways of reaching the leaf's zoom
        // agree.
        gestures->setZoom(&zoom);
    }
    // Runs the glide in 10 ms ticks, rounding up: 290 gives 29 ticks, 295 would give 30. It moves
    // neither the rig's clock nor the frame's ticks, so no settle wait passes here.
    void glideFor(qint64 ms)
    {
        for (qint64 t = 0; t < ms; t += 10)
            glideTicks->advance(10);
    }
    // A gesture as the viewer reports it: the pointers' scales in turn; the viewer's own
    // zoom (when it kept the gesture) as it stands at the end.
    void pinch(const QList<double>& scales, int pointers, std::optional<QMatrix4x4> viewer = std::nullopt)
    {
        gestures->interactionStart(QPointF(300, 400));
        for (double s : scales) {
            // The viewer writes its zoom until the overview or the frame has taken the pinch.
            // Ownership is read before the update, so the update that hands the gesture over still
            // finds the viewer's value in place.
            if (viewer && !gestures->overviewPinching() && !gestures->fullPinching())
                zoom.setValue(*viewer);
            gestures->interactionUpdate(QPointF(300, 400), s, pointers);
        }
        // The fixed -0.5 reaches the overview's end port when the overview owns the pinch, which
        // is why those rows expect "overview end -0.5".
        gestures->interactionEnd(-0.5);
    }
};

} // namespace

// Qt Test runs the slot ending in _data first and then the test of the same name once for each
// row. The rigs are local to the tests, so no zoom or recorded call carries over from one row to
// the next.
class TestLeafZoomGestures : public QObject
{
    Q_OBJECT

private slots:
    void pinchOwnership_data();
    void pinchOwnership();
    void aFramedPinchMovesTheFrameNotThePage();
    void aZoomEndingAtOrUnderFitGlidesBack_data();
    void aZoomEndingAtOrUnderFitGlidesBack();
    void edgeTurn_data();
    void edgeTurn();
    void rasterSettle_data();
    void rasterSettle();
    void doubleTap_data();
    void doubleTap();
    void aSecondFingerStopsTheGlide();
    void doubleTapCounting_data();
    void doubleTapCounting();
};

// The scales are measured from the start of the gesture, not from the previous update. viewerZoom
// is what the viewer writes while it still owns the pinch, and zoomAfter is what remains once a
// glide has had time to end.
void TestLeafZoomGestures::pinchOwnership_data()
{
    QTest::addColumn<bool>("overviewShown");
    QTest::addColumn<bool>("overviewTakes");
    QTest::addColumn<QList<double>>("scales");
    QTest::addColumn<int>("pointers");
    QTest::addColumn<double>("viewerZoom");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<double>("zoomAfter");
    QTest::newRow("pinching in: the overview takes it")
        << false << true << QList<double>{0.95, 0.8} << 2 << 1.0
        << QStringList{"overview pinch?", "overview 0.95", "overview 0.8", "overview end -0.5"} << 1.0;
    QTest::newRow("pinching in: the overview refuses, the page stays at rest")
        << false << false << QList<double>{0.95, 0.8} << 2 << 1.0 << QStringList{"overview pinch?"} << 1.0;
    // 1.01 leaves the overview armed, 1.05 disarms it for the rest of the gesture, and so the
    // later 0.9 does not even raise the question.
    QTest::newRow("pinching out past 1.02 disarms the overview: the page's own zoom")
        << false << true << QList<double>{1.01, 1.05, 0.9} << 2 << 1.3 << QStringList{"zoomed"} << 1.3;
    QTest::newRow("with the overview shown a pinch out goes to the overview")
        << true << true << QList<double>{1.2} << 2 << 1.0 << QStringList{"overview pinch?", "overview 1.2", "overview end -0.5"}
        << 1.0;
    QTest::newRow("one pointer never hands the gesture over")
        << false << true << QList<double>{0.8} << 1 << 1.0 << QStringList{} << 1.0;
}

void TestLeafZoomGestures::pinchOwnership()
{
    QFETCH(bool, overviewShown);
    QFETCH(bool, overviewTakes);
    QFETCH(QList<double>, scales);
    QFETCH(int, pointers);
    QFETCH(double, viewerZoom);
    QFETCH(QStringList, calls);
    QFETCH(double, zoomAfter);
    GestureRig rig;
    rig.overviewShown = overviewShown;
    rig.overviewTakes = overviewTakes;
    rig.pinch(scales, pointers, scaledZoom(viewerZoom));
    // A glide back to fit takes 300 ms, so after 400 the zoom compared below is a resting one.
    rig.glideFor(400);
    QCOMPARE(rig.calls, calls);
    // Compared with a tolerance because QMatrix4x4 stores floats: 1.3 does not come back as the
    // same double.
    QVERIFY2(qAbs(rig.zoom.zoom() - zoomAfter) < 1e-5, qPrintable(QString::number(rig.zoom.zoom())));
}

void TestLeafZoomGestures::aFramedPinchMovesTheFrameNotThePage()
{
    GestureRig rig;
    rig.framed = true;
    rig.overviewTakes = true;
    // Held half way, the frame wants a pinch. The second rig below leaves its frame at 0 and shows
    // the opposite.
    rig.frame.holdAt(0.5);
    rig.gestures->interactionStart(QPointF(300, 400));
    // Inside 1 ± 0.01 nothing is decided; beyond it the frame takes the pinch.
    rig.gestures->interactionUpdate(QPointF(300, 400), 1.005, 2);
    QVERIFY(!rig.gestures->fullPinching());
    rig.zoom.setValue(scaledZoom(1.05)); // what the viewer did before the hand-over
    rig.gestures->interactionUpdate(QPointF(300, 400), 1.05, 2);
    QVERIFY(rig.gestures->fullPinching());
    QVERIFY(!rig.gestures->overviewPinchArmed());
    // The hand-over also undoes the 1.05 the viewer had already applied, otherwise the page would
    // stay enlarged inside a moving frame.
    QCOMPARE(rig.zoom.zoom(), 1.0);
    // The frame follows the logarithm of the scale, so a pinch by kRatio is worth a full 1. The
    // distance is counted from scale 1 and not from the 1.05 at which the frame took over, which
    // would leave it at 0.5.
    const double t = 0.5 + std::log(1.05) / std::log(SdqFullPageController::kRatio);
    QVERIFY(qAbs(rig.frame.value() - t) < 1e-9);
    // A pinch in on it stays the frame's: the overview is never asked.
    rig.zoom.setValue(scaledZoom(1.2));
    rig.gestures->interactionUpdate(QPointF(300, 400), 0.7, 2);
    QCOMPARE(rig.zoom.zoom(), 1.0);
    // Above the 0.5 it was held at: pinching in carries the frame towards the full page, not back
    // to the body.
    QVERIFY(rig.frame.value() > 0.5);
    rig.gestures->interactionEnd(-0.5);
    QVERIFY(rig.frame.target());
    QVERIFY(!rig.calls.contains(QStringLiteral("overview pinch?")));

    // At rest the frame does not want a pinch; past 1.02 it is disarmed, and the pinch in
    // that follows is no longer the overview's either.
    GestureRig rest;
    rest.framed = true;
    rest.overviewTakes = true;
    rest.gestures->interactionStart(QPointF(300, 400));
    rest.gestures->interactionUpdate(QPointF(300, 400), 1.03, 2);
    // 1.03 is past the limit for both, so one update disarms the frame and the overview together.
    QVERIFY(!rest.gestures->fullPinchArmed());
    QVERIFY(!rest.gestures->overviewPinchArmed());
    rest.gestures->interactionUpdate(QPointF(300, 400), 0.9, 2);
    // This rig's zoom is never written, so an empty list also means that no zoomed report was
    // made.
    QVERIFY(rest.calls.isEmpty());
    rest.gestures->interactionEnd(0);
    QCOMPARE(rest.frame.value(), 0.0);
}

// The limit is inclusive: a zoom left at exactly 1.02 still counts as fit and glides back, while
// 1.03 is kept.
void TestLeafZoomGestures::aZoomEndingAtOrUnderFitGlidesBack_data()
{
    QTest::addColumn<double>("endZoom");
    QTest::addColumn<bool>("glidesBack");
    QTest::newRow("1.015") << 1.015 << true;
    QTest::newRow("1.02") << 1.02 << true;
    QTest::newRow("1.03") << 1.03 << false;
}

void TestLeafZoomGestures::aZoomEndingAtOrUnderFitGlidesBack()
{
    QFETCH(double, endZoom);
    QFETCH(bool, glidesBack);
    GestureRig rig;
    // Both scales lie above 1.02, so the overview is out of the way and endZoom stands when the
    // fingers lift.
    rig.pinch({1.2, 1.05}, 2, scaledZoom(endZoom));
    QCOMPARE(rig.calls, QStringList{"zoomed"});
    // 290 ms is just short of the 300 ms glide; the 20 ms further down take it past the end.
    rig.glideFor(290);
    if (glidesBack) // 300 ms on the way
        QVERIFY(rig.zoom.zoom() > 1.0 && rig.glide.isGliding());
    rig.glideFor(20);
    QCOMPARE(rig.glide.isGliding(), false);
    // An exact comparison on purpose: the glide has to land on 1.0 itself, not close to it.
    QCOMPARE(rig.zoom.zoom() == 1.0, glidesBack);
    const QStringList expected = glidesBack ? QStringList{"zoomed", "unzoomed"} : QStringList{"zoomed"};
    QCOMPARE(rig.calls, expected);
}

// A turn needs a finger travel of at least 64 in either direction while the page stays almost
// still: a shift of 2 passes and 3 does not. The sign of the travel is passed on, so -90 arrives
// as "turn -90".
void TestLeafZoomGestures::edgeTurn_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<double>("finger");
    QTest::addColumn<double>("pageMoved");
    QTest::addColumn<double>("zoomChange");
    QTest::addColumn<QString>("turn");
    const int single = int(GestureRig::Layout::single);
    QTest::newRow("pinned, 64 forward") << single << 64.0 << 0.0 << 0.0 << "turn 64";
    QTest::newRow("pinned, 90 back, moved 2") << single << -90.0 << 2.0 << 0.0 << "turn -90";
    QTest::newRow("63 is too short") << single << 63.0 << 0.0 << 0.0 << "";
    QTest::newRow("the page still moved 3") << single << 100.0 << 3.0 << 0.0 << "";
    QTest::newRow("the zoom changed") << single << 100.0 << 0.0 << 0.05 << "";
    QTest::newRow("never in a spread") << int(GestureRig::Layout::spread) << 100.0 << 0.0 << 0.0 << "";
    QTest::newRow("never in the continuous list") << int(GestureRig::Layout::continuous) << 100.0 << 0.0 << 0.0 << "";
}

void TestLeafZoomGestures::edgeTurn()
{
    QFETCH(int, layout);
    QFETCH(double, finger);
    QFETCH(double, pageMoved);
    QFETCH(double, zoomChange);
    QFETCH(QString, turn);
    GestureRig rig;
    rig.layout = GestureRig::Layout(layout);
    rig.zoom.setValue(scaledZoom(2, -300));
    // Drops the "zoomed" entry that setting up the zoom has just caused.
    rig.calls.clear();
    rig.gestures->interactionStart(QPointF(300, 400));
    // Stands in for the viewer's part of the drag. In the pinned rows nothing changes here
    // although the finger moves, and that difference is what makes a turn.
    rig.zoom.setValue(scaledZoom(2 + zoomChange, -300 + pageMoved));
    rig.gestures->interactionUpdate(QPointF(300 + finger, 400), 1.0, 1);
    rig.gestures->interactionEnd(0);
    rig.glideFor(400);
    if (turn.isEmpty()) {
        QVERIFY(!rig.calls.join(' ').contains(QStringLiteral("turn")));
        QVERIFY(rig.zoom.zoom() > 1.9); // the page stays zoomed
    } else {
        // The order matters: the page is reported unzoomed before the turn is asked for, and it
        // ends at fit.
        QCOMPARE(rig.calls, (QStringList{"unzoomed", turn}));
        QCOMPARE(rig.zoom.zoom(), 1.0);
    }
}

// The generation counts published views, starting from 0. It can rise while the settled zoom stays
// the same, so the two are expected separately.
void TestLeafZoomGestures::rasterSettle_data()
{
    // Each step sets the leaf's zoom (0: leaves it) and then lets that many ms pass.
    QTest::addColumn<SettleSteps>("steps");
    QTest::addColumn<double>("settledZoom");
    QTest::addColumn<int>("generation");
    using Steps = SettleSteps;
    QTest::newRow("nothing before 180 ms") << Steps{{1.5, 179}} << 1.0 << 0;
    QTest::newRow("1.5 settles") << Steps{{1.5, 180}} << 1.5 << 1;
    // A step of 0.03 keeps the settled zoom, while the 0.05 of the next row replaces it. Both
    // raise the generation, because the matrix is a new one either way.
    QTest::newRow("1.30 then 1.33 keeps 1.30 with a new generation") << Steps{{1.3, 180}, {1.33, 180}} << 1.3 << 2;
    QTest::newRow("1.30 then 1.35 moves") << Steps{{1.3, 180}, {1.35, 180}} << 1.35 << 2;
    QTest::newRow("1.02 or less counts as 1") << Steps{{1.5, 180}, {1.02, 180}} << 1.0 << 2;
    // 1.6 lasts 50 ms and never settles. When the wait ends the matrix equals the published one,
    // so the generation stays at 1.
    QTest::newRow("a matrix back where it settled publishes nothing")
        << Steps{{1.3, 180}, {1.6, 50}, {1.3, 180}} << 1.3 << 1;
    // 1.6 is set at 150 ms and the wait starts over, ending at 150 + 180 = 330 ms, which the last
    // step of 30 ms just reaches. Without the restart it would have ended at 180.
    QTest::newRow("every change restarts the wait") << Steps{{1.3, 150}, {1.6, 150}, {0, 30}} << 1.6 << 1;
}

void TestLeafZoomGestures::rasterSettle()
{
    QFETCH(SettleSteps, steps);
    QFETCH(double, settledZoom);
    QFETCH(int, generation);
    GestureRig rig;
    QSignalSpy published(rig.gestures.get(), &LeafZoomGestures::settledViewChanged);
    for (const auto& [zoom, ms] : steps) {
        // A step of 0 must not touch the controller, as it is there to let a running wait go on.
        if (zoom > 0)
            rig.zoom.setValue(scaledZoom(zoom));
        // The settle wait hangs on the rig's clock; glide ticks would not move it.
        rig.clock.advance(ms);
    }
    QVERIFY(qAbs(rig.gestures->settledView().zoom() - settledZoom) < 1e-5);
    QCOMPARE(rig.gestures->settledView().generation(), generation);
    // One signal for each generation, so a listener can rely on the signal alone to notice a new
    // view.
    QCOMPARE(published.count(), generation);
}

// The rows follow the order of precedence: a full page that can go back comes first, then a zoom
// above fit, then auto-scroll. A tap does one of these and not the next as well.
void TestLeafZoomGestures::doubleTap_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("frameFull");
    QTest::addColumn<bool>("frameAlways");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("autoScrollHandler");
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("frameBack");
    QTest::addColumn<QStringList>("calls");
    const int single = int(GestureRig::Layout::single);
    const int none = int(MushafDoubleTapAction::none);
    const int fit = int(MushafDoubleTapAction::returnToFit);
    const int toggle = int(MushafDoubleTapAction::toggleAutoScroll);
    QTest::newRow("the full page goes back to the body first")
        << single << true << false << 2.0 << true << none << true << QStringList{};
    // A frame that is always shown has no body to go back to, so the tap passes on to the zoom.
    QTest::newRow("a frame always shown: the zoom returns to fit")
        << single << true << true << 2.0 << true << fit << false << QStringList{"unzoomed"};
    QTest::newRow("zoomed: back to fit, never the auto-scroll")
        << single << false << false << 1.5 << true << fit << false << QStringList{"unzoomed"};
    QTest::newRow("at rest with the handler: the auto-scroll")
        << single << false << false << 1.0 << true << toggle << false << QStringList{"auto-scroll"};
    // 1.01 is under the limit for being zoomed, so there is nothing to return from, and no handler
    // is there to take the tap.
    QTest::newRow("at 1.01 without the handler: nothing") << single << false << false << 1.01 << false << none << false
                                                          << QStringList{};
    // (The spread's zoomed state is the screen's own listener's.)
    QTest::newRow("in a spread its zoom returns to fit")
        << int(GestureRig::Layout::spread) << false << false << 1.5 << true << fit << false << QStringList{};
}

void TestLeafZoomGestures::doubleTap()
{
    QFETCH(int, layout);
    QFETCH(bool, frameFull);
    QFETCH(bool, frameAlways);
    QFETCH(double, zoom);
    QFETCH(bool, autoScrollHandler);
    QFETCH(int, action);
    QFETCH(bool, frameBack);
    QFETCH(QStringList, calls);
    GestureRig rig;
    rig.layout = GestureRig::Layout(layout);
    rig.framed = true;
    rig.autoScrollHandler = autoScrollHandler;
    rig.frame.setAlways(frameAlways);
    if (frameFull)
        rig.frame.animateTo(true);
    // The controller the tap should act on: in a spread the leaf's own zoom stays untouched at
    // rest.
    MushafTransformationController& zoomed = rig.layout == GestureRig::Layout::spread ? rig.spreadZoom : rig.zoom;
    zoomed.setValue(scaledZoom(zoom));
    rig.calls.clear();
    QCOMPARE(int(rig.gestures->handleDoubleTap()), action);
    // The target must be off if the tap sent the frame back or if it was never on. A permanent
    // frame is left out of this check.
    if (!frameAlways)
        QCOMPARE(!rig.frame.target(), frameBack || !frameFull);
    rig.glideFor(400);
    QCOMPARE(rig.calls, calls);
    // Returning to fit is the one action that changes the zoom. The first row therefore keeps its
    // 2.0: the tap was spent on the frame.
    const bool fits = action == int(MushafDoubleTapAction::returnToFit);
    QVERIFY(qAbs(zoomed.zoom() - (fits ? 1.0 : zoom)) < 1e-5);
}

void TestLeafZoomGestures::aSecondFingerStopsTheGlide()
{
    GestureRig rig;
    rig.zoom.setValue(scaledZoom(1.5));
    rig.gestures->glideToFit();
    rig.glideFor(100);
    const double halfway = rig.zoom.zoom();
    QVERIFY(halfway > 1.0 && halfway < 1.5);
    // Attached after the glide has started, so the one signal expected below comes from the second
    // finger.
    QSignalSpy rebuilds(rig.gestures.get(), &LeafZoomGestures::pinchingChanged);
    rig.gestures->touchesChanged(true);
    rig.glideFor(400);
    // The ticks go on for another 400 ms, more than the glide had left, so an equal zoom means it
    // was stopped and not just slow.
    QCOMPARE(rig.zoom.zoom(), halfway);
    QCOMPARE(rebuilds.count(), 1);
    QVERIFY(!rig.calls.contains(QStringLiteral("unzoomed")));
}

void TestLeafZoomGestures::doubleTapCounting_data()
{
    QTest::addColumn<QPointF>("second");
    QTest::addColumn<qint64>("later");
    QTest::addColumn<bool>("isDouble");
    QTest::newRow("same place at once") << QPointF(100, 100) << qint64(0) << true;
    // 28 across and 28 down is about 39.6 in a straight line and still pairs; the 41 of the next
    // row does not.
    QTest::newRow("a fingertip away") << QPointF(128, 128) << qint64(0) << true;
    QTest::newRow("further than a fingertip") << QPointF(141, 100) << qint64(0) << false;
    // The interval includes its end: 400 ms pairs, 401 does not.
    QTest::newRow("at the end of the time") << QPointF(100, 100) << qint64(400) << true;
    QTest::newRow("after the time") << QPointF(100, 100) << qint64(401) << false;
}

// Two taps make one double tap by time and place; the pair is used up, so a third tap starts
// a new one, and a first tap forgotten does not pair.
void TestLeafZoomGestures::doubleTapCounting()
{
    QFETCH(QPointF, second);
    QFETCH(qint64, later);
    QFETCH(bool, isDouble);
    DoubleTapCounter counter;
    counter.setInterval(400);
    QSignalSpy doubles(&counter, &DoubleTapCounter::doubleTapped);
    QVERIFY(!counter.tap(QPointF(100, 100)));
    // Makes the waiting first tap older by this many milliseconds, so the test needs no real
    // delay.
    counter.ageFirstTap(later);
    QCOMPARE(counter.tap(second), isDouble);
    QCOMPARE(doubles.size(), isDouble ? 1 : 0);
    // A third tap right after a pair is a first tap again; after a lone tap it pairs.
    QCOMPARE(counter.tap(second), !isDouble);
    // In the rows that paired, the third tap is now waiting as a first one. Without the reset the
    // next tap at the same place would complete a pair.
    counter.reset();
    QVERIFY(!counter.tap(second));
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it for
// the test slots to be found.
QTEST_MAIN(TestLeafZoomGestures)
#include "tst_leaf_zoom_gestures.moc"
