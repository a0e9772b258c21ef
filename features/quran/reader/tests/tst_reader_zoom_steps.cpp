/*
 * Drives ReaderZoomSteps through a screen built of lambdas, with ticks and a clock advanced by
 * hand, so glides and the settle delay run without real waiting. The rig's fields are the state
 * behind the ports: a test sets them, asks for a step and reads back whether the overview, the
 * frame or the zoom answered. Steps on a single page move the rig's own pageZoom, while those on a
 * spread move the controller that ReaderZoomSteps hands out. Further tests count auto-scroll
 * pauses, follow the spread's settled view and check what a touch does to a running glide.
 */
#include "features/quran/reader/reader_zoom_steps.h"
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

// The steps over a screen of fakes: its overview, frame, zoomed state and page zoom.
struct StepsRig
{
    // Read by the ports at every call, so a test may flip it midway; it also picks the controller
    // that active() returns.
    bool spread = false;
    bool overviewOpen = false;
    bool overviewAvailable = true;
    bool frameHere = true;
    int pauses = 0;
    int pullCancels = 0;
    QStringList calls;
    ManualClock clock;
    MushafTransformationController pageZoom;
    // Owned by glide below; this bare pointer is kept only to advance the ticks. It has to be
    // declared above glide, whose initializer takes it.
    ManualTicks* glideTicks = new ManualTicks;
    MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(glideTicks)};
    // Built with the clock, which must therefore stay declared above it. The rig keeps no pointer
    // to these ticks and never advances them, so step() judges the frame by its target, not by how
    // far it has moved.
    SdqFullPageController frame{false, std::make_unique<ManualTicks>(), clock};
    // Declared last so that it is destroyed first, while the objects its ports reach into still
    // exist.
    std::unique_ptr<ReaderZoomSteps> steps;

    // The ports capture this, so the rig has to stay at one address for as long as steps lives.
    StepsRig()
    {
        pageZoom.noteViewport(QSizeF(600, 900));
        ReaderZoomSteps::Ports ports;
        ports.mounted = [] { return true; };
        ports.spreadMode = [this] { return spread; };
        // A zoom of 1.01 or less counts as fitted, so a small remainder near 1 from the matrix's
        // floats doesn't turn the page zoomed.
        ports.zoomed = [this] { return active()->zoom() > 1.01; };
        ports.overviewOpen = [this] { return overviewOpen; };
        ports.overviewAvailable = [this] { return overviewAvailable; };
        // Records the call and also applies it, so the next step meets the overview in its new
        // state.
        ports.setOverview = [this](bool open) {
            calls << (open ? "overview open" : "overview close");
            overviewOpen = open;
        };
        ports.frame = [this] { return &frame; };
        ports.frameHere = [this] { return frameHere; };
        ports.activeZoom = [this] { return active(); };
        ports.glide = [this] { return &glide; };
        ports.pauseAutoScroll = [this] { ++pauses; };
        ports.cancelSearchPull = [this] { ++pullCancels; };
        steps = std::make_unique<ReaderZoomSteps>(std::move(ports), clock);
        // The spread's controller can be reached only once steps exists, so its viewport comes
        // last; it is two 600-wide pages across.
        steps->spreadZoom()->noteViewport(QSizeF(1200, 900));
    }
    MushafTransformationController* active() { return spread ? steps->spreadZoom() : &pageZoom; }
    void glideOut()
    {
        // 40 ticks of 10 make 400, four times the 100 after which other tests expect a glide to be
        // still running.
        for (int i = 0; i < 40; ++i)
            glideTicks->advance(10);
    }
    // What one step did: the overview's call, the frame's new target, or the zoom it left.
    QString step(double factor)
    {
        // Emptied first so that the answer holds this step's overview calls alone.
        calls.clear();
        const bool target = frame.target();
        steps->zoomStep(factor);
        glideOut();
        // The overview is asked first, then the frame, and the zoom is what remains. A step that
        // did nothing therefore also answers with a zoom, such as "zoom 1.00" at fit.
        if (!calls.isEmpty())
            return calls.join(", ");
        if (frame.target() != target)
            return frame.target() ? "frame in" : "frame out";
        return QStringLiteral("zoom %1").arg(active()->zoom(), 0, 'f', 2);
    }
};

} // namespace

// Each test builds its own StepsRig, so no zoom, frame or overview state passes from one to the
// next.
class TestReaderZoomSteps : public QObject
{
    Q_OBJECT

private slots:
    void zoomStep_data();
    void zoomStep();
    void stepsFromTheFittedPageAndBack();
    void stepsInTheContinuousLayoutZoomThePage();
    void spreadZoomPausesTheAutoScrollAsItTurnsZoomed();
    void spreadSettle_data();
    void spreadSettle();
    void aSecondFingerDropsThePullAndStopsTheGlide();
};

