/*
 * Tests how a pinch, a reset or a page turn is shared out between the page's zoom, the spread's
 * zoom, the full-page frame and the overview. HandOffRig connects a real ReaderFullPage and
 * ReaderZoomHandOff to plain fields and recorders, so a test sets a field, drives the hand-off and
 * compares the recorded calls, jumps and zooms. The frame needs a table that loads asynchronously,
 * so tests that depend on it wait for tableLoaded(). Time moves by hand, through glideOut() for
 * the glide and the manual clock for the frame's settle. The last test covers ReaderPageImageRects
 * without the rig.
 */
#include "features/quran/reader/reader_full_page.h"
#include "features/quran/reader/reader_page_image_rects.h"
#include "features/quran/reader/reader_zoom_hand_off.h"

#include "core/compression/compression.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/page_view/tests/manual_ticks.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include "features/quran/reader/tests/zoom_matrix.h"

#include <QtTest/QtTest>

using namespace sq;
using sq::testing::ManualTicks;
using sq::testing::scaledZoom;

namespace {

// Frame data for pages 3 to 20 but 10 and 11.
QByteArray frameTable()
{
    QByteArray pages;
    for (int page = 3; page <= 20; ++page) {
        // The gap gives frameHere its cases: page 10 alone has no frame, the spread 9-10 has one
        // through 9, and 11-12 has one through 12.
        if (page == 10 || page == 11)
            continue;
        // Testing for an empty buffer, not for a page number, keeps the commas right whichever
        // page comes first.
        if (!pages.isEmpty())
            pages += ',';
        // The numbers are the same for each page, since these tests depend on whether a page has
        // an entry and not on where its frame lies.
        pages += QStringLiteral(R"x("%1":{"m":[1,0,658,0,1,893.5,0,0,1],"c":[828,998,4392,998,4392,6293,828,6293]})x")
                     .arg(page)
                     .toUtf8();
    }
    return brotliCompress("{\"pages\":{" + pages + "}}");
}

// The hand-off over a screen of fakes: its pages, its overview, the frame.
struct HandOffRig
{
    // The ports read these fields at each call, so a test can change the page or the layout
    // halfway and the hand-off sees it at once.
    int page = 5;
    bool spread = false;
    bool continuous = false;
    bool overviewOpen = false;
    bool overviewTakesPinch = false;
    QStringList calls;
    QList<int> jumps;
    ManualClock clock;
    // Owned by glide, which wraps it in a unique_ptr; this raw pointer stays for advancing the
    // time. It must be declared before glide, because members are initialised in order of
    // declaration.
    ManualTicks* glideTicks = new ManualTicks;
    MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(glideTicks)};
    // Null until the frame asks for its ticks; the unique_ptr handed out owns the object.
    ManualTicks* frameTicks = nullptr;
    // The order of these three matters: the full page holds a raw pointer to the art, and the
    // hand-off's ports call into the full page. Destruction runs in reverse, so the users go
    // first.
    std::unique_ptr<SdqFullPageArt> art;
    std::unique_ptr<ReaderFullPage> fullPage;
    std::unique_ptr<ReaderZoomHandOff> handOff;

