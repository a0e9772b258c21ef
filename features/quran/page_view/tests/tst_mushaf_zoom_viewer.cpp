/*
 * Checks zooming and panning of a viewer whose whole state is one matrix held by a controller: a
 * scale and a translation in viewport pixels. The first tests feed the static matrix functions
 * with numbers. The next call the wheel, scale and trackpad handlers directly and read the
 * controller back. The glide tests replace the clock with hand-driven ticks, so an animation can
 * be stopped at an exact time. Only the drag and pinch test needs a window, since its events must
 * be delivered through one.
 */
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/page_view/mushaf_zoom_viewer.h"
#include "features/quran/page_view/tests/manual_ticks.h"

#include <QtGui/QPointingDevice>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using sq::testing::ManualTicks;

namespace {

// Maps a content point p to s × p + (x, y). The translation comes first because QMatrix4x4
// multiplies each step on the right; scaling first would multiply x and y by s as well.
QMatrix4x4 at(double x, double y, double s)
{
    QMatrix4x4 m;
    m.translate(float(x), float(y));
    m.scale(float(s), float(s), 1.0f);
    return m;
}

// The matrix stores floats, so an exact comparison with the double values would fail. A failed
// check returns from this helper only, and the calling test runs on.
void compareMatrix(const QMatrix4x4& actual, double x, double y, double s)
{
    QVERIFY2(mushafMatricesNear(actual, at(x, y, s), 0.01),
             qPrintable(QString("got translation (%1, %2) scale %3, want (%4, %5) scale %6")
                            .arg(actual(0, 3)).arg(actual(1, 3)).arg(mushafMaxAxisScale(actual)).arg(x).arg(y).arg(s)));
}

// A viewer of 1000 × 800 with its own controller and the glide on manual ticks.
struct Rig
{
    MushafTransformationController controller;
    MushafZoomViewer viewer;
    QList<QString> gestures;
    // Logs the gesture signals as short strings, so that a test can compare their order and number
    // in one list. An end with a velocity other than zero is logged as "end moving".
    Rig()
    {
        viewer.setController(&controller);
        viewer.setSize(QSizeF(1000, 800));
        QObject::connect(&viewer, &MushafZoomViewer::gestureStarted, [this] { gestures << "start"; });
        QObject::connect(&viewer, &MushafZoomViewer::gestureUpdated, [this](QPointF, QPointF, double scale, double, int) {
            gestures << QString("update %1").arg(scale);
        });
        QObject::connect(&viewer, &MushafZoomViewer::gestureEnded, [this](QPointF v) { gestures << (v.isNull() ? "end" : "end moving"); });
    }
};

} // namespace

