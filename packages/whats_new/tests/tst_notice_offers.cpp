/*
 * Runs the update and broadcast notices from start to closed sheet against a sample sync service
 * on a loopback server. A fake presenter records each sheet instead of drawing it, and a test then
 * presses the recorded actions and closes the sheet by finishing its promise. Time is a manual
 * clock that moves only when a test advances it, while replies arrive through the real event loop,
 * so waiting has to drive both. The two notices share launch-wide static state, which decides who
 * may show and is reset for every world.
 */
#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/notice_sheets.h"
#include "packages/whats_new/update_notice.h"

#include "core/async/clock.h"
#include "core/net/qt_http_client.h"
#include "core/prefs/preference_store.h"
#include "packages/app_support/tests/support_test_support.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

#include <memory>

using namespace sq;
using namespace sq::support_testing;

namespace {

constexpr qint64 kOfferStart = 1800000000000LL;

// A presented sheet: what it was given, and its close.
struct ShownSheet
{
    QVariantMap notice;
    double size = 0;
    bool dismissible = true;
    NoticeSheetActions actions;
    // Shared, so that a copy of the record closes the same sheet as the one in the list.
    std::shared_ptr<QPromise<void>> closed;
};

// Both notices against the sample sync service, over a home whose quiet the test sets.
struct OfferWorld
{
    ManualClock clock{kOfferStart};
    MemoryPreferenceStore preferences;
    testing::LoopbackHttpServer server;
    // Takes the server and the clock by reference, so both are declared above it and outlive it.
    sample::SampleSyncService service{server, clock};
    QtHttpClient http;
    bool onTop = true;
    std::optional<bool> notes = false; // none: the notes never settle
    QList<ShownSheet> sheets;
    QList<QUrl> opened;
    bool opens = true;
    int storeFailures = 0;
    QStringList routes;
    // The context given to start(); held by pointer so that a test can destroy it while an offer
    // waits.
    std::unique_ptr<QObject> home = std::make_unique<QObject>();

    OfferWorld()
    {
        // The launch state is static and outlives a world: without the reset, a sheet shown in one
        // test would hold back the next one.
        UpdateNotice::resetLaunchForTesting();
        BroadcastNotice::resetLaunchForTesting();
    }
    ~OfferWorld()
    {
        // A sheet left open by a failed check would otherwise leave its future unfinished.
        for (const ShownSheet& sheet : std::as_const(sheets))
            close(sheet);
    }

    QUrl base() const
    {
        QUrl url = service.origin();
        url.setPath(QStringLiteral("/sync"));
        return url;
    }
    NoticeHome ports()
    {
        NoticeHome ports;
        // Reads the flag at every call, so the home can turn quiet after start().
        ports.onTop = [this] { return onTop; };
        return ports;
    }
    NoticePresenter presenter()
    {
        return [this](const QVariantMap& notice, double size, bool dismissible, NoticeSheetActions actions) {
            auto closed = std::make_shared<QPromise<void>>();
            // Started but not finished: the sheet counts as open until close() finishes the
            // promise.
            closed->start();
            sheets.append({notice, size, dismissible, std::move(actions), closed});
            return closed->future();
        };
    }
    std::function<QFuture<bool>()> notesOutcome()
    {
        return [this]() -> QFuture<bool> {
            // Asked at the moment of the call, so notes may still be set after the notice is
            // built.
            if (notes)
                return QtFuture::makeReadyFuture(*notes);
            auto never = std::make_shared<QPromise<bool>>();
            never->start();
            QFuture<bool> answer = never->future();
            // Held to the end of the world, so the wait only ends at its limit.
            waits.append(never);
            // A QPromise destroyed unfinished cancels its future, which would end the wait early.
            return answer;
        };
    }
    QList<std::shared_ptr<QPromise<bool>>> waits;