    // The ports capture this, so a rig must not be copied or moved once built.
    HandOffRig()
    {
        SdqFullPageArt::Ports artPorts;
        const QByteArray table = frameTable();
        artPorts.readPlacement = [table] { return QtFuture::makeReadyFuture(table); };
        art = std::make_unique<SdqFullPageArt>(artPorts);
        ReaderFullPage::Ports full;
        full.mounted = [] { return true; };
        full.ticks = [this] {
            frameTicks = new ManualTicks;
            return std::unique_ptr<MushafTickSource>(frameTicks);
        };
        full.spreadMode = [this] { return spread; };
        full.currentPage = [this] { return page; };
        full.overviewOpen = [this] { return overviewOpen; };
        full.art = art.get();
        fullPage = std::make_unique<ReaderFullPage>(full, clock);
        fullPage->start();
        ReaderZoomHandOff::Ports ports;
        ports.mounted = [] { return true; };
        ports.spreadMode = [this] { return spread; };
        ports.continuous = [this] { return continuous; };
        ports.currentPage = [this] { return page; };
        ports.glide = [this] { return &glide; };
        ports.zoomedChanged = [this](bool zoomed) { calls << (zoomed ? "zoomed" : "unzoomed"); };
        ports.fullPage = [this] { return fullPage->controller(); };
        ports.fullPageHere = [this] { return fullPage->here(); };
        ports.fullPageNudge = [this](double f) { return fullPage->nudge(f); };
        ports.overviewOpen = [this] { return overviewOpen; };
        ports.overviewAvailable = [] { return true; };
        ports.setOverview = [this](bool open) { calls << (open ? "overview open" : "overview close"); };
        // The question is recorded even when the answer is no, so a refused pinch still leaves
        // "overview pinch?" in calls.
        ports.overviewPinchStart = [this] {
            calls << "overview pinch?";
            return overviewTakesPinch;
        };
        ports.overviewPinchUpdate = [this](double s) { calls << QStringLiteral("overview %1").arg(s); };
        ports.overviewPinchEnd = [this](double w) { calls << QStringLiteral("overview end %1").arg(w); };
        ports.jumpToPage = [this](int p) { jumps << p; };
        handOff = std::make_unique<ReaderZoomHandOff>(ports);
    }
    // Runs the event loop until the art has its table, and gives false after five seconds, so a
    // failed load fails the test without hanging it.
    bool tableLoaded() { return QTest::qWaitFor([&] { return art->loaded() != nullptr; }, 5000); }
    SdqFullPageController& frame() { return *fullPage->controller(); }
    // Advances 30 steps of 16, 480 in all, which is enough for a glide to end: the tests compare
    // the zoom with its resting value right afterwards.
    void glideOut()
    {
        for (int i = 0; i < 30; ++i)
            glideTicks->advance(16);
    }
};

} // namespace

class TestReaderZoomHandOff : public QObject
{
    Q_OBJECT

private slots:
    void aNewLeafReturnsTheSpreadToRest();
    void aSinglePageKeepsItsZoom();
    void theLayoutInUseOwnsThePageZoom();
    void resetClosesTheOverviewAlone();
    void resetGlidesBackAndFreesThePager();
    void spreadGestures_data();
    void spreadGestures();
    void framePinchOnTheSpread();
    void frameHere_data();
    void frameHere();
    void nudgesGoToTheFrameOnlyWhereItIs();
    void zoomedEdgeSwipe_data();
    void zoomedEdgeSwipe();
    void imageRectsAreNewsFromHalfAPixel();
};

void TestReaderZoomHandOff::aNewLeafReturnsTheSpreadToRest()
{
    HandOffRig rig;
    rig.spread = true;
    rig.handOff->spreadZoom()->setValue(scaledZoom(1.5));
    // The spread's zoom counts as soon as it is set, with no leafZoomChanged call.
    QVERIFY(rig.handOff->zoomed());
    QCOMPARE(rig.handOff->activeZoom(), rig.handOff->spreadZoom());
    // The page changes before settleZoomForNewLeaf, as the hand-off reads the current page through
    // its port.
    rig.page = 7;
    rig.handOff->settleZoomForNewLeaf(7);
    QCOMPARE(rig.handOff->spreadZoom()->zoom(), 1.0);
    QVERIFY(!rig.handOff->zoomed());
    QCOMPARE(rig.calls, (QStringList{"zoomed", "unzoomed"}));
}