// A row gives the screen before the step, the factor, and the outcome in the exact words step()
// returns. The values must follow the order of the columns.
void TestReaderZoomSteps::zoomStep_data()
{
    QTest::addColumn<bool>("overviewOpen");
    QTest::addColumn<bool>("overviewAvailable");
    QTest::addColumn<bool>("frameHere");
    QTest::addColumn<bool>("frameFull");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("overview: a step out does nothing") << true << true << true << false << 1.0 << 0.8 << "zoom 1.00";
    QTest::newRow("overview: a step in closes it") << true << true << true << false << 1.0 << 1.25 << "overview close";
    // Without frameFull the frame's target starts false; "frame in" means the step turned it true.
    QTest::newRow("framed at the body: a step out brings the frame")
        << false << true << true << false << 1.0 << 0.8 << "frame in";
    QTest::newRow("framed at the full page: a step out opens the overview")
        << false << true << true << true << 1.0 << 0.8 << "overview open";
    QTest::newRow("framed at the full page: a step in takes the frame back")
        << false << true << true << true << 1.0 << 1.25 << "frame out";
    QTest::newRow("framed at the body: a step in magnifies") << false << true << true << false << 1.0 << 1.25
                                                             << "zoom 1.25";
    QTest::newRow("no frame: a step out opens the overview") << false << true << false << false << 1.0 << 0.8
                                                             << "overview open";
    // The factor asks for 1.0 × 0.8 = 0.8, yet the page stays at fit, 1.00.
    QTest::newRow("landscape phone, no overview: a step out from fit goes to the zoom")
        << false << false << false << false << 1.0 << 0.8 << "zoom 1.00";
    QTest::newRow("landscape phone, zoomed: a step out zooms out")
        << false << false << false << false << 1.5 << 0.8 << "zoom 1.20";
    // Above fit the step goes to the zoom even though a frame and an overview are both at hand:
    // 2.0 × 0.8 = 1.60.
    QTest::newRow("zoomed with a frame: a step out zooms out") << false << true << true << false << 2.0 << 0.8
                                                               << "zoom 1.60";
    QTest::newRow("zoomed at the full page: a step in zooms in") << false << true << true << true << 2.0 << 1.25
                                                                 << "zoom 2.50";
}

void TestReaderZoomSteps::zoomStep()
{
    QFETCH(bool, overviewOpen);
    QFETCH(bool, overviewAvailable);
    QFETCH(bool, frameHere);
    QFETCH(bool, frameFull);
    QFETCH(double, zoom);
    QFETCH(double, factor);
    QFETCH(QString, outcome);
    StepsRig rig;
    rig.overviewOpen = overviewOpen;
    rig.overviewAvailable = overviewAvailable;
    rig.frameHere = frameHere;
    // Only the target matters here, since step() compares it before and after; no tick is needed.
    if (frameFull)
        rig.frame.animateTo(true);
    // Set directly rather than by a step, so no glide is running when the tested step begins.
    rig.pageZoom.setValue(scaledZoom(zoom));
    QCOMPARE(rig.step(factor), outcome);
}

// One rig goes all the way out and back in, so each step starts from what the last one left. The
// frame stays at the full page behind the overview, which is why the way back needs a step for
// each before the page magnifies.
void TestReaderZoomSteps::stepsFromTheFittedPageAndBack()
{
    StepsRig rig;
    QCOMPARE(rig.step(0.8), QStringLiteral("frame in"));
    QCOMPARE(rig.step(0.8), QStringLiteral("overview open"));
    QCOMPARE(rig.step(0.8), QStringLiteral("zoom 1.00"));
    QCOMPARE(rig.step(1.25), QStringLiteral("overview close"));
    QCOMPARE(rig.step(1.25), QStringLiteral("frame out"));
    QCOMPARE(rig.step(1.25), QStringLiteral("zoom 1.25"));
    // Steps asked during a glide build on its target.
    rig.steps->zoomStep(1.25);
    // Stops the first glide short of its end, so the next step is asked while the zoom is still on
    // its way.
    rig.glideTicks->advance(100);
    rig.steps->zoomStep(1.25);
    rig.glideOut();
    // From 1.25 the first step aims at 1.5625 and the second at 1.953125. Had the second built on
    // the zoom shown midway, the page would rest below that.
    QVERIFY(qAbs(rig.pageZoom.zoom() - 1.25 * 1.25 * 1.25) < 1e-4);
}

// The continuous layout has no overview and its slots no frame: the steps zoom the current
// page's own zoom about its centre, out to fit and no further.
void TestReaderZoomSteps::stepsInTheContinuousLayoutZoomThePage()
{
    StepsRig rig;
    rig.overviewAvailable = false;
    rig.frameHere = false;
    QCOMPARE(rig.step(1.25), QStringLiteral("zoom 1.25"));
    // 1.25 × 1.25 is 1.5625, which step() prints with two decimals.
    QCOMPARE(rig.step(1.25), QStringLiteral("zoom 1.56"));
    QCOMPARE(rig.step(0.8), QStringLiteral("zoom 1.25"));
    QCOMPARE(rig.step(0.8), QStringLiteral("zoom 1.00"));
    QCOMPARE(rig.step(0.8), QStringLiteral("zoom 1.00"));
    // step() empties the calls at its start, so this speaks for the last step; for the earlier
    // ones the zoom answer already rules out an overview call.
    QVERIFY(rig.calls.isEmpty());
}