    std::unique_ptr<UpdateNotice> update()
    {
        UpdateNotice::Config config;
        config.http = &http;
        config.base = base();
        // Installed 0.1.0, build 1: older than the 0.2.0, build 2, that the sample announces.
        config.installedVersion = [] { return QtFuture::makeReadyFuture(QStringLiteral("0.1.0+1")); };
        config.installId = [] { return QtFuture::makeReadyFuture(std::optional<QString>(QStringLiteral("i1"))); };
        config.preferences = [this]() -> PreferenceStore& { return preferences; };
        config.clock = &clock;
        config.present = presenter();
        config.screen = [] { return NoticeScreen{480, 860, 1, 0}; };
        config.storeUrl = [] { return QUrl(QStringLiteral("https://example.org/get/quran")); };
        // Records the address even when the opening is set to fail, so a test sees what was tried.
        config.openUrl = [this](const QUrl& url) {
            opened << url;
            return QtFuture::makeReadyFuture(opens);
        };
        config.storeFailed = [this] { ++storeFailures; };
        config.notesShown = notesOutcome();
        // The other half of the pair is asked through its static state, so neither notice holds a
        // pointer to the other.
        config.broadcastShown = [] { return BroadcastNotice::shownThisLaunch(); };
        return std::make_unique<UpdateNotice>(std::move(config));
    }
    std::unique_ptr<BroadcastNotice> broadcast()
    {
        BroadcastNotice::Config config;
        config.http = &http;
        config.base = base();
        config.installedVersion = [] { return QtFuture::makeReadyFuture(QStringLiteral("0.1.0+1")); };
        config.preferences = [this]() -> PreferenceStore& { return preferences; };
        config.clock = &clock;
        config.present = presenter();
        config.screen = [] { return NoticeScreen{480, 860, 1, 0}; };
        config.openUrl = [this](const QUrl& url) {
            opened << url;
            return QtFuture::makeReadyFuture(true);
        };
        config.openRoute = [this](QObject*, const QString& route) {
            routes << route;
            // Only this one route is known here; any other is reported as not opened.
            return QtFuture::makeReadyFuture(route == u"support");
        };
        config.notesShown = notesOutcome();
        config.otherShown = [] { return UpdateNotice::shownThisLaunch(); };
        config.updateHolds = [] { return UpdateNotice::holdsThisLaunch(); };
        return std::make_unique<BroadcastNotice>(std::move(config));
    }

    void announce(bool required = false)
    {
        service.notices().setAnnouncement(
            sample::SampleNoticeRoutes::sampleAnnouncement(QStringLiteral("0.1.0"), 1, required));
    }
    void broadcastSample() { service.notices().setBroadcasts(JsonArray{sample::SampleNoticeRoutes::sampleBroadcast()}); }

    static void close(const ShownSheet& sheet)
    {
        // The destructor also visits sheets that a test has closed already, so a finished one is
        // skipped.
        if (!sheet.closed->future().isFinished())
            sheet.closed->finish();
    }
    // Lets the loopback replies in and the clock's steps run.
    bool settle(const std::function<bool()>& until, qint64 stepMs = 400, int steps = 400)
    {
        for (int i = 0; i < steps; ++i) {
            if (until())
                return true;
            QTest::qWait(5);
            clock.advance(stepMs);
        }
        // The last advance may have fulfilled the condition, so it is asked once more.
        return until();
    }
};

// Presses a sheet's button and gives its answer: true when the sheet may close, false when it has
// to stay. The press itself closes nothing; the test does that with close().
bool pressed(const std::function<QFuture<bool>()>& action)
{
    return awaitFuture(action());
}

} // namespace

class TestNoticeOffers : public QObject
{
    Q_OBJECT
private slots:
    void anUpdateOfferedAndItsButtons();
    void theReleaseNotesTakeTheLaunch();
    void aRequiredUpdateClosesOnlyWhenNoStoreOpens();
    void storeCandidates_data();
    void storeCandidates();
    void twoStartsKeepTheSecondContext();
    void aBusyHomeKeepsTheOfferForTheResume();
    void aBroadcastWaitsForTheUpdatesTurn();
    void aBroadcastShownAndItsButton();
};