// While the layout switches the pager's leaf and the column's slot both show the page, in
// whichever order they register: the zoom in view is the one of the layout in use, and a
// leaf of the other layout neither freezes nor frees the reader.
void TestReaderZoomHandOff::theLayoutInUseOwnsThePageZoom()
{
    HandOffRig rig;
    MushafTransformationController pager;
    MushafTransformationController slot;
    rig.continuous = true;
    // The third argument adds the zoom when true and removes it when false; the fourth tells the
    // column's slot from the pager's leaf. Both are kept for page 5 side by side, so the pager
    // registering second does not displace the slot.
    rig.handOff->registerPageZoom(5, &slot, true, true);
    rig.handOff->registerPageZoom(5, &pager, true, false);
    QCOMPARE(rig.handOff->activeZoom(), &slot);
    // The pager is zoomed to 1.5 but is not the layout in use, so its news is ignored.
    pager.setValue(scaledZoom(1.5));
    rig.handOff->leafZoomChanged(5, true, &pager);
    QVERIFY(!rig.handOff->zoomed());
    slot.setValue(scaledZoom(1.25));
    rig.handOff->leafZoomChanged(5, true, &slot);
    QVERIFY(rig.handOff->zoomed());
    // Back to the pager: its own zoom decides.
    rig.continuous = false;
    QCOMPARE(rig.handOff->activeZoom(), &pager);
    // Works out the zoomed state afresh from the pager, which still stands at 1.5 from before.
    rig.handOff->followZoomInView();
    QVERIFY(rig.handOff->zoomed());
    pager.reset();
    rig.handOff->leafZoomChanged(5, false, &pager);
    QVERIFY(!rig.handOff->zoomed());
    // The slot goes: the pager's registration stays; a zoom moved to another page is found
    // there only.
    rig.handOff->registerPageZoom(5, &slot, false, true);
    QCOMPARE(rig.handOff->pageZoom(5), &pager);
    rig.handOff->registerPageZoom(5, &pager, false, false);
    rig.handOff->registerPageZoom(6, &pager, true, false);
    QCOMPARE(rig.handOff->pageZoom(5), nullptr);
    QCOMPARE(rig.handOff->pageZoom(6), &pager);
    // The pager's zoom for page 6 is still registered, but the column has none there, so the
    // lookup gives null and does not fall back to the other layout.
    rig.continuous = true;
    QCOMPARE(rig.handOff->pageZoom(6), nullptr);
}

void TestReaderZoomHandOff::aSinglePageKeepsItsZoom()
{
    HandOffRig rig;
    MushafTransformationController ten;
    rig.handOff->registerPageZoom(10, &ten, true);
    // Set without telling the hand-off; settleZoomForNewLeaf finds it by reading the zoom
    // registered for the page.
    ten.setValue(scaledZoom(2));
    rig.page = 10;
    rig.handOff->settleZoomForNewLeaf(10);
    QVERIFY(rig.handOff->zoomed());
    rig.page = 11;
    // Page 11 has no registered zoom, which counts as not zoomed. The zoom of page 10 is left
    // alone, so turning back finds it at 2.0, unlike a spread, which returns to 1.0.
    rig.handOff->settleZoomForNewLeaf(11);
    QVERIFY(!rig.handOff->zoomed());
    rig.page = 10;
    rig.handOff->settleZoomForNewLeaf(10);
    QVERIFY(rig.handOff->zoomed());
    QCOMPARE(ten.zoom(), 2.0);
    // A leaf left behind does not count; the one in view does.
    rig.handOff->leafZoomChanged(12, false);
    QVERIFY(rig.handOff->zoomed());
    // Removing the zoom of the page in view frees the reader, although the controller itself still
    // stands at 2.0.
    rig.handOff->registerPageZoom(10, &ten, false);
    QVERIFY(!rig.handOff->zoomed());
}