class TestMushafZoomViewer : public QObject
{
    Q_OBJECT

private slots:
    void zoomsAboutTheFocalPointWithinOneToFive_data()
    {
        QTest::addColumn<QMatrix4x4>("from");
        QTest::addColumn<QPointF>("focal");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("floor");
        QTest::newRow("capped at 5") << QMatrix4x4() << QPointF(0, 0) << 10.0 << 0.0 << 0.0 << 5.0 << 1.0;
        // 1.5 × 0.5 = 0.75 is below the floor of 1, so the page returns to rest and the old
        // translation is dropped too.
        QTest::newRow("below 1 is the identity") << at(-100, -50, 1.5) << QPointF(300, 300) << 0.5 << 0.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("top-left corner") << QMatrix4x4() << QPointF(0, 0) << 2.0 << 0.0 << 0.0 << 2.0 << 1.0;
        // The point under the focus stays where it is: x = 1000 - 2 × 1000 = -1000 and y = 800 - 2
        // × 800 = -800.
        QTest::newRow("bottom-right corner") << QMatrix4x4() << QPointF(1000, 800) << 2.0 << -1000.0 << -800.0 << 2.0 << 1.0;
        QTest::newRow("centre") << QMatrix4x4() << QPointF(500, 400) << 2.0 << -500.0 << -400.0 << 2.0 << 1.0;
        // The focus lies on content point (1000 + 1000) / 2 = 1000, and at scale 1.5 that point
        // stays put with x = 1000 - 1500 = -500.
        QTest::newRow("out from zoomed keeps the focal point") << at(-1000, -800, 2) << QPointF(1000, 800) << 0.75 << -500.0 << -400.0 << 1.5 << 1.0;
        // Keeping the focus would need x = -400 + 3 × 200 = 200, which the margin cuts to 72.
        QTest::newRow("clamped to the margin") << at(0, 0, 2) << QPointF(-400, -400) << 1.5 << 72.0 << 72.0 << 3.0 << 1.0;
        QTest::newRow("a factor that is no number changes nothing") << at(-10, -20, 2) << QPointF(0, 0) << qQNaN() << -10.0 << -20.0 << 2.0 << 1.0;
        // A page that may shrink (the landscape scroll's 0.86) stops at its floor, and a shrunk
        // page steps on from its own scale, not from 1.
        QTest::newRow("a floor of 0.86 shrinks the page") << QMatrix4x4() << QPointF(500, 400) << 0.5 << 70.0 << 56.0 << 0.86 << 0.86;
        // 0.9 × 1.05 = 0.945, and x = 500 - 0.945 × 500 = 27.5. Starting from 1 would have given
        // 1.05.
        QTest::newRow("a shrunk page steps from its scale") << at(50, 40, 0.9) << QPointF(500, 400) << 1.05 << 27.5 << 22.0 << 0.945 << 0.86;
    }
    void zoomsAboutTheFocalPointWithinOneToFive()
    {
        QFETCH(QMatrix4x4, from);
        QFETCH(QPointF, focal);
        QFETCH(double, factor);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, s);
        QFETCH(double, floor);
        compareMatrix(MushafZoomViewer::zoomedMatrix(from, focal, QSizeF(1000, 800), factor, MushafZoomViewer::kDefaultMargin, floor), x, y, s);
        // The scale gets a tighter check than the matrix: an error of 0.01 in it would shift the
        // far edge of a page 1000 px wide by 10 px.
        QCOMPARE_LE(std::abs(mushafMaxAxisScale(MushafZoomViewer::zoomedMatrix(from, focal, QSizeF(1000, 800), factor,
                                                                               MushafZoomViewer::kDefaultMargin, floor)) - s), 1e-4);
    }

    // Along each axis the translation must stay between size - s × size - 72 and 72. At scale 2
    // that is -1072 to 72 across and -872 to 72 down; at scale 1 it is -72 to 72 both ways.
    void clampsThePanSoAtMostTheMarginShows_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::newRow("far right stops with the left edge 72 inside") << 5000.0 << 0.0 << 2.0 << 72.0 << 0.0;
        QTest::newRow("far left") << -5000.0 << -5000.0 << 2.0 << -1072.0 << -872.0;
        QTest::newRow("within") << -300.0 << -200.0 << 2.0 << -300.0 << -200.0;
        QTest::newRow("at rest only the margin") << 500.0 << -500.0 << 1.0 << 72.0 << -72.0;
    }
    void clampsThePanSoAtMostTheMarginShows()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, s);
        QFETCH(double, cx);
        QFETCH(double, cy);
        compareMatrix(MushafZoomViewer::clampedMatrix(QSizeF(1000, 800), x, y, s, 72), cx, cy, s);
    }

    void pansOnlyAZoomedController()
    {
        MushafTransformationController c;
        // At scale 1 the pan is dropped entirely, although the clamp alone would let the page move
        // by up to 72 px.
        MushafZoomViewer::panBy(&c, QPointF(50, 50), QSizeF(1000, 800), 72);
        QCOMPARE(c.value(), QMatrix4x4());
        c.setValue(at(-500, -400, 2));
        MushafZoomViewer::panBy(&c, QPointF(10000, -30), QSizeF(1000, 800), 72);
        // Each axis is clamped by itself: x stops at 72 while y moves freely from -400 to -430.
        compareMatrix(c.value(), 72, -430, 2);
    }

    void wheelZoomsWithTheModifierAndPansOnlyWhenZoomed()
    {
        Rig rig;
        // Without the modifier at rest: not claimed, nothing moves.
        QVERIFY(!rig.viewer.handleWheel(QPointF(500, 400), QPointF(), QPointF(0, 100), Qt::NoModifier));
        QCOMPARE(rig.controller.value(), QMatrix4x4());
        QVERIFY(rig.gestures.isEmpty());
        // Control and one notch toward the user zooms out by e^-0.5 (clamped to rest here) …
        QVERIFY(rig.viewer.handleWheel(QPointF(500, 400), QPointF(), QPointF(0, 100), Qt::ControlModifier));
        QCOMPARE(rig.controller.value(), QMatrix4x4());
        // … and away from the user zooms in about the pointer, as one complete gesture.
        rig.gestures.clear();
        QVERIFY(rig.viewer.handleWheel(QPointF(0, 0), QPointF(), QPointF(0, -100), Qt::MetaModifier));
        // The factor is e to the power of -dy / 200, so dy = -100 gives e^0.5, about 1.65.
        compareMatrix(rig.controller.value(), 0, 0, std::exp(0.5));
        // The wheel gesture reports scale 1 and not its zoom factor, so a listener that needs the
        // new zoom has to read it from the controller.
        QCOMPARE(rig.gestures, (QList<QString>{"start", "update 1", "end"}));
        // A sideways scroll with the modifier is not a zoom.
        QVERIFY(!rig.viewer.handleWheel(QPointF(0, 0), QPointF(), QPointF(40, 0), Qt::ControlModifier));
        // Zoomed, a plain scroll moves the content against the scroll.
        rig.controller.setValue(at(-500, -400, 2));
        QVERIFY(rig.viewer.handleWheel(QPointF(500, 400), QPointF(), QPointF(0, 100), Qt::NoModifier));
        compareMatrix(rig.controller.value(), -500, -500, 2);
        rig.viewer.setWheelPans(false);
        // With wheel panning off, a plain scroll is refused even on a zoomed page.
        QVERIFY(!rig.viewer.handleWheel(QPointF(500, 400), QPointF(), QPointF(0, 100), Qt::NoModifier));
    }

    void aConsumedZoomStepLeavesTheControllerAlone()
    {
        Rig rig;
        QList<double> steps;
        // A handler that returns true takes over the step: the viewer still claims the event, but
        // neither moves the matrix nor emits gesture signals.
        rig.viewer.setZoomStepHandler([&](double f) {
            steps << f;
            return true;
        });
        QVERIFY(rig.viewer.handleWheel(QPointF(10, 10), QPointF(), QPointF(0, -200), Qt::ControlModifier));
        QVERIFY(rig.viewer.handleScale(QPointF(10, 10), QPointF(), 1.25));
        QCOMPARE(steps.size(), 2);
        // The handler gets the multiplying factor and not the scroll distance: 200 px give e^1,
        // about 2.72.
        QVERIFY(qFuzzyCompare(steps[0], std::exp(1.0)));
        QCOMPARE(rig.controller.value(), QMatrix4x4());
        QVERIFY(rig.gestures.isEmpty());
    }

    void trackpadPinchZoomsByTheChangeOfItsScale()
    {
        Rig rig;
        rig.viewer.handlePanZoomStart();
        rig.viewer.handlePanZoomUpdate(QPointF(0, 0), QPointF(), 1.0002); // below the threshold
        QCOMPARE(rig.controller.value(), QMatrix4x4());
        rig.viewer.handlePanZoomUpdate(QPointF(0, 0), QPointF(), 2.0);
        compareMatrix(rig.controller.value(), 0, 0, 2.0);
        // Updates carry the scale since the pinch began, so each step applies the ratio to the one
        // before: 3 / 2 = 1.5 takes the page from 2 to 3. Applying the full 3 would give 6, capped
        // at 5.
        rig.viewer.handlePanZoomUpdate(QPointF(0, 0), QPointF(), 3.0);
        compareMatrix(rig.controller.value(), 0, 0, 3.0);
        QSignalSpy ended(&rig.viewer, &MushafZoomViewer::panZoomEnded);
        rig.viewer.handlePanZoomEnd();
        QCOMPARE(ended.size(), 1);
    }

    void wheelEventsThatAreNotClaimedReachTheViewsAround()
    {
        Rig rig;
        QWheelEvent plain(QPointF(500, 400), QPointF(500, 400), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&rig.viewer, &plain);
        // An event starts out accepted, so an unclaimed one must be ignored explicitly to travel
        // on to the items around the viewer.
        QVERIFY(!plain.isAccepted());
        // Angle deltas have the opposite sign to the scroll distance of handleWheel: +120, one
        // notch, acts like dy = -100 and zooms in by e^0.5.
        QWheelEvent zoom(QPointF(0, 0), QPointF(0, 0), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&rig.viewer, &zoom);
        QVERIFY(zoom.isAccepted());
        compareMatrix(rig.controller.value(), 0, 0, std::exp(0.5));
    }

    void zoomAtCentreStepsAccumulateDuringAGlide()
    {
        Rig rig;
        auto* ticks = new ManualTicks;
        // The glide owns the tick source; the raw pointer is kept only to drive it and is valid as
        // long as the glide lives.
        MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(ticks)};
        MushafZoomViewer::zoomAtCentre(&rig.controller, &glide, 1.5);
        ticks->advance(100);
        QVERIFY(glide.isGliding());
        // The second step builds on the target of the running glide and not on the scale reached
        // so far: 1.5 × 2 = 3. Otherwise quick repeated steps would lose part of their zoom.
        MushafZoomViewer::zoomAtCentre(&rig.controller, &glide, 2.0);
        ticks->advance(300);
        QVERIFY(!glide.isGliding());
        // Zooming about the centre gives x = 500 - 3 × 500 = -1000 and y = 400 - 3 × 400 = -800.
        compareMatrix(rig.controller.value(), -1000, -800, 3.0);
        // Without a viewport nothing happens.
        MushafTransformationController lone;
        MushafZoomViewer::zoomAtCentre(&lone, &glide, 2.0);
        // The controller has no viewer to give it a size, so there is no centre to zoom about and
        // no glide may start.
        QVERIFY(!glide.isGliding());
        QCOMPARE(lone.value(), QMatrix4x4());
    }

    void glideEasesToItsTargetAndCallsDoneOnce()
    {
        MushafTransformationController c;
        auto* ticks = new ManualTicks;
        MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(ticks)};
        int done = 0;
        glide.to(&c, at(-100, -100, 2), [&] { ++done; });
        ticks->advance(150);
        // Ease-out cubic at half time is 7/8 of the way.
        QVERIFY(std::abs(mushafMaxAxisScale(c.value()) - 1.875) < 0.001);
        QCOMPARE(done, 0);
        ticks->advance(150);
        compareMatrix(c.value(), -100, -100, 2);
        QCOMPARE(done, 1);
        // A tick after the end must not run the completion again.
        ticks->advance(16);
        QCOMPARE(done, 1);
    }

    void glideToANearTargetSetsItAtOnce()
    {
        MushafTransformationController c;
        auto* ticks = new ManualTicks;
        MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(ticks)};
        int done = 0;
        // A target this close is not worth animating: to() sets it exactly and runs the completion
        // before it returns, so a caller must be ready for that.
        glide.to(&c, at(0.0005, 0, 1), [&] { ++done; });
        QCOMPARE(done, 1);
        QVERIFY(!glide.isGliding());
        QVERIFY(!ticks->isRunning());
        QCOMPARE(c.value(), at(0.0005, 0, 1));
    }

    void anInterruptedGlideNeverCallsDone()
    {
        MushafTransformationController c;
        auto* ticks = new ManualTicks;
        MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(ticks)};
        int done = 0;
        glide.to(&c, at(-100, -100, 2), [&] { ++done; });
        ticks->advance(100);
        glide.to(&c, at(0, 0, 3)); // restarts: the first completion is dropped
        ticks->advance(400);
        glide.to(&c, at(0, 0, 1), [&] { ++done; });
        // Stopping before the first tick leaves the matrix at scale 3, where the second glide
        // ended, and drops the completion.
        glide.stop();
        ticks->advance(400);
        QCOMPARE(done, 0);
        compareMatrix(c.value(), 0, 0, 3);
    }

    void dragsPanWhenAllowedAndPinchesReportTheirScale()
    {
        QQuickWindow window;
        window.resize(1000, 800);
        MushafTransformationController controller;
        auto* viewer = new MushafZoomViewer(window.contentItem());
        viewer->setSize(QSizeF(1000, 800));
        viewer->setController(&controller);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<double> scales;
        QList<int> pointers;
        connect(viewer, &MushafZoomViewer::gestureUpdated, [&](QPointF, QPointF, double scale, double, int count) {
            scales << scale;
            pointers << count;
        });
        QSignalSpy ended(viewer, &MushafZoomViewer::gestureEnded);

        // A mouse drag pans only when the viewer may pan.
        controller.setValue(at(-500, -400, 2));
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(500, 400));
        QTest::mouseMove(&window, QPoint(450, 380));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(450, 380));
        // The viewer may not pan by default, so this drag must leave the matrix alone.
        compareMatrix(controller.value(), -500, -400, 2);
        viewer->setCanPan(true);
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(500, 400));
        QTest::mouseMove(&window, QPoint(450, 380));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(450, 380));
        compareMatrix(controller.value(), -550, -420, 2);
        viewer->setPanDirection(MushafZoomViewer::PanDirection::Horizontal);
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(500, 400));
        QTest::mouseMove(&window, QPoint(520, 300));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(520, 300));
        // Of the drag by (20, -100) only the horizontal part counts: x goes from -550 to -530 and
        // y stays at -420.
        compareMatrix(controller.value(), -530, -420, 2);

        // Two fingers spreading to twice their distance report scale 2 with two pointers.
        scales.clear();
        pointers.clear();
        // The mouse drags may have ended gestures as well, so the pinch is counted from here.
        const int endedBefore = int(ended.size());
        QPointingDevice* touch = QTest::createTouchDevice();
        touch->setParent(&window); // Qt's test device has no owner of its own
        // Each sequence is sent when its statement ends, so both fingers arrive in one event. The
        // distance grows from 200 to 400 px with the midpoint fixed at (500, 400).
        QTest::touchEvent(&window, touch).press(1, QPoint(400, 400)).press(2, QPoint(600, 400));
        QTest::touchEvent(&window, touch).move(1, QPoint(300, 400)).move(2, QPoint(700, 400));
        QTest::touchEvent(&window, touch).release(1, QPoint(300, 400)).release(2, QPoint(700, 400));
        QVERIFY(!scales.isEmpty());
        QVERIFY(std::abs(scales.last() - 2.0) < 1e-6);
        QCOMPARE(pointers.last(), 2);
        QCOMPARE(int(ended.size()), endedBefore + 1);
        // The page zooms about the fingers' unmoved centre: twice the scale, that point kept.
        compareMatrix(controller.value(), -1560, -1240, 4);
        // A viewer that takes no scale gesture (a continuous column's slot) only reports it.
        viewer->setScaleEnabled(false);
        scales.clear();
        QTest::touchEvent(&window, touch).press(1, QPoint(400, 400)).press(2, QPoint(600, 400));
        QTest::touchEvent(&window, touch).move(1, QPoint(300, 400)).move(2, QPoint(700, 400));
        QTest::touchEvent(&window, touch).release(1, QPoint(300, 400)).release(2, QPoint(700, 400));
        QVERIFY(std::abs(scales.last() - 2.0) < 1e-6);
        compareMatrix(controller.value(), -1560, -1240, 4);
    }

    void contentFollowsTheController()
    {
        Rig rig;
        new QQuickItem(rig.viewer.contentItem()); // a child owned by the content, not only placed in it
        QCOMPARE(rig.viewer.contentItem()->size(), QSizeF(1000, 800));
        // The viewer hands its size to the controller; that viewport is what zoomAtCentre works
        // from.
        QCOMPARE(rig.controller.viewport(), QSizeF(1000, 800));
        rig.controller.setValue(at(-100, -50, 2));
        // 2 × 10 - 100 = -80 and 2 × 10 - 50 = -30, so the content item really carries the
        // controller's matrix.
        QCOMPARE(rig.viewer.contentItem()->mapToItem(&rig.viewer, QPointF(10, 10)), QPointF(-80, -30));
    }
};

QTEST_MAIN(TestMushafZoomViewer)
#include "tst_mushaf_zoom_viewer.moc"
