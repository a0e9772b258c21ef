#include "features/quran/reader/reader_search_pull.h"

#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

struct PullFixture
{
    bool trayOpen = false;
    bool continuous = false;
    QSizeF window{900, 1100};
    int clicks = 0;
    int searches = 0;
    std::unique_ptr<ReaderSearchPull> pull;

    PullFixture()
    {
        ReaderSearchPull::Ports p;
        p.trayOpen = [this] { return trayOpen; };
        p.continuous = [this] { return continuous; };
        p.window = [this] { return window; };
        p.topSafeInset = [] { return 20.0; };
        p.estimatedTopChromeHeight = [] { return 58.0; };
        p.selectionClick = [this] { ++clicks; };
        p.openSearch = [this] { ++searches; };
        pull = std::make_unique<ReaderSearchPull>(std::move(p));
    }
    // One pointer from (100, 40) to (100 + dx, 40 + dy), in steps of 10 px down.
    void drag(double dx, double dy)
    {
        const QPointF start(100, 40);
        pull->pointerDown(start);
        for (double y = 10; y <= dy; y += 10)
            pull->pointerMove(start + QPointF(dx * y / dy, y));
        pull->pointerMove(start + QPointF(dx, dy));
    }
};

} // namespace

class TestReaderSearchPull : public QObject
{
    Q_OBJECT

private slots:
    // A downward drag opens the search once it has gone 56 px down with a drift of at most
    // 0.6 of the way down, with a selection click.
    void aDragDownOpensTheSearch_data();
    void aDragDownOpensTheSearch();
    // Two fingers never; a second pull needs every pointer lifted first.
    void twoFingersNeverOpenTheSearch();
    void aNewPullNeedsEveryPointerLifted();
    // A second finger on the reader, more than one touch, or a tray open stop the pull;
    // cancel drops the pull in progress.
    void otherTouchesAndTraysStopThePull_data();
    void otherTouchesAndTraysStopThePull();
    void cancelDropsThePull();
    // The area and when it exists.
    void thePullExistsOnlyOutsideContinuousPhoneLandscapeAndTrays_data();
    void thePullExistsOnlyOutsideContinuousPhoneLandscapeAndTrays();
    void theAreaRunsFromTheSafeInsetBelowTheChrome();
    // The area's listener on a window: a mouse dragged down with its button held pulls, even
    // when the window's filters never saw the press (as on X11); a hover never does, nor a
    // button held down below the area that comes up into it.
    void aHeldMouseButtonPullsThroughTheWindow_data();
    void aHeldMouseButtonPullsThroughTheWindow();
};

void TestReaderSearchPull::aDragDownOpensTheSearch_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("opens");
    QTest::newRow("60 down, 30 aside") << 30.0 << 60.0 << true;
    QTest::newRow("60 down, 30 to the left") << -30.0 << 60.0 << true;
    QTest::newRow("60 down, 35 aside") << 35.0 << 60.0 << true;
    QTest::newRow("60 down, 40 aside") << 40.0 << 60.0 << false;
    QTest::newRow("56 down, straight") << 0.0 << 56.0 << true;
    QTest::newRow("50 down, straight") << 0.0 << 50.0 << false;
    QTest::newRow("up") << 0.0 << -80.0 << false;
}

void TestReaderSearchPull::aDragDownOpensTheSearch()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, opens);
    PullFixture f;
    f.drag(dx, dy);
    QCOMPARE(f.searches, opens ? 1 : 0);
    QCOMPARE(f.clicks, f.searches);
    QCOMPARE(f.pull->fired(), opens);
    // It fires once: moving on changes nothing.
    if (opens) {
        f.pull->pointerMove(QPointF(100, 300));
        QCOMPARE(f.searches, 1);
    }
}

void TestReaderSearchPull::twoFingersNeverOpenTheSearch()
{
    PullFixture f;
    f.pull->pointerDown(QPointF(100, 40));
    f.pull->pointerDown(QPointF(200, 40));
    QVERIFY(!f.pull->start());
    f.pull->pointerMove(QPointF(100, 140));
    f.pull->pointerMove(QPointF(200, 140));
    // One finger lifts; the other goes on down: still no search.
    f.pull->pointerUp();
    f.pull->pointerMove(QPointF(100, 240));
    QCOMPARE(f.searches, 0);
}

void TestReaderSearchPull::aNewPullNeedsEveryPointerLifted()
{
    PullFixture f;
    f.drag(0, 80);
    QCOMPARE(f.searches, 1);
    // Without lifting, another drag from the same pointer does nothing.
    f.pull->pointerMove(QPointF(100, 40));
    f.pull->pointerMove(QPointF(100, 140));
    QCOMPARE(f.searches, 1);
    f.pull->pointerUp();
    QCOMPARE(f.pull->pointers(), 0);
    QVERIFY(!f.pull->fired());
    f.drag(0, 80);
    QCOMPARE(f.searches, 2);
    // More lifts than downs never go below zero.
    f.pull->pointerUp();
    f.pull->pointerUp();
    QCOMPARE(f.pull->pointers(), 0);
}