void TestReaderZoomHandOff::resetClosesTheOverviewAlone()
{
    HandOffRig rig;
    MushafTransformationController zoom;
    rig.handOff->registerPageZoom(5, &zoom, true);
    zoom.setValue(scaledZoom(2));
    rig.overviewOpen = true;
    rig.handOff->zoomReset();
    QCOMPARE(rig.calls, QStringList{"overview close"});
    // Gives a glide started by mistake the time to show: the page must still be at 2.0 afterwards.
    rig.glideOut();
    QCOMPARE(zoom.zoom(), 2.0);
}

void TestReaderZoomHandOff::resetGlidesBackAndFreesThePager()
{
    HandOffRig rig;
    QVERIFY(rig.tableLoaded());
    MushafTransformationController zoom;
    zoom.noteViewport(QSizeF(600, 900));
    rig.handOff->registerPageZoom(5, &zoom, true);
    // A Control + wheel zoom.
    zoom.setValue(scaledZoom(1.8));
    rig.handOff->leafZoomChanged(5, true);
    QVERIFY(rig.handOff->zoomed());
    rig.frame().animateTo(true);
    rig.handOff->zoomReset();
    QVERIFY(!rig.frame().target()); // the frame goes back to the body
    // The reader stays zoomed while the glide runs and is freed when it reaches 1.0.
    QVERIFY(rig.handOff->zoomed());
    rig.glideOut();
    QCOMPARE(zoom.zoom(), 1.0);
    QVERIFY(!rig.handOff->zoomed());
}

// scales are fed one by one as updates of a single gesture. The rows expect no "zoomed" call at
// 1.01 but one at 1.015, which is why the small pinch out reports both "zoomed" and "unzoomed" as
// it snaps back.
void TestReaderZoomHandOff::spreadGestures_data()
{
    QTest::addColumn<QList<double>>("scales");
    QTest::addColumn<int>("pointers");
    QTest::addColumn<double>("viewerZoom"); // what the viewer itself did meanwhile
    QTest::addColumn<bool>("overviewTakes");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<double>("zoomAfter");
    // A wheel or trackpad step (one pointer) ending at 1.02 or less glides back as a pinch does.
    QTest::newRow("one pointer at 1.01 glides to fit") << QList<double>{1.0} << 1 << 1.01 << false << QStringList{} << 1.0;
    QTest::newRow("one pointer at 1.05 stays") << QList<double>{1.0} << 1 << 1.05 << false << QStringList{"zoomed"}
                                               << 1.05;
    QTest::newRow("a small pinch out snaps back") << QList<double>{1.005, 1.015} << 2 << 1.015 << false
                                                  << QStringList{"zoomed", "unzoomed"} << 1.0;
    QTest::newRow("a pinch out past 1.02 zooms") << QList<double>{1.01, 1.05, 1.3} << 2 << 1.3 << false
                                                 << QStringList{"zoomed"} << 1.3;
    // Two updates but one question: after a refusal the overview is not asked again during the
    // same gesture.
    QTest::newRow("a pinch in, the overview refuses") << QList<double>{0.95, 0.8} << 2 << 1.0 << false
                                                      << QStringList{"overview pinch?"} << 1.0;
    // Once taken, the updates go to the overview, the one that raised the question included, and
    // so does the velocity at the end.
    QTest::newRow("a pinch in, the overview takes it")
        << QList<double>{0.95, 0.8} << 2 << 1.0 << true
        << QStringList{"overview pinch?", "overview 0.95", "overview 0.8", "overview end -0.5"} << 1.0;
}

