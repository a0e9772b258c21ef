/*
 * Checks how touches are counted and recognised as a multi-touch, and how a settled zoom reaches
 * the page items under a view. Touch times are passed in as plain numbers, so no test has to wait.
 * A settled view is a value of zoom and generation: the raster view publishes a new one, and an
 * item finds it through its parent items or falls back to the rest value.
 */
#include "features/quran/page_view/mushaf_settled_view.h"
#include "features/quran/page_view/mushaf_touches.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <limits>

using namespace sq;
using PointerType = QPointingDevice::PointerType;

namespace {

// The default point lies well inside the 800 × 600 window, so a test that leaves it out does not
// meet the rule about touches near the edge.
MushafTouches::Down touch(int id, qint64 ms, QPointF at = QPointF(300, 300), PointerType type = PointerType::Finger)
{
    return {id, type, at, ms, QSizeF(800, 600)};
}

} // namespace

class TestMushafTouches : public QObject
{
    Q_OBJECT

private slots:
    void secondQuickTouchIsMultiTouchUntilAllLift_data()
    {
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("multi");
        QTest::newRow("300 ms apart") << qint64(300) << true;
        // The limit is exclusive: 499 ms after the first touch still counts as quick, 500 ms does
        // not.
        QTest::newRow("499 ms apart") << qint64(499) << true;
        QTest::newRow("500 ms apart") << qint64(500) << false;
        QTest::newRow("600 ms apart") << qint64(600) << false;
    }
    void secondQuickTouchIsMultiTouchUntilAllLift()
    {
        QFETCH(qint64, second);
        QFETCH(bool, multi);
        MushafTouches touches;
        QSignalSpy changed(&touches, &MushafTouches::multiTouchChanged);
        touches.onDown(touch(1, 0));
        touches.onDown(touch(2, second));
        QCOMPARE(touches.multiTouch(), multi);
        QCOMPARE(touches.count(), 2);
        // The state is kept while a finger is still down. Lifting one of two must not end it, or
        // the remaining finger would be taken for a single touch.
        touches.onUp(1);
        QCOMPARE(touches.multiTouch(), multi);
        touches.onUp(2);
        QVERIFY(!touches.multiTouch());
        // One signal when the state begins and one when the last finger lifts; two slow touches
        // emit none.
        QCOMPARE(changed.size(), multi ? 2 : 0);
    }

    void ignoresMiceAndTouchesAtTheWindowEdge_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("recorded");
        QTest::newRow("10 px from the left") << QPointF(10, 300) << int(PointerType::Finger) << 0;
        // The window is 600 high, so y = 590 is 10 px from its bottom.
        QTest::newRow("10 px from the bottom") << QPointF(300, 590) << int(PointerType::Finger) << 0;
        QTest::newRow("mouse") << QPointF(300, 300) << int(PointerType::Generic) << 0;
        QTest::newRow("stylus") << QPointF(300, 300) << int(PointerType::Pen) << 1;
        QTest::newRow("inverted stylus") << QPointF(300, 300) << int(PointerType::Eraser) << 1;
    }
    void ignoresMiceAndTouchesAtTheWindowEdge()
    {
        QFETCH(QPointF, at);
        QFETCH(int, type);
        QFETCH(int, recorded);
        MushafTouches touches;
        touches.onDown(touch(7, 0, at, PointerType(type)));
        QCOMPARE(touches.count(), recorded);
        // An up of a pointer never recorded changes nothing.
        touches.onDown(touch(1, 100));
        touches.onUp(7);
        // Each row ends at 1. Where pointer 7 was recorded, its lift takes the count from 2 to 1;
        // where it was ignored, the count was 1 already and stays so.
        QCOMPARE(touches.count(), 1);
    }

    void settledViewMovesForwardByGeneration()
    {
        const MushafSettledView rest;
        QCOMPARE(rest.zoom(), 1.0);
        QCOMPARE(rest.generation(), 0);
        const MushafSettledView a = rest.settled(2.5);
        QCOMPARE(a, MushafSettledView(2.5, 1));
        // Settling again at the same zoom still raises the generation, from 1 to 2, so the two
        // values differ and the repeat can be noticed.
        QVERIFY(a.settled(2.5) != a);
        QCOMPARE(qHash(a), qHash(MushafSettledView(2.5, 1)));
        QCOMPARE(a.toString(), QString("MushafSettledView(zoom: 2.5, generation: 1)"));
    }

    void pageViewsSeeTheNearestPublishedZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("seen");
        QTest::addColumn<int>("generation");
        QTest::newRow("published") << 2.0 << 2.0 << 1;
        // A zoom of zero, infinity or NaN is refused: the generation stays 0 and no change is
        // signalled.
        QTest::newRow("zero") << 0.0 << 1.0 << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0 << 0;
        QTest::newRow("not a number") << qQNaN() << 1.0 << 0;
    }
    void pageViewsSeeTheNearestPublishedZoom()
    {
        QFETCH(double, zoom);
        QFETCH(double, seen);
        QFETCH(int, generation);
        QQuickItem root;
        QQuickItem loose;
        QCOMPARE(MushafRasterView::of(&loose), MushafSettledView());
        MushafRasterView view;
        view.setParentItem(&root);
        QQuickItem page;
        // setParentItem sets only the visual parent and not the owner, so these items can live on
        // the stack.
        page.setParentItem(&view);
        auto* attached = new MushafRasterViewAttached(&page);
        QSignalSpy changed(attached, &MushafRasterViewAttached::settledChanged);
        view.settle(zoom);
        QCOMPARE(MushafRasterView::of(&page), MushafSettledView(seen, generation));
        QCOMPARE(attached->settled(), MushafSettledView(seen, generation));
        // The expected generation doubles as the signal count: one for an accepted zoom, none for
        // a refused one.
        QCOMPARE(changed.size(), generation);
        // Moved out from under the view, the page sees the rest value.
        page.setParentItem(&root);
        QCOMPARE(attached->settled(), MushafSettledView());
    }
};

QTEST_MAIN(TestMushafTouches)
#include "tst_mushaf_touches.moc"
