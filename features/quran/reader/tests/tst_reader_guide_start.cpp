/*
 * Checks when the reader's tour starts, using a manual clock instead of real waiting and lambdas
 * over a fixture's fields in place of the screen. A test sets the fields, calls start() or
 * onGuideRequested(), advances the clock and compares the recorded steps, so the order of the
 * actions is tested along with the actions themselves. The ports read the fields at the moment
 * they are called, which lets a test change the situation between the beginning of a wait and its
 * end. A first run ends in showOnce; a request goes through clearRequest at once, then closeTrays
 * and show after its wait.
 */
#include "core/async/clock.h"
#include "features/quran/reader/reader_guide_start.h"

#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

// The tour's start over a manual clock and recorded ports.
struct GuideFixture
{
    // Declared before guide, which is given its address: members are destroyed in reverse order,
    // so the clock still exists while guide is destroyed.
    ManualClock clock{1'000'000};
    bool mounted = true;
    // Three states: empty for no route, false for another route on top, true for the reader's own
    // route being current. The tables below expect empty to pass just as true does.
    std::optional<bool> routeCurrent;
    bool contentPage = true;
    bool trayOpen = false;
    bool onboardingComplete = true;
    QString requested;
    // The actions in call order. Questions leave no entry, so an empty list means that nothing was
    // shown, closed or cleared.
    QStringList steps;
    std::unique_ptr<ReaderGuideStart> guide;

    // The lambdas capture this, so a fixture has to stay where it was built; the tests keep it as
    // a local.
    GuideFixture()
    {
        ReaderGuideStart::Ports p;
        p.clock = &clock;
        p.mounted = [this] { return mounted; };
        p.routeCurrent = [this] { return routeCurrent; };
        p.contentPage = [this] { return contentPage; };
        p.trayOpen = [this] { return trayOpen; };
        // Lowers the flag besides recording the step, so a trayOpen question asked afterwards gets
        // the answer of a screen whose trays are closed.
        p.closeTrays = [this] {
            steps << QStringLiteral("closeTrays");
            trayOpen = false;
        };
        p.onboardingComplete = [this] { return onboardingComplete; };
        p.tour = [] {
            GuideTour tour;
            tour.id = QStringLiteral("reader");
            return tour;
        };
        // The two ways of showing are recorded under different words, so a test can tell a request
        // (show) from a first run (showOnce).
        p.show = [this](const GuideTour& tour) { steps << QStringLiteral("show ") + tour.id; };
        p.showOnce = [this](const GuideTour& tour) { steps << QStringLiteral("showOnce ") + tour.id; };
        p.requested = [this] { return requested; };
        p.clearRequest = [this] {
            steps << QStringLiteral("clearRequest");
            requested.clear();
        };
        guide = std::make_unique<ReaderGuideStart>(std::move(p));
    }
    // Stores the name before notifying, because onGuideRequested() takes no argument and the guide
    // has to read the name through its port.
    void request()
    {
        requested = QStringLiteral("reader");
        guide->onGuideRequested();
    }
};

} // namespace

class TestReaderGuideStart : public QObject
{
    Q_OBJECT

private slots:
    // The first run: 1400 ms after the start, the tour once, only when every condition holds.
    void theFirstRunShowsTheTourOnceAfter1400Ms_data();
    void theFirstRunShowsTheTourOnceAfter1400Ms();
    // A request: taken at once (cleared), the tour 450 ms later over a content page with the
    // trays closed; a second request restarts the wait; other screens' requests are left.
    void aRequestShowsTheTourAfter450Ms();
    void aRequestIsTakenOnlyByAMountedScreenOnItsRoute_data();
    void aRequestIsTakenOnlyByAMountedScreenOnItsRoute();
    // Also covers a screen that goes away during the wait.
    void aRequestOverAPageWithoutTextShowsNothing();
    // Tear-down takes both timers.
    void tearDownCancelsBothTimers();
};

void TestReaderGuideStart::theFirstRunShowsTheTourOnceAfter1400Ms_data()
{
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("trayOpen");
    QTest::addColumn<bool>("contentPage");
    QTest::addColumn<int>("route"); // -1 none, 0 not current, 1 current
    QTest::addColumn<bool>("onboarded");
    QTest::addColumn<bool>("shown");
    // The first two rows pass; each later row breaks a single condition and keeps the others, so a
    // failing row points to the condition concerned.
    QTest::newRow("all hold, no route") << true << false << true << -1 << true << true;
    QTest::newRow("all hold, route current") << true << false << true << 1 << true << true;
    QTest::newRow("another route on top") << true << false << true << 0 << true << false;
    QTest::newRow("a tray open") << true << true << true << -1 << true << false;
    QTest::newRow("no content page") << true << false << false << -1 << true << false;
    QTest::newRow("onboarding not done") << true << false << true << -1 << false << false;
    QTest::newRow("gone") << false << false << true << -1 << true << false;
}