void TestReaderSearchPull::otherTouchesAndTraysStopThePull_data()
{
    QTest::addColumn<int>("touches");
    QTest::addColumn<bool>("secondFinger");
    QTest::addColumn<bool>("trayOpen");
    QTest::newRow("two touches on the reader") << 2 << false << false;
    QTest::newRow("a second finger") << 1 << true << false;
    QTest::newRow("a tray opened") << 1 << false << true;
}

void TestReaderSearchPull::otherTouchesAndTraysStopThePull()
{
    QFETCH(int, touches);
    QFETCH(bool, secondFinger);
    QFETCH(bool, trayOpen);
    PullFixture f;
    f.pull->pointerDown(QPointF(100, 40));
    f.trayOpen = trayOpen;
    f.pull->pointerMove(QPointF(100, 120), touches, secondFinger);
    QCOMPARE(f.searches, 0);
    // Once the other touch is gone the same pull goes on.
    f.trayOpen = false;
    f.pull->pointerMove(QPointF(100, 130), 1, false);
    QCOMPARE(f.searches, 1);
}

void TestReaderSearchPull::cancelDropsThePull()
{
    PullFixture f;
    f.pull->pointerDown(QPointF(100, 40));
    f.pull->pointerMove(QPointF(100, 70));
    f.pull->cancel();
    f.pull->pointerMove(QPointF(100, 200));
    QCOMPARE(f.searches, 0);
    f.pull->pointerUp();
    f.drag(0, 60);
    QCOMPARE(f.searches, 1);
}

void TestReaderSearchPull::thePullExistsOnlyOutsideContinuousPhoneLandscapeAndTrays_data()
{
    QTest::addColumn<bool>("trayOpen");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("paged portrait") << false << false << QSizeF(390, 844) << true;
    QTest::newRow("desktop window") << false << false << QSizeF(1280, 800) << true;
    QTest::newRow("tablet landscape") << false << false << QSizeF(1180, 820) << true;
    QTest::newRow("phone landscape") << false << false << QSizeF(844, 390) << false;
    QTest::newRow("continuous") << false << true << QSizeF(390, 844) << false;
    QTest::newRow("a tray open") << true << false << QSizeF(390, 844) << false;
}

void TestReaderSearchPull::thePullExistsOnlyOutsideContinuousPhoneLandscapeAndTrays()
{
    QFETCH(bool, trayOpen);
    QFETCH(bool, continuous);
    QFETCH(QSizeF, window);
    QFETCH(bool, enabled);
    PullFixture f;
    f.trayOpen = trayOpen;
    f.continuous = continuous;
    f.window = window;
    QCOMPARE(f.pull->enabled(), enabled);
    QCOMPARE(f.pull->area().isEmpty(), !enabled);
}

void TestReaderSearchPull::theAreaRunsFromTheSafeInsetBelowTheChrome()
{
    PullFixture f;
    QSignalSpy changed(f.pull.get(), &ReaderSearchPull::changed);
    QCOMPARE(f.pull->area(), QRectF(0, 20, 900, 58 + 90));
    f.pull->refresh();
    QCOMPARE(changed.count(), 1);
    f.pull->refresh();
    QCOMPARE(changed.count(), 1);
    f.continuous = true;
    f.pull->refresh();
    QCOMPARE(changed.count(), 2);
    QVERIFY(!f.pull->enabled());
}

void TestReaderSearchPull::aHeldMouseButtonPullsThroughTheWindow_data()
{
    QTest::addColumn<bool>("pressSeen");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("searches");
    const QList<int> down{40, 60, 80, 100};
    QTest::newRow("press seen") << true << true << down << 1;
    QTest::newRow("press never seen") << false << true << down << 1;
    QTest::newRow("hover") << false << false << down << 0;
    QTest::newRow("held from below the area") << false << true << QList<int>{300, 200, 40, 60, 80, 100} << 0;
}

void TestReaderSearchPull::aHeldMouseButtonPullsThroughTheWindow()
{
    QFETCH(bool, pressSeen);
    QFETCH(bool, held);
    QFETCH(QList<int>, path);
    QFETCH(int, searches);
    PullFixture f;
    QQuickWindow window;
    window.resize(900, 1100);
    ReaderSearchPullArea area(window.contentItem());
    const QRectF place = f.pull->area();
    area.setPosition(place.topLeft());
    area.setSize(place.size());
    area.setPull(f.pull.get());
    const auto send = [&](QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(100, y), window.mapToGlobal(QPointF(100, y)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    };
    const Qt::MouseButtons buttons = held ? Qt::LeftButton : Qt::NoButton;
    if (pressSeen)
        send(QEvent::MouseButtonPress, path.first(), Qt::LeftButton, Qt::LeftButton);
    for (int y : path)
        send(QEvent::MouseMove, y, Qt::NoButton, buttons);
    if (held)
        send(QEvent::MouseButtonRelease, path.last(), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.searches, searches);
    QCOMPARE(f.pull->pointers(), 0);
}

QTEST_MAIN(TestReaderSearchPull)
#include "tst_reader_search_pull.moc"