void TestReaderZoomHandOff::spreadGestures()
{
    QFETCH(QList<double>, scales);
    QFETCH(int, pointers);
    QFETCH(double, viewerZoom);
    QFETCH(bool, overviewTakes);
    QFETCH(QStringList, calls);
    QFETCH(double, zoomAfter);
    HandOffRig rig;
    rig.page = 9; // the spread of 9 and 10: 9 has a frame, but the frame is at rest
    rig.spread = true;
    rig.overviewTakesPinch = overviewTakes;
    QVERIFY(rig.tableLoaded());
    rig.handOff->spreadInteractionStart();
    for (double s : scales)
        rig.handOff->spreadInteractionUpdate(s, pointers);
    // What the viewer itself did with a gesture nobody took.
    if (!overviewTakes)
        rig.handOff->spreadZoom()->setValue(scaledZoom(viewerZoom));
    // The viewer's own zoom is set before this call, since the end of the gesture decides from it
    // whether to glide back: 1.015 does, 1.05 stays.
    rig.handOff->spreadInteractionEnd(-0.5);
    rig.glideOut();
    QCOMPARE(rig.calls, calls);
    QVERIFY2(qAbs(rig.handOff->spreadZoom()->zoom() - zoomAfter) < 1e-6, qPrintable(QString::number(rig.handOff->spreadZoom()->zoom())));
    // Page 9 has a frame, yet none of these gestures may move it from rest.
    QCOMPARE(rig.frame().value(), 0.0);
}

void TestReaderZoomHandOff::framePinchOnTheSpread()
{
    HandOffRig rig;
    rig.page = 9;
    rig.spread = true;
    QVERIFY(rig.tableLoaded());
    // Halfway between body and full page, the frame is not at rest, so it has first claim on the
    // pinch.
    rig.frame().holdAt(0.5);
    rig.handOff->spreadInteractionStart();
    rig.handOff->spreadZoom()->setValue(scaledZoom(1.05)); // the viewer zoomed before the hand-off
    rig.handOff->spreadInteractionUpdate(1.05, 2);
    // The frame took it: the spread stays at rest, t follows the pinch.
    QCOMPARE(rig.handOff->spreadZoom()->zoom(), 1.0);
    // The logarithm turns the pinch's ratio into a distance along t, where a scale of kRatio would
    // move t by 1. ln 1.05 is about 0.049 and ln 0.7 about -0.357; as 0.7 must raise t above 0.5,
    // ln kRatio is negative and 1.05 lowers t.
    const double t = 0.5 + std::log(1.05) / std::log(SdqFullPageController::kRatio);
    QVERIFY(qAbs(rig.frame().value() - t) < 1e-9);
    rig.handOff->spreadInteractionUpdate(0.7, 2);
    QVERIFY(rig.frame().value() > 0.5);
    rig.handOff->spreadInteractionEnd(-0.5); // a fling out: the full page
    QVERIFY(rig.frame().target());
    // The scale went down to 0.7, which would otherwise raise the question, but the frame already
    // had the gesture.
    QVERIFY(!rig.calls.contains(QStringLiteral("overview pinch?")));
    // With the frame always shown, the same pinch zooms the spread instead.
    HandOffRig always;
    always.page = 9;
    always.spread = true;
    QVERIFY(always.tableLoaded());
    always.frame().setAlways(true);
    always.handOff->spreadInteractionStart();
    always.handOff->spreadInteractionUpdate(1.05, 2);
    QCOMPARE(always.frame().pinchWants(1.05), false);
}

// A spread pairs an odd page with the even one after it, and one framed page of the two is enough.
// Page 2 in a spread means 1-2, and both come before the first entry of the table.
void TestReaderZoomHandOff::frameHere_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<bool>("here");
    QTest::newRow("single 5") << 5 << false << true;
    QTest::newRow("single 10") << 10 << false << false;
    QTest::newRow("single 2") << 2 << false << false;
    QTest::newRow("spread of 9: its odd page") << 10 << true << true;
    QTest::newRow("spread of 11: the even page 12") << 11 << true << true;
    QTest::newRow("spread of 1") << 2 << true << false;
}

void TestReaderZoomHandOff::frameHere()
{
    QFETCH(int, page);
    QFETCH(bool, spread);
    QFETCH(bool, here);
    HandOffRig rig;
    // Written as an implication, so it holds whether or not the table has already loaded: the
    // frame may be here only once it has.
    QVERIFY(!rig.fullPage->here() || rig.art->loaded()); // nothing before the table
    QVERIFY(rig.tableLoaded());
    rig.page = page;
    rig.spread = spread;
    QCOMPARE(rig.fullPage->here(), here);
    // A frame that is always shown is not here for gestures, even in the rows that expected true
    // above.
    rig.frame().setAlways(true);
    QVERIFY(!rig.fullPage->here());
}