void TestNoticeOffers::anUpdateOfferedAndItsButtons()
{
    OfferWorld world;
    world.announce();
    auto notice = world.update();
    QFuture<void> started = notice->start(world.home.get(), world.ports());
    // Held from the moment of the start, before any reply, so that a broadcast started next
    // already gives way.
    QVERIFY(UpdateNotice::holdsThisLaunch());
    QVERIFY(world.settle([&] { return !world.sheets.isEmpty(); }));
    const ShownSheet sheet = world.sheets.first();
    QCOMPARE(sheet.notice.value(QStringLiteral("kind")).toString(), QStringLiteral("update"));
    QCOMPARE(sheet.notice.value(QStringLiteral("version")).toString(), QStringLiteral("0.2.0"));
    QCOMPARE(sheet.size, 0.9);
    QVERIFY(sheet.dismissible);
    // The showing is counted while the sheet is still open, not when it closes.
    QCOMPARE(world.preferences.getInt(QStringLiteral("update_shown_count")), std::optional<qint64>(1));
    QCOMPARE(NoticeSheets::instance().openCount(), 1);
    QVERIFY2(world.service.notices().registrations() == 1 || world.settle([&] { return world.service.notices().registrations() == 1; }),
             "the installation registered at the start");

    // «تحديث الآن»: the program's store address (the sample names none), and the sheet closes.
    QVERIFY(pressed(sheet.actions.primary));
    QCOMPARE(world.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/get/quran"))});
    // «لاحقًا» counts the three days from now.
    world.clock.advance(60000);
    // The minute in between makes the press differ from the showing, so the check below proves
    // that the time of the press is what gets kept.
    QVERIFY(pressed(sheet.actions.secondary));
    QCOMPARE(world.preferences.getInt(QStringLiteral("update_snoozed_at")), std::optional<qint64>(world.clock.nowMs()));
    OfferWorld::close(sheet);
    // The start finishes only after the sheet has closed; awaiting it before close() would never
    // end.
    awaitFuture(started);
    QCOMPARE(NoticeSheets::instance().openCount(), 0);
    QVERIFY2(UpdateNotice::holdsThisLaunch(), "shown at this launch");
    QVERIFY2(!awaitFuture(notice->checkNow()), "not again within three days");
    QCOMPARE(world.sheets.size(), 1);
}

void TestNoticeOffers::theReleaseNotesTakeTheLaunch()
{
    OfferWorld world;
    // Even a required update gives way to the release notes.
    world.announce(true);
    world.notes = true;
    auto notice = world.update();
    awaitFuture(notice->start(world.home.get(), world.ports()));
    QVERIFY(world.sheets.isEmpty());
    QVERIFY2(!UpdateNotice::holdsThisLaunch(), "it gave way and holds nothing");
    // An explicit check does not get round the lost launch either.
    QVERIFY2(!awaitFuture(notice->checkNow()), "and offers nothing more at this launch");
    QVERIFY(world.sheets.isEmpty());
}

void TestNoticeOffers::aRequiredUpdateClosesOnlyWhenNoStoreOpens()
{
    OfferWorld world;
    world.announce(true);
    auto notice = world.update();
    QFuture<void> started = notice->start(world.home.get(), world.ports());
    QVERIFY(world.settle([&] { return !world.sheets.isEmpty(); }));
    const ShownSheet sheet = world.sheets.first();
    QVERIFY(!sheet.dismissible);
    // A required sheet refuses to close after a successful press, so the user comes back to it
    // from the store.
    QVERIFY2(!pressed(sheet.actions.primary), "the store opened: the sheet stays");
    QCOMPARE(world.storeFailures, 0);

    // The same recorded action is pressed again: it asks openUrl anew and now gets a failure,
    // which is reported once through storeFailed.
    world.opens = false;
    QVERIFY2(pressed(sheet.actions.primary), "no store opens: the sheet may close");
    QCOMPARE(world.storeFailures, 1);
    OfferWorld::close(sheet);
    awaitFuture(started);

    // Due again at the next launch.
    UpdateNotice::resetLaunchForTesting();
    auto next = world.update();
    QFuture<void> again = next->start(world.home.get(), world.ports());
    QVERIFY(world.settle([&] { return world.sheets.size() == 2; }));
    OfferWorld::close(world.sheets.last());
    awaitFuture(again);
}

void TestNoticeOffers::storeCandidates_data()
{
    // The announced address is tried first and the program's own always follows as the last
    // resort. An announced address that is not accepted is dropped without disturbing the rest.
    QTest::addColumn<QString>("announced"); // "": none
    QTest::addColumn<QStringList>("tried");
    const QString own = QStringLiteral("https://example.org/get/quran");
    QTest::newRow("none: the program's own") << QString() << QStringList{own};
    QTest::newRow("the announcement's first")
        << QStringLiteral("ms-windows-store://pdp/?productid=1") << QStringList{QStringLiteral("ms-windows-store://pdp/?productid=1"), own};
    QTest::newRow("an unknown scheme skipped") << QStringLiteral("ftp://example.org/q") << QStringList{own};
    QTest::newRow("plain http skipped") << QStringLiteral("http://example.org/q") << QStringList{own};
    // Parsed as a relative path, so it has no scheme that could be accepted.
    QTest::newRow("no scheme skipped") << QStringLiteral("example.org/q") << QStringList{own};
}

void TestNoticeOffers::storeCandidates()
{
    QFETCH(QString, announced);
    QFETCH(QStringList, tried);
    QStringList got;
    for (const QUrl& url : UpdateNotice::storeCandidates(announced.isEmpty() ? std::nullopt : std::optional<QString>(announced),
                                                         QUrl(QStringLiteral("https://example.org/get/quran"))))
        got << url.toString();
    QCOMPARE(got, tried);
}

void TestNoticeOffers::twoStartsKeepTheSecondContext()
{
    OfferWorld world;
    world.announce();
    // A covered home holds the offer back, which leaves time to swap the contexts before anything
    // shows.
    world.onTop = false;
    auto notice = world.update();
    auto second = std::make_unique<QObject>();
    QFuture<void> started = notice->start(world.home.get(), world.ports());
    // The second start returns a finished future at once: it only hands over its context, while
    // the first start goes on with the work.
    QVERIFY(notice->start(second.get(), world.ports()).isFinished());
    // The small step finds the offer pending well before the 90 s limit ends the wait.
    QVERIFY(world.settle([&] { return notice->hasPending(); }, 50));
    // Destroys the first context. The offer can show from here on only if it moved to the second
    // one.
    world.home.reset();
    world.onTop = true;
    QVERIFY(world.settle([&] { return !world.sheets.isEmpty(); }));
    // One request for two starts: the second did not fetch again.
    QCOMPARE(world.service.requests(QStringLiteral("app-updates")), 1);
    OfferWorld::close(world.sheets.first());
    awaitFuture(started);
}

void TestNoticeOffers::aBusyHomeKeepsTheOfferForTheResume()
{
    OfferWorld world;
    world.announce();
    world.onTop = false;
    auto notice = world.update();
    QFuture<void> started = notice->start(world.home.get(), world.ports());
    // At 400 ms a step, 90 s take 225 of the 400 steps. The start then ends without a sheet but
    // keeps its offer.
    QVERIFY(world.settle([&] { return started.isFinished(); }));
    QVERIFY(world.sheets.isEmpty());
    QVERIFY2(notice->hasPending(), "90 s without a quiet home");
    QVERIFY(UpdateNotice::holdsThisLaunch());

    world.onTop = true;
    QFuture<void> resumed = notice->handleResume();
    QVERIFY(world.settle([&] { return !world.sheets.isEmpty(); }));
    // The resume shows the kept offer and does not ask the service again.
    QCOMPARE(world.service.requests(QStringLiteral("app-updates")), 1);
    OfferWorld::close(world.sheets.first());
    awaitFuture(resumed);
    QVERIFY(!notice->hasPending());
}

void TestNoticeOffers::aBroadcastWaitsForTheUpdatesTurn()
{
    OfferWorld world;
    world.announce();
    world.broadcastSample();
    auto update = world.update();
    auto broadcast = world.broadcast();
    // The order of the starts matters: the update takes hold of the launch first, and the
    // broadcast finds it held.
    QFuture<void> updateStarted = update->start(world.home.get(), world.ports());
    QFuture<void> broadcastStarted = broadcast->start(world.home.get(), world.ports());
    QVERIFY(world.settle([&] { return broadcastStarted.isFinished(); }, 50));
    QCOMPARE(world.sheets.size(), 1);
    QCOMPARE(world.sheets.first().notice.value(QStringLiteral("kind")).toString(), QStringLiteral("update"));
    // Marking it seen without showing it would lose the message for good, since a seen one is not
    // picked again by itself.
    QVERIFY2(!world.preferences.contains(QStringLiteral("broadcast_seen_sample-broadcast-1")), "left for a later launch");
    OfferWorld::close(world.sheets.first());
    awaitFuture(updateStarted);
}

void TestNoticeOffers::aBroadcastShownAndItsButton()
{
    OfferWorld world;
    world.broadcastSample();
    auto broadcast = world.broadcast();
    // Marked seen before its sheet opens, whatever the user then does.
    world.sheets.clear();
    QFuture<void> started = broadcast->start(world.home.get(), world.ports());
    QVERIFY(world.settle([&] { return !world.sheets.isEmpty(); }, 50));
    QVERIFY(world.preferences.getBool(QStringLiteral("broadcast_seen_sample-broadcast-1")).value_or(false));
    // Unlike the update's, this start finishes while its sheet is still open.
    awaitFuture(started);
    QVERIFY2(BroadcastNotice::holdsThisLaunch(), "shown at this launch");
    const ShownSheet sheet = world.sheets.first();
    QCOMPARE(sheet.notice.value(QStringLiteral("button")).toString(), sample::SampleNoticeRoutes::kBroadcastButton);
    // Its title takes two lines at 480 px, the body one, with the button's room.
    QCOMPARE(sheet.size, (2 * 38 + 122 + 16 + 26 + 30 + 108 + 24) / 860.0);

    // «راسلنا» closes the sheet and then opens the route.
    QVERIFY(pressed(sheet.actions.primary));
    // Nothing may open over the sheet: the route waits for the close, not for the press.
    QVERIFY(world.routes.isEmpty());
    OfferWorld::close(sheet);
    QVERIFY(world.settle([&] { return !world.routes.isEmpty(); }, 1));
    QCOMPARE(world.routes, QStringList{QStringLiteral("support")});

    // The next launch: seen, nothing shows.
    BroadcastNotice::resetLaunchForTesting();
    auto next = world.broadcast();
    awaitFuture(next->start(world.home.get(), world.ports()));
    QCOMPARE(world.sheets.size(), 1);
}

QTEST_GUILESS_MAIN(TestNoticeOffers)
#include "tst_notice_offers.moc"