void TestReaderGuideStart::theFirstRunShowsTheTourOnceAfter1400Ms()
{
    QFETCH(bool, mounted);
    QFETCH(bool, trayOpen);
    QFETCH(bool, contentPage);
    QFETCH(int, route);
    QFETCH(bool, onboarded);
    QFETCH(bool, shown);
    GuideFixture f;
    f.mounted = mounted;
    f.trayOpen = trayOpen;
    f.contentPage = contentPage;
    // The int column carries the optional: -1 becomes empty, 0 false and 1 true.
    f.routeCurrent = route < 0 ? std::nullopt : std::optional(route == 1);
    f.onboardingComplete = onboarded;
    f.guide->start();
    f.clock.advance(ReaderGuideStart::kFirstRunDelayMs - 1);
    QVERIFY(f.steps.isEmpty());
    // Holds in the failing rows too: start() must begin the wait even when a condition does not
    // hold at that moment.
    QVERIFY(f.guide->firstRunPending());
    f.clock.advance(1);
    QCOMPARE(f.steps, shown ? QStringList{"showOnce reader"} : QStringList{});
    // A further minute must add no second step, so the timer may not repeat.
    f.clock.advance(60'000);
    QCOMPARE(f.steps.size(), shown ? 1 : 0);
}

void TestReaderGuideStart::aRequestShowsTheTourAfter450Ms()
{
    GuideFixture f;
    // An open tray would stop a first run; a request closes it instead, just before the tour is
    // shown.
    f.trayOpen = true;
    f.request();
    QCOMPARE(f.steps, QStringList{"clearRequest"});
    QVERIFY(f.requested.isEmpty());
    f.clock.advance(300);
    // Asked again meanwhile: the wait starts over.
    f.request();
    // Now at 600 ms. The first request's wait would have ended at 450, but the second request at
    // 300 moved the end to 300 + 450 = 750, which the next advance of 150 reaches.
    f.clock.advance(300);
    QCOMPARE(f.steps, (QStringList{"clearRequest", "clearRequest"}));
    f.clock.advance(ReaderGuideStart::kRequestDelayMs - 300);
    QCOMPARE(f.steps, (QStringList{"clearRequest", "clearRequest", "closeTrays", "show reader"}));
    f.clock.advance(5000);
    QCOMPARE(f.steps.size(), 4);
}

void TestReaderGuideStart::aRequestIsTakenOnlyByAMountedScreenOnItsRoute_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<int>("route");
    QTest::addColumn<bool>("taken");
    QTest::newRow("the reader's, no route") << "reader" << true << -1 << true;
    QTest::newRow("the reader's, route current") << "reader" << true << 1 << true;
    QTest::newRow("the reader's, another route on top") << "reader" << true << 0 << false;
    QTest::newRow("the reader's, gone") << "reader" << false << -1 << false;
    QTest::newRow("another screen's") << "shell" << true << -1 << false;
    QTest::newRow("cleared") << "" << true << -1 << false;
}

void TestReaderGuideStart::aRequestIsTakenOnlyByAMountedScreenOnItsRoute()
{
    QFETCH(QString, requested);
    QFETCH(bool, mounted);
    QFETCH(int, route);
    QFETCH(bool, taken);
    GuideFixture f;
    f.mounted = mounted;
    f.routeCurrent = route < 0 ? std::nullopt : std::optional(route == 1);
    f.requested = requested;
    f.guide->onGuideRequested();
    QCOMPARE(f.guide->requestPending(), taken);
    // A taken request is cleared, and one that was empty stays empty. Another screen's name must
    // still be there afterwards for that screen to find.
    QCOMPARE(f.requested.isEmpty(), taken || requested.isEmpty());
    f.clock.advance(ReaderGuideStart::kRequestDelayMs);
    QCOMPARE(f.steps.contains(QStringLiteral("show reader")), taken);
}

void TestReaderGuideStart::aRequestOverAPageWithoutTextShowsNothing()
{
    GuideFixture f;
    f.request();
    // The page changes after the request was taken, so the condition has to be judged when the
    // wait ends. The request is used up all the same, and the trays are left alone.
    f.contentPage = false;
    f.clock.advance(ReaderGuideStart::kRequestDelayMs);
    QCOMPARE(f.steps, QStringList{"clearRequest"});
    // Gone before the wait is over.
    f.contentPage = true;
    f.request();
    f.mounted = false;
    f.clock.advance(ReaderGuideStart::kRequestDelayMs);
    QCOMPARE(f.steps, (QStringList{"clearRequest", "clearRequest"}));
}

void TestReaderGuideStart::tearDownCancelsBothTimers()
{
    GuideFixture f;
    f.guide->start();
    f.request();
    QCOMPARE(f.clock.pendingTimers(), 2);
    f.guide->dispose();
    QCOMPARE(f.clock.pendingTimers(), 0);
    f.clock.advance(5000);
    QCOMPARE(f.steps, QStringList{"clearRequest"});
    // A start after dispose() must set no timer: disposal is final for this object.
    f.guide->start();
    QCOMPARE(f.clock.pendingTimers(), 0);
}

QTEST_MAIN(TestReaderGuideStart)
#include "tst_reader_guide_start.moc"
