#include "features/quran/reader/leaf_landscape_scroll.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <functional>
#include <vector>

using namespace sq;

namespace {

// A leaf of 1000 × 560 with a selection the test moves by hand, and the frames it asks for
// run when the test says.
struct LandscapeScrollRig
{
    std::optional<LeafLandscapeLayout> layout;
    QSizeF size{1000, 560};
    bool trayOpen = false;
    QString ayahKey = QStringLiteral("2:255");
    QList<int> words;
    QList<QRectF> lines;
    std::optional<QPointF> wordCentre;
    std::optional<QRectF> anchor;
    std::optional<QPointF> point;
    bool mounted = true;
    std::vector<std::function<void()>> frames;

    explicit LandscapeScrollRig(bool singlePage = true)
    {
        LeafLandscapeInputs in;
        in.size = size;
        in.aspect = 0.7;
        in.headerReserve = 50;
        in.spread = !singlePage;
        layout = LeafLandscapeLayout::of(in);
        // Twenty lines of 60 from y 100 of the page (1412 tall): too tall to show whole.
        for (int i = 0; i < 20; ++i)
            lines << QRectF(20, 100 + 60 * i, 900, 60);
    }

    LeafLandscapeScroll::Ports ports()
    {
        LeafLandscapeScroll::Ports p;
        p.layout = [this] { return layout; };
        p.leafSize = [this] { return size; };
        p.safeArea = [] { return QMarginsF(); };
        p.trayOpen = [this] { return trayOpen; };
        p.ayahKey = [this] { return ayahKey; };
        p.words = [this] { return words; };
        p.lines = [this] { return lines; };
        p.wordCentre = [this] { return wordCentre; };
        p.anchor = [this] { return anchor; };
        p.point = [this] { return point; };
        p.mounted = [this] { return mounted; };
        p.afterFrame = [this](std::function<void()> fn) { frames.push_back(std::move(fn)); };
        p.reducedMotion = [] { return true; };
        return p;
    }

    void runFrames()
    {
        auto due = std::exchange(frames, {});
        for (auto& fn : due)
            fn();
    }
};

} // namespace

class TestLeafLandscapeScroll : public QObject
{
    Q_OBJECT

private slots:
    void theSideFitNarrowsThePageAndFadesTheHeader();
    void theSpringRunsTowardsTheTray();
    void eachNewSelectionIsScrolledIntoViewOnce();
    void aSelectionChangedBeforeTheFrameIsNotScrolled();
    void aSpreadLeafNeverSideFits();
    void theTrayAnchorFollowsTheScrollAndTheFit();
    void anotherPageStartsAtItsTop();
};

void TestLeafLandscapeScroll::theSideFitNarrowsThePageAndFadesTheHeader()
{
    LandscapeScrollRig rig;
    LeafLandscapeScroll scroll(rig.ports());
    scroll.layoutMoved();
    QVERIFY(scroll.active());
    QCOMPARE(scroll.contentScale(), 1.0);
    QCOMPARE(scroll.headerOpacity(), 1.0);
    QVERIFY(scroll.headerTakesTaps());
    const double page = rig.layout->layoutSize.height();
    QCOMPARE(scroll.contentHeight(), 50 + page);
    scroll.setFooterHeight(40);
    QCOMPARE(scroll.contentHeight(), 50 + page + 40);

    rig.trayOpen = true;
    scroll.selectionMoved(); // reduced motion: the fit jumps
    QVERIFY(scroll.sideFitOn());
    QCOMPARE(scroll.sideFit(), 1.0);
    QCOMPARE(scroll.contentScale(), rig.layout->sideFitScale);
    QCOMPARE(scroll.contentShift(), rig.layout->sideShift);
    QCOMPARE(scroll.headerOpacity(), 0.0);
    QVERIFY(!scroll.headerTakesTaps());
    QCOMPARE(scroll.contentHeight(), 50 + (page + 40) * rig.layout->sideFitScale);
    // Halfway the page is halfway narrowed and the header half faded.
    scroll.setSideFit(0.5);
    QCOMPARE(scroll.contentScale(), 1 + (rig.layout->sideFitScale - 1) / 2);
    QCOMPARE(scroll.headerOpacity(), 0.5);
    // A point of the page and back through the scroll and the fit.
    scroll.setScrollOffset(300);
    const QPointF p(400, 900);
    const QPointF back = scroll.pagePoint(scroll.leafPoint(p));
    QVERIFY(std::abs(back.x() - p.x()) < 1e-9 && std::abs(back.y() - p.y()) < 1e-9);
}

void TestLeafLandscapeScroll::theSpringRunsTowardsTheTray()
{
    LandscapeScrollRig rig;
    LeafLandscapeScroll::Ports ports = rig.ports();
    ports.reducedMotion = [] { return false; };
    LeafLandscapeScroll scroll(std::move(ports));
    scroll.layoutMoved();
    rig.trayOpen = true;
    scroll.selectionMoved();
    QVERIFY(scroll.springRunning());
    QCOMPARE(scroll.sideFit(), 0.0);
    // Moved again while it runs towards the same end: it keeps running, untouched.
    scroll.selectionMoved();
    QVERIFY(scroll.springRunning());
    // Closed at once: it turns back from where it stands.
    rig.trayOpen = false;
    scroll.selectionMoved();
    QVERIFY(!scroll.sideFitOn());
    QVERIFY(!scroll.springRunning()); // still at rest at 0
    QCOMPARE(scroll.sideFit(), 0.0);
}