// A pause belongs to the crossing from fitted to zoomed, not to each change of the zoom.
void TestReaderZoomSteps::spreadZoomPausesTheAutoScrollAsItTurnsZoomed()
{
    StepsRig rig;
    rig.spread = true;
    MushafTransformationController* zoom = rig.steps->spreadZoom();
    zoom->setValue(scaledZoom(1.3));
    QCOMPARE(rig.pauses, 1); // at once, not after the settle
    // From 1.3 to 1.6 the spread was zoomed already, so the count stays.
    zoom->setValue(scaledZoom(1.6));
    QCOMPARE(rig.pauses, 1);
    // Back at fit the crossing is armed again, and the move to 1.2 counts as the second.
    zoom->setValue(scaledZoom(1.0));
    zoom->setValue(scaledZoom(1.2));
    QCOMPARE(rig.pauses, 2);
    // A single page's layout leaves it alone.
    rig.spread = false;
    zoom->setValue(scaledZoom(1.0));
    zoom->setValue(scaledZoom(1.4));
    QCOMPARE(rig.pauses, 2);
}

// The generation column counts the settles that published, so it can be lower than the number of
// rests.
void TestReaderZoomSteps::spreadSettle_data()
{
    QTest::addColumn<QList<double>>("rests"); // each zoom rests 180 ms
    QTest::addColumn<double>("settledZoom");
    QTest::addColumn<int>("generation");
    QTest::newRow("a pinch to 1.3") << QList<double>{1.3} << 1.3 << 1;
    // The change is 0.03, under the 0.05 that moves the settled zoom, but the matrix did move, so
    // a new generation still comes out.
    QTest::newRow("1.30 then 1.33 keeps 1.30 with a new generation") << QList<double>{1.3, 1.33} << 1.3 << 2;
    // 1.015 is within the 1.02 that counts as fit, so it settles as 1.0, far enough from 1.3 to be
    // taken.
    QTest::newRow("1.015 is the fitted page") << QList<double>{1.3, 1.015} << 1.0 << 2;
    QTest::newRow("an unchanged matrix publishes nothing") << QList<double>{1.3, 1.3} << 1.3 << 1;
}

void TestReaderZoomSteps::spreadSettle()
{
    QFETCH(QList<double>, rests);
    QFETCH(double, settledZoom);
    QFETCH(int, generation);
    StepsRig rig;
    rig.spread = true;
    QSignalSpy published(rig.steps.get(), &ReaderZoomSteps::spreadSettledChanged);
    for (double zoom : rests) {
        // Moved away and back within the wait still counts as unchanged.
        rig.steps->spreadZoom()->setValue(scaledZoom(zoom + 0.2));
        // Less than the 180 ms wait, so the detour to zoom + 0.2 never settles; the setValue that
        // follows starts the wait anew.
        rig.clock.advance(100);
        rig.steps->spreadZoom()->setValue(scaledZoom(zoom));
        // 279 ms after the detour but only 179 after the last change: the timer is still pending,
        // and the one further millisecond fires it.
        rig.clock.advance(179);
        QCOMPARE(rig.steps->spreadSettle()->pending(), true);
        rig.clock.advance(1);
    }
    QVERIFY(qAbs(rig.steps->spreadSettled().zoom() - settledZoom) < 1e-5);
    QCOMPARE(rig.steps->spreadSettled().generation(), generation);
    // Generations start from 0 and rise by one with each publish, so the signal count has to
    // match.
    QCOMPARE(published.count(), generation);
}

void TestReaderZoomSteps::aSecondFingerDropsThePullAndStopsTheGlide()
{
    StepsRig rig;
    rig.steps->zoomStep(1.25);
    rig.glideTicks->advance(100);
    // Wherever the zoom stands after 100 of ticks, not necessarily the middle of the way to 1.25.
    const double halfway = rig.pageZoom.zoom();
    rig.steps->touchesChanged(false); // the last finger lifting changes nothing
    QCOMPARE(rig.pullCancels, 0);
    QVERIFY(rig.glide.isGliding());
    rig.steps->touchesChanged(true);
    QCOMPARE(rig.pullCancels, 1);
    QVERIFY(!rig.glide.isGliding());
    // Further ticks must not move the page: the stopped glide neither resumes nor jumps to its
    // target.
    rig.glideOut();
    QCOMPARE(rig.pageZoom.zoom(), halfway);
}

// The Q_OBJECT class lives in this .cpp, so moc's output has to be included at the end, after the
// class is complete.
QTEST_MAIN(TestReaderZoomSteps)
#include "tst_reader_zoom_steps.moc"
