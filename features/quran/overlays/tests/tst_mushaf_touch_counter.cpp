/*
 * Sends synthetic touches to a real window and compares the tally in a MushafTouches with what a
 * touch-taking item in the same window received. A test builds a Screen, which gives the tally to
 * the counter and lays the taking item over it at the same size. A press or release therefore has
 * to show in the tally although another item accepts it. The touch device is shared by the tests,
 * so a finger put down in one has to be lifted or cancelled before the next.
 */
#include "features/quran/overlays/mushaf_touch_counter.h"
#include "features/quran/page_view/mushaf_touches.h"

#include <QtGui/QPointingDevice>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

using namespace sq;

namespace {

// A view that takes every touch it is given, as the page or a sheet does.
class TouchTaker : public QQuickItem
{
public:
    explicit TouchTaker(QQuickItem* parent)
        : QQuickItem(parent)
    {
        // Without this a QQuickItem is not offered touch events, and received would stay 0.
        setAcceptTouchEvents(true);
    }
    int received = 0;

protected:
    void touchEvent(QTouchEvent* event) override
    {
        ++received;
        // Accepting makes this item the grabber of the points, so items beneath are not offered
        // them in the usual way.
        event->accept();
    }
};

// One device for the whole run: the application keeps every registered device.
QPointingDevice* touchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

struct Screen
{
    QQuickWindow window;
    MushafTouches touches;
    MushafTouchCounter* counter = nullptr;
    TouchTaker* child = nullptr;
    QPointingDevice* device = touchScreen();

    Screen()
    {
        window.resize(400, 400);
        counter = new MushafTouchCounter(window.contentItem());
        counter->setSize(QSizeF(400, 400));
        counter->setTouches(&touches);
        // Made after the counter, so it stacks above it and is offered the touches first.
        child = new TouchTaker(window.contentItem());
        child->setSize(QSizeF(400, 400));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

class TestMushafTouchCounter : public QObject
{
    Q_OBJECT

private slots:
    void touchesReachTheCounterThoughAChildTakesThem();
    void aCancelCountsAsAnUp();
    void nothingIsCountedWithoutTheTouches();
};

void TestMushafTouchCounter::touchesReachTheCounterThoughAChildTakesThem()
{
    Screen s;
    QTest::touchEvent(&s.window, s.device).press(1, QPoint(100, 100), &s.window);
    // The event is sent when the temporary dies at the end of the statement; finger 1 is listed as
    // stationary so that it stays down beside finger 2.
    QTest::touchEvent(&s.window, s.device).stationary(1).press(2, QPoint(200, 200), &s.window);
    QCOMPARE(s.touches.count(), 2);
    QVERIFY(s.touches.multiTouch());
    // One event for each press: counting them did not keep them from the item above.
    QVERIFY(s.child->received >= 2);
    QTest::touchEvent(&s.window, s.device).release(1, QPoint(100, 100), &s.window).release(2, QPoint(200, 200), &s.window);
    QCOMPARE(s.touches.count(), 0);
    QVERIFY(!s.touches.multiTouch());
}

void TestMushafTouchCounter::aCancelCountsAsAnUp()
{
    Screen s;
    QTest::touchEvent(&s.window, s.device).press(1, QPoint(100, 100), &s.window);
    QTest::touchEvent(&s.window, s.device).stationary(1).press(2, QPoint(200, 200), &s.window);
    QVERIFY(s.touches.multiTouch());
    // A cancel carries no touch points, so both fingers must leave the tally without a release
    // naming them.
    QTouchEvent cancel(QEvent::TouchCancel, s.device);
    QCoreApplication::sendEvent(&s.window, &cancel);
    QCOMPARE(s.touches.count(), 0);
    QVERIFY(!s.touches.multiTouch());
}

void TestMushafTouchCounter::nothingIsCountedWithoutTheTouches()
{
    Screen s;
    s.counter->setTouches(nullptr);
    QTest::touchEvent(&s.window, s.device).press(1, QPoint(100, 100), &s.window);
    QCOMPARE(s.touches.count(), 0);
    QVERIFY(s.child->received >= 1);
    // Lifts the finger before the counter gets its tally back, so the next press starts from none.
    QTest::touchEvent(&s.window, s.device).release(1, QPoint(100, 100), &s.window);
    // Taken away from its window, the counter stops watching it.
    s.counter->setTouches(&s.touches);
    s.counter->setParentItem(nullptr);
    QTest::touchEvent(&s.window, s.device).press(3, QPoint(100, 100), &s.window);
    QCOMPARE(s.touches.count(), 0);
    QTest::touchEvent(&s.window, s.device).release(3, QPoint(100, 100), &s.window);
}

QTEST_MAIN(TestMushafTouchCounter)
#include "tst_mushaf_touch_counter.moc"