void TestReaderZoomHandOff::nudgesGoToTheFrameOnlyWhereItIs()
{
    HandOffRig rig;
    QVERIFY(!rig.fullPage->nudge(0.9)); // no table yet
    QVERIFY(rig.tableLoaded());
    rig.frame().holdAt(0.5);
    QVERIFY(rig.fullPage->nudge(0.9));
    // The open overview covers the frame, so the nudge is refused although the frame is still held
    // partway.
    rig.overviewOpen = true;
    QVERIFY(!rig.fullPage->nudge(0.9));
    rig.overviewOpen = false;
    rig.page = 10;
    QVERIFY(!rig.fullPage->nudge(0.9));
    // Control + wheel steps end with the controller's own settle.
    rig.page = 5;
    QVERIFY(rig.fullPage->nudge(0.9));
    // Moves the manual clock far enough for the settle after the last nudge, with no real waiting.
    // The nudges of 0.9 pushed towards the full page, so it settles there.
    rig.clock.advance(180);
    QVERIFY(rig.frame().target());
}

// The sign of direction picks the neighbour, positive for the next page and negative for the one
// before. At 602 and at 1 there is no neighbour, so no jump is made.
void TestReaderZoomHandOff::zoomedEdgeSwipe_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("direction");
    QTest::addColumn<QList<int>>("jumps");
    QTest::newRow("forward") << 10 << 80.0 << QList<int>{11};
    QTest::newRow("back") << 10 << -70.0 << QList<int>{9};
    QTest::newRow("past the last page") << 602 << 90.0 << QList<int>{};
    QTest::newRow("before the first") << 1 << -90.0 << QList<int>{};
}

void TestReaderZoomHandOff::zoomedEdgeSwipe()
{
    QFETCH(int, page);
    QFETCH(double, direction);
    QFETCH(QList<int>, jumps);
    HandOffRig rig;
    rig.page = page;
    rig.handOff->handleZoomedEdgeSwipe(direction);
    QCOMPARE(rig.jumps, jumps);
}

void TestReaderZoomHandOff::imageRectsAreNewsFromHalfAPixel()
{
    int current = 5;
    int runs = 0;
    ReaderPageImageRects rects({[&] { return current; }, [&] { ++runs; }});
    // The first rect of a page is news, as there is nothing to compare it with.
    QVERIFY(rects.noteImageRect(5, QRectF(10, 100, 300, 500)));
    QCOMPARE(runs, 1);
    // The left edge moves by 4 here and still does not count; top and height both change by 0.3.
    QVERIFY(!rects.noteImageRect(5, QRectF(14, 100.3, 300, 500.3))); // top and height under 0.5
    QCOMPARE(runs, 1);
    // The top is 0.6 from the stored 100 but just 0.3 from the ignored 100.3, so a true result
    // shows that an ignored rect does not replace the stored one. Small drifts therefore add up
    // until they count.
    QVERIFY(rects.noteImageRect(5, QRectF(10, 100.6, 300, 500)));
    QCOMPARE(runs, 2);
    // The rect of another page is stored and reported as news, but the callback runs for the
    // current page alone.
    QVERIFY(rects.noteImageRect(6, QRectF(0, 0, 10, 10)));
    QCOMPARE(runs, 2); // not the current page
    QCOMPARE(rects.value(5), QRectF(10, 100.6, 300, 500));
    QVERIFY(rects.contains(6));
}

// As the test class is defined in a .cpp, its moc output must be included below it.
QTEST_MAIN(TestReaderZoomHandOff)
#include "tst_reader_zoom_hand_off.moc"