void TestLeafLandscapeScroll::eachNewSelectionIsScrolledIntoViewOnce()
{
    LandscapeScrollRig rig;
    LeafLandscapeScroll scroll(rig.ports());
    QSignalSpy scrolls(&scroll, &LeafLandscapeScroll::scrollRequested);
    scroll.layoutMoved();
    rig.trayOpen = true;
    rig.words = {3};
    rig.wordCentre = QPointF(400, 730);
    scroll.selectionMoved();
    QCOMPARE(scrolls.count(), 0); // after the frame
    rig.runFrames();
    QCOMPARE(scrolls.count(), 1);
    const double s = rig.layout->sideFitScale;
    // The word's line (700..760) and the next, scaled, below the reserve, brought in with
    // the 12 margin at the viewport's bottom (560 − 50 − 24).
    QCOMPARE(scrolls.at(0).at(0).toDouble(), 50 + 820 * s - (560 - 50 - 24) + 12);
    QCOMPARE(scrolls.at(0).at(1).toInt(), kLandscapeScrollMs);
    scroll.setScrollOffset(scrolls.at(0).at(0).toDouble());
    // The same selection again asks for nothing.
    scroll.selectionMoved();
    rig.runFrames();
    QCOMPARE(scrolls.count(), 1);
    // Another word of the same ayah scrolls again.
    rig.words = {9};
    rig.wordCentre = QPointF(400, 1030);
    scroll.selectionMoved();
    rig.runFrames();
    QCOMPARE(scrolls.count(), 2);
    QCOMPARE(scrolls.at(1).at(0).toDouble(), 50 + 1120 * s - (560 - 50 - 24) + 12);
    // Closing clears the key: the same selection opened again scrolls again.
    rig.trayOpen = false;
    scroll.selectionMoved();
    QVERIFY(scroll.scrollKey().isEmpty());
    scroll.setScrollOffset(0);
    rig.trayOpen = true;
    scroll.selectionMoved();
    rig.runFrames();
    QCOMPARE(scrolls.count(), 3);
}

void TestLeafLandscapeScroll::aSelectionChangedBeforeTheFrameIsNotScrolled()
{
    LandscapeScrollRig rig;
    LeafLandscapeScroll scroll(rig.ports());
    QSignalSpy scrolls(&scroll, &LeafLandscapeScroll::scrollRequested);
    scroll.layoutMoved();
    rig.trayOpen = true;
    scroll.selectionMoved();
    rig.trayOpen = false;
    scroll.selectionMoved();
    rig.runFrames();
    QCOMPARE(scrolls.count(), 0);
    // Nor once the leaf has left the window.
    rig.trayOpen = true;
    scroll.selectionMoved();
    rig.mounted = false;
    rig.runFrames();
    QCOMPARE(scrolls.count(), 0);
}

void TestLeafLandscapeScroll::aSpreadLeafNeverSideFits()
{
    LandscapeScrollRig rig(false);
    LeafLandscapeScroll scroll(rig.ports());
    QSignalSpy scrolls(&scroll, &LeafLandscapeScroll::scrollRequested);
    scroll.layoutMoved();
    rig.trayOpen = true;
    scroll.selectionMoved();
    rig.runFrames();
    QVERIFY(!scroll.sideFitOn());
    QCOMPARE(scroll.sideFit(), 0.0);
    QCOMPARE(scrolls.count(), 0);
    // A leaf without the layout (a portrait window) has none of it.
    rig.layout.reset();
    scroll.layoutMoved();
    QVERIFY(!scroll.active());
    QVERIFY(!scroll.hasTrayGeometry());
}

void TestLeafLandscapeScroll::theTrayAnchorFollowsTheScrollAndTheFit()
{
    LandscapeScrollRig rig;
    LeafLandscapeScroll scroll(rig.ports());
    scroll.layoutMoved();
    QVERIFY(!scroll.hasTrayGeometry());
    rig.anchor = QRectF(100, 600, 200, 40);
    rig.point = QPointF(150, 620);
    scroll.selectionMoved();
    QVERIFY(scroll.hasTrayGeometry());
    QCOMPARE(scroll.trayAnchor(), QRectF(100, 650, 200, 40).intersected(QRectF(0, 0, 1000, 560)));
    QSignalSpy moved(&scroll, &LeafLandscapeScroll::trayGeometryChanged);
    QVERIFY(scroll.trayLow()); // 670 down a 560 leaf
    scroll.setScrollOffset(400);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(scroll.trayAnchor(), QRectF(100, 250, 200, 40));
    QCOMPARE(scroll.trayPoint(), QPointF(150, 270));
    QVERIFY(!scroll.trayLow());
    QCOMPARE(scroll.trayLines().size(), rig.lines.size());
    // Fitted: through the page's scale and shift.
    scroll.setSideFit(1);
    const double s = rig.layout->sideFitScale;
    const double x = 150 * s + rig.layout->sideShift;
    QCOMPARE(scroll.trayPoint(), QPointF(x, 50 + 620 * s - 400));
}

void TestLeafLandscapeScroll::anotherPageStartsAtItsTop()
{
    LandscapeScrollRig rig;
    LeafLandscapeScroll scroll(rig.ports());
    QSignalSpy scrolls(&scroll, &LeafLandscapeScroll::scrollRequested);
    scroll.layoutMoved();
    scroll.pageMoved();
    QCOMPARE(scrolls.count(), 0); // already there
    scroll.setScrollOffset(420);
    scroll.setSideFit(1);
    scroll.pageMoved();
    QCOMPARE(scrolls.count(), 1);
    QCOMPARE(scrolls.at(0).at(0).toDouble(), 0.0);
    QCOMPARE(scrolls.at(0).at(1).toInt(), 0);
    QCOMPARE(scroll.sideFit(), 0.0);
}

QTEST_GUILESS_MAIN(TestLeafLandscapeScroll)
#include "tst_leaf_landscape_scroll.moc"
