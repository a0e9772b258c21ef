/*
 * Checks the notices' dealings with the service and the preferences, mostly without a sheet:
 * fetching with a kept tag, when an offer is due, registering the installation, picking a
 * broadcast and sizing its sheet. A world joins the sample sync service, a manual clock and
 * preferences in memory, and the tests call the notices' own steps directly and read the stored
 * keys afterwards. What a notice remembers between checks lies in those preferences, so tests
 * compare keys as well as answers. Clock steps are placed one millisecond before and exactly at a
 * limit to fix on which side it falls.
 */
#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/notice_replies.h"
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

constexpr qint64 kServiceStart = 1800000000000LL;
constexpr qint64 kServiceHour = 3600LL * 1000;
constexpr qint64 kServiceDay = 24 * kServiceHour;

// The notices against the sample sync service, on a manual clock and preferences in memory.
struct NoticeWorld
{
    ManualClock clock{kServiceStart};
    MemoryPreferenceStore preferences;
    testing::LoopbackHttpServer server;
    sample::SampleSyncService service{server, clock};
    QtHttpClient http;
    // Version and build in one string: "0.1.0+1" is sent as version=0.1.0 and build=1.
    QString installed = QStringLiteral("0.1.0+1");
    std::optional<QString> installId = QStringLiteral("install-1");
    // When set, the installation id is this promise's answer instead (it may still be pending).
    std::shared_ptr<QPromise<std::optional<QString>>> pendingInstallId;
    QString locale = QStringLiteral("ar");

    QUrl base() const
    {
        QUrl url = service.origin();
        // With the slash at the end here and without it in tst_notice_offers.cpp, so the notices
        // have to cope with both forms.
        url.setPath(QStringLiteral("/sync/"));
        return url;
    }

    std::unique_ptr<UpdateNotice> update()
    {
        UpdateNotice::Config config;
        config.http = &http;
        config.base = base();
        // Read at every call: changing the field acts as an upgrade under a notice that is already
        // built.
        config.installedVersion = [this] { return QtFuture::makeReadyFuture(installed); };
        config.installId = [this] {
            return pendingInstallId ? pendingInstallId->future() : QtFuture::makeReadyFuture(installId);
        };
        // Copied when the notice is built, unlike the installed version. A test that changes the
        // locale needs a new notice.
        config.locale = locale;
        config.preferences = [this]() -> PreferenceStore& { return preferences; };
        config.clock = &clock;
        return std::make_unique<UpdateNotice>(std::move(config));
    }

    std::unique_ptr<BroadcastNotice> broadcast()
    {
        BroadcastNotice::Config config;
        config.http = &http;
        config.base = base();
        config.installedVersion = [this] { return QtFuture::makeReadyFuture(installed); };
        config.preferences = [this]() -> PreferenceStore& { return preferences; };
        config.clock = &clock;
        return std::make_unique<BroadcastNotice>(std::move(config));
    }

    // Starts from the sample announcement and replaces its id and its latest version, leaving its
    // other fields as the sample has them.
    void announce(const QString& id, const QString& version, qint64 build, bool required = false)
    {
        JsonObject announcement = sample::SampleNoticeRoutes::sampleAnnouncement(QStringLiteral("0.1.0"), 1, required);
        announcement.insert(QStringLiteral("id"), id);
        announcement.insert(QStringLiteral("latest"),
                            JsonObject{{QStringLiteral("version"), version}, {QStringLiteral("build"), build}});
        service.notices().setAnnouncement(announcement);
    }

    bool cached() const { return preferences.contains(QStringLiteral("update_cached_body")); }
};

// The smallest message a test needs. Without an expiry the field is left out altogether, and the
// message does not run out.
JsonObject broadcastJson(const QString& id, std::optional<qint64> expiresMs = {})
{
    JsonObject message{{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("عيّنة: ") + id}};
    if (expiresMs)
        message.insert(QStringLiteral("expires_at"), *expiresMs);
    return message;
}

} // namespace

// Lets NoticeScreen travel in a test data column. The macro has to stand outside any namespace,
// hence the full name.
Q_DECLARE_METATYPE(sq::NoticeScreen)

class TestNoticeService : public QObject
{
    Q_OBJECT
private slots:
    void theSamplesReadAsTheyAreMeant();
    void theTagGoesBackOnlyForItsQuery();
    void oneReplyAfterAKeptOne_data();
    void oneReplyAfterAKeptOne();
    void nothingAnnouncedClearsTheKeptReply();
    void showingsThroughThePreferences();
    void theRegistrationIsNotSentTwiceWithinADay();
    void aRegistrationThatCannotBeMade();
    void aStartOutlivedByItsRegistration();
    void broadcastsPickedInTurn();
    void broadcastSheetSizes_data();
    void broadcastSheetSizes();
};

void TestNoticeService::theSamplesReadAsTheyAreMeant()
{
    // Sends the sample through JSON bytes, so the parser is tested as it reads a reply. From 0.1.0
    // build 1 the sample makes 0.2.0 build 2, one step newer than its input.
    const std::optional<UpdateAnnouncement> update =
        UpdateAnnouncement::parse(JsonValue(sample::SampleNoticeRoutes::sampleAnnouncement(QStringLiteral("0.1.0"), 1, true)).toJson());
    QVERIFY(update);
    QCOMPARE(update->version, QStringLiteral("0.2.0"));
    QCOMPARE(update->build, std::optional<qint64>(2));
    QVERIFY(update->required);
    QCOMPARE(update->title, sample::SampleNoticeRoutes::kUpdateTitle);
    QCOMPARE(update->items.size(), 1);
    QVERIFY(update->items[0].title.startsWith(QStringLiteral("عيّنة: ")));
    QVERIFY(update->isNewerThan(QStringLiteral("0.1.0"), 1));

    // Broadcasts arrive wrapped in an object under one key, not as a bare list.
    const QList<BroadcastMessage> messages = parseBroadcasts(
        JsonValue(JsonObject{{QStringLiteral("broadcasts"), JsonArray{sample::SampleNoticeRoutes::sampleBroadcast()}}}).toJson());
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].title, sample::SampleNoticeRoutes::kBroadcastTitle);
    QVERIFY(messages[0].button);
    QCOMPARE(messages[0].button->label, sample::SampleNoticeRoutes::kBroadcastButton);
    QCOMPARE(messages[0].button->route, std::optional<QString>(QStringLiteral("support")));
}

void TestNoticeService::theTagGoesBackOnlyForItsQuery()
{
    NoticeWorld world;
    world.announce(QStringLiteral("u1"), QStringLiteral("0.2.0"), 2);
    auto notice = world.update();
    QCOMPARE(awaitFuture(notice->fetch())->id, QStringLiteral("u1"));
    // Nothing is kept yet, so the first request goes without a tag.
    QVERIFY(world.service.notices().lastTagAsked(QStringLiteral("app-updates")).isEmpty());
    // The query is stored beside the tag, because a tag only speaks for the reply to that very
    // query.
    QCOMPARE(world.preferences.getString(QStringLiteral("update_etag_query")),
             std::optional<QString>(QStringLiteral("app=quran&platform=windows&version=0.1.0&build=1")));

    // The same query sends the tag back; the 304 answers from the kept body.
    QCOMPARE(awaitFuture(notice->fetch())->id, QStringLiteral("u1"));
    QVERIFY(!world.service.notices().lastTagAsked(QStringLiteral("app-updates")).isEmpty());
    // The second request did reach the service; the tag saves the body, not the round trip.
    QCOMPARE(world.service.requests(QStringLiteral("app-updates")), 2);
    QVERIFY(!notice->fetchFailed());

    // Another installed version is another query: no tag.
    world.installed = QStringLiteral("0.1.5+4");
    QCOMPARE(awaitFuture(notice->fetch())->id, QStringLiteral("u1"));
    QVERIFY(world.service.notices().lastTagAsked(QStringLiteral("app-updates")).isEmpty());
    QCOMPARE(world.preferences.getString(QStringLiteral("update_etag_query")),
             std::optional<QString>(QStringLiteral("app=quran&platform=windows&version=0.1.5&build=4")));

    // The broadcasts keep theirs under their own keys.
    world.service.notices().setBroadcasts(JsonArray{broadcastJson(QStringLiteral("b1"))});
    auto broadcasts = world.broadcast();
    // The first fetch stores the tag and the second sends it, which the check below reads from the
    // service.
    QCOMPARE(awaitFuture(broadcasts->fetch()).size(), 1);
    QCOMPARE(awaitFuture(broadcasts->fetch()).size(), 1);
    QVERIFY(!world.service.notices().lastTagAsked(QStringLiteral("broadcasts")).isEmpty());
    QVERIFY(world.preferences.contains(QStringLiteral("broadcast_cached_body")));
}

void TestNoticeService::oneReplyAfterAKeptOne_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<bool>("kept"); // the earlier tagged reply is still kept

    const QByteArray good = JsonValue(JsonObject{{QStringLiteral("id"), QStringLiteral("u9")}}).toJson();
    // The first three rows are failures that say nothing about the kept reply, so it survives. The
    // last two drop it: a 304 nobody asked for with a tag, and a good reply that came without a
    // tag and so has nothing to be checked with later.
    QTest::newRow("a failed status") << 500 << QByteArray("{}") << false << true;
    // One byte past the limit; the spaces make the size the only thing at stake before parsing.
    QTest::newRow("a body past the cap") << 200 << QByteArray(NoticeRequest::kReplyCap + 1, ' ') << false << true;
    // Valid JSON, but without an id. The id alone is enough to be readable, as the last row shows.
    QTest::newRow("an unreadable body") << 200 << QByteArray("{\"latest\":{}}") << false << true;
    QTest::newRow("a 304 to a request without a tag") << 304 << QByteArray() << false << false;
    QTest::newRow("a reply without a tag") << 200 << good << true << false;
}

void TestNoticeService::oneReplyAfterAKeptOne()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, announced);
    QFETCH(bool, kept);
    NoticeWorld world;
    // Puts a tagged reply into the preferences first, for the scripted reply below to keep or
    // drop.
    world.announce(QStringLiteral("u1"), QStringLiteral("0.2.0"), 2);
    auto notice = world.update();
    QVERIFY(awaitFuture(notice->fetch()));
    QVERIFY(world.cached());
    const qint64 firstCheck = *notice->lastCheckMs();

    // Another version, so no tag is sent, and one reply as it comes.
    world.installed = QStringLiteral("0.1.5+4");
    world.clock.advance(kServiceHour);
    // Replaces just the next answer, status and body as given, in place of the service's own.
    world.service.answerNext(QStringLiteral("app-updates"), status, body);
    const std::optional<UpdateAnnouncement> got = awaitFuture(notice->fetch());
    QCOMPARE(got.has_value(), announced);
    QCOMPARE(notice->fetchFailed(), !announced);
    // Only a reply that counts moves the time of the last check. After a failure it stays at the
    // first fetch, an hour back.
    QCOMPARE(*notice->lastCheckMs(), announced ? kServiceStart + kServiceHour : firstCheck);
    QCOMPARE(world.cached(), kept);
    // Tag and body live and die together: a tag without its body would turn the next 304 into an
    // answer with nothing behind it.
    QCOMPARE(world.preferences.contains(QStringLiteral("update_etag")), kept);
    // The argument stands for a reconnect: it brings a new check only after a fetch that failed.
    QVERIFY(notice->recheckDue(true) == !announced);
}

void TestNoticeService::nothingAnnouncedClearsTheKeptReply()
{
    NoticeWorld world;
    world.announce(QStringLiteral("u1"), QStringLiteral("0.2.0"), 2);
    auto notice = world.update();
    QVERIFY(awaitFuture(notice->fetch()));
    // The service now answers that there is nothing. That is a proper reply and no failure, so the
    // old announcement must not come back from the store.
    world.service.notices().setAnnouncement(std::nullopt);
    QVERIFY(!awaitFuture(notice->fetch()));
    QVERIFY(!notice->fetchFailed());
    QVERIFY(!world.cached());
    QVERIFY(!world.preferences.contains(QStringLiteral("update_etag_query")));

    // Six hours on a resume checks again; before, only a failed fetch does on a reconnect.
    QVERIFY(!notice->recheckDue(false));
    QVERIFY(!notice->recheckDue(true));
    // Exactly at the limit counts as due.
    world.clock.advance(UpdateNotice::kRecheckMs);
    QVERIFY(notice->recheckDue(false));
}

void TestNoticeService::showingsThroughThePreferences()
{
    NoticeWorld world;
    auto notice = world.update();
    UpdateAnnouncement announcement;
    announcement.id = QStringLiteral("u1");
    // Far above the installed build 1, so the announcement stays newer until the installed build
    // is raised at the end.
    announcement.build = 80;
    // Captures the announcement by reference, so later changes of its id or its required flag
    // reach the next call.
    auto due = [&](bool asked = false) { return awaitFuture(notice->due(announcement, asked)); };

    QVERIFY(due());
    // Each round records a showing at time t, is refused at t + 3 days - 1 ms and asked again at t
    // + 3 days. Rounds one and two are due then; after the third the count is used up and waiting
    // no longer helps.
    for (int showing = 1; showing <= 3; ++showing) {
        notice->recordShowing(announcement);
        QCOMPARE(world.preferences.getInt(QStringLiteral("update_shown_count")), std::optional<qint64>(showing));
        QVERIFY2(!due(), "three days have not passed");
        world.clock.advance(3 * kServiceDay - 1);
        QVERIFY(!due());
        world.clock.advance(1);
        QCOMPARE(due(), showing < 3);
    }
    // Being asked for overrides the limit of three showings.
    QVERIFY2(due(true), "an update push asks for it");

    // «لاحقًا» counts the three days from the press.
    announcement.id = QStringLiteral("u2");
    QVERIFY(due());
    notice->recordShowing(announcement);
    QCOMPARE(world.preferences.getInt(QStringLiteral("update_shown_count")), std::optional<qint64>(1));
    world.clock.advance(2 * kServiceDay);
    // Shown on day 0, snoozed on day 2. On day 4 the showing is four days old but the press only
    // two, so it is not due; on day 5 it is.
    notice->snooze();
    world.clock.advance(2 * kServiceDay);
    QVERIFY(!due());
    world.clock.advance(kServiceDay);
    QVERIFY(due());

    announcement.required = true;
    // Recorded this very moment, and still due: neither the days nor the count hold back a
    // required update.
    notice->recordShowing(announcement);
    QVERIFY2(due(), "a required one is due at every offer");
    // Being newer is checked before anything else can count, so even a required update is not
    // offered to an installation that already has its build.
    world.installed = QStringLiteral("0.3.0+80");
    QVERIFY2(!due(), "build 80 is not newer than build 80");
}

void TestNoticeService::theRegistrationIsNotSentTwiceWithinADay()
{
    NoticeWorld world;
    const sample::SampleNoticeRoutes& routes = world.service.notices();
    auto notice = world.update();
    // The answer says whether a registration was sent and accepted, not whether the installation
    // is known.
    QVERIFY(awaitFuture(notice->registerDevice()));
    QCOMPARE(routes.registrations(), 1);
    const JsonObject body = routes.lastRegistration();
    // Compared byte by byte, so the order of the keys and the explicit null for a missing push
    // address are fixed as well.
    QCOMPARE(JsonValue(body).toJson(),
             QByteArray(R"({"install_id":"install-1","app":"quran","platform":"windows","version":"0.1.0","build":1,)"
                        R"("locale":"ar","push":null})"));

    world.clock.advance(UpdateNotice::kRegistrationKeptMs - 1);
    // One millisecond inside the limit with an unchanged body: nothing is sent, and that counts as
    // false.
    QVERIFY(!awaitFuture(notice->registerDevice()));
    QCOMPARE(routes.registrations(), 1);

    // A value of the body that changed sends it at once.
    const UpdatePushAddress push{QStringLiteral("fcm"), QStringLiteral("t1"), false};
    QVERIFY(awaitFuture(notice->registerDevice(push)));
    QCOMPARE(routes.registrations(), 2);
    QCOMPARE(*routes.lastRegistration().value(u"push").stringAt(u"token"), QStringLiteral("t1"));
    world.locale = QStringLiteral("en");
    // A new notice, since the locale is fixed when one is built. Push address and time are
    // unchanged, so the locale alone causes the sending.
    QVERIFY(awaitFuture(world.update()->registerDevice(push)));
    QCOMPARE(routes.registrations(), 3);

    // Twenty hours on, the same body goes again.
    world.clock.advance(UpdateNotice::kRegistrationKeptMs);
    QVERIFY(awaitFuture(notice->registerDevice()));
    QCOMPARE(routes.registrations(), 4);
}

void TestNoticeService::aRegistrationThatCannotBeMade()
{
    NoticeWorld world;
    // Fills the optional with an empty string instead of clearing it, so this is an id that was
    // answered but cannot be used.
    world.installId = QString();
    auto notice = world.update();
    QVERIFY(!awaitFuture(notice->registerDevice()));
    QVERIFY2(!notice->registrationFailed(), "no installation id is no failure");
    // The registration stops before any request, rather than sending a body without an id.
    QCOMPARE(world.service.requests(QStringLiteral("devices")), 0);

    world.installId = QStringLiteral("install-2");
    world.service.failNext(QStringLiteral("devices"), 503, QStringLiteral("busy"));
    QVERIFY(!awaitFuture(notice->registerDevice()));
    QVERIFY(notice->registrationFailed());
    // A failed sending leaves no record. With one, the next call would take the body as sent and
    // keep quiet for twenty hours.
    QVERIFY(!world.preferences.contains(QStringLiteral("update_device_sent")));
    // At the same clock time as the failure: a retry need not wait, and its success clears the
    // failed flag.
    QVERIFY(awaitFuture(notice->registerDevice()));
    QVERIFY(!notice->registrationFailed());
}

// The notice goes while its start still waits for the installation id: the registration's
// frame is dropped with it, and nothing reads the result it never had.
void TestNoticeService::aStartOutlivedByItsRegistration()
{
    NoticeWorld world;
    world.announce(QStringLiteral("u1"), QStringLiteral("0.2.0"), 2);
    auto installId = std::make_shared<QPromise<std::optional<QString>>>();
    // Started and left open, so the registration is waiting on it when the notice goes.
    installId->start();
    world.pendingInstallId = installId;
    auto notice = world.update();
    QObject context;
    // Returns with two pieces of work under way: the registration, stuck on the id, and the check
    // for an update.
    notice->start(&context, NoticeHome{[] { return true; }, [] { return true; }, [] { return std::optional<bool>(true); }});
    notice.reset();
    // The answer comes after the notice is gone. Whatever still waits for it must not touch the
    // notice.
    installId->addResult(std::optional<QString>(QStringLiteral("install-3")));
    installId->finish();
    // The start's check was already asked: its answer is kept before the world goes.
    QTRY_VERIFY(world.cached());
    // The late id did not lead to a registration.
    QCOMPARE(world.service.requests(QStringLiteral("devices")), 0);
}

void TestNoticeService::broadcastsPickedInTurn()
{
    NoticeWorld world;
    // One that expired a millisecond ago, one without expiry, one that lasts a day, an entry that
    // is no object, and another without expiry.
    world.service.notices().setBroadcasts(JsonArray{
        broadcastJson(QStringLiteral("gone"), kServiceStart - 1), broadcastJson(QStringLiteral("a")),
        broadcastJson(QStringLiteral("b"), kServiceStart + kServiceDay), QStringLiteral("not a message"),
        broadcastJson(QStringLiteral("c"))});
    auto notice = world.broadcast();
    const QList<BroadcastMessage> messages = awaitFuture(notice->fetch());
    // Only the unreadable entry is dropped when reading. The expired one is still in the list,
    // because expiry is weighed when picking.
    QCOMPARE(messages.size(), 4);

    // Asks for a given id, or for the next in turn without one; an empty string stands for no
    // message.
    auto picked = [&](std::optional<QString> id = std::nullopt) {
        const std::optional<BroadcastMessage> message = notice->pick(id, messages);
        return message ? message->id : QString();
    };
    QCOMPARE(picked(), QStringLiteral("a"));
    notice->markSeen(QStringLiteral("a"));
    QCOMPARE(picked(), QStringLiteral("b"));
    // Asked for by its id, a message is given although it was seen.
    QCOMPARE(picked(QStringLiteral("a")), QStringLiteral("a"));
    // An expired one is not given even when asked for; the pick falls back to the next unseen in
    // turn.
    QCOMPARE(picked(QStringLiteral("gone")), QStringLiteral("b"));
    notice->markSeen(QStringLiteral("b"));
    world.clock.advance(2 * kServiceDay);
    // Message b ran out after one day and two have passed, so asking for it leads on to c.
    QCOMPARE(picked(QStringLiteral("b")), QStringLiteral("c"));
    notice->markSeen(QStringLiteral("c"));
    QCOMPARE(picked(), QString());

    world.service.answerNext(QStringLiteral("broadcasts"), 502, QByteArray());
    QVERIFY(awaitFuture(notice->fetch()).isEmpty());
    QVERIFY(notice->fetchFailed());
    QVERIFY(notice->recheckDue(true));
    // The clock stands two days later, but a failed fetch does not move the time of the last
    // check.
    QCOMPARE(notice->lastCheckMs(), std::optional<qint64>(kServiceStart));
}

void TestNoticeService::broadcastSheetSizes_data()
{
    QTest::addColumn<NoticeScreen>("screen");
    QTest::addColumn<int>("bodyLength");
    QTest::addColumn<bool>("button");
    QTest::addColumn<double>("size");
    // Little text on a tall screen would make a sliver, so the size is raised to the lower limit,
    // 0.4.
    QTest::newRow("short on a tall screen") << NoticeScreen{800, 1600, 1, 0} << 40 << false << 0.4;
    // The other end: however long the body, the sheet stops at 0.9 of the height.
    QTest::newRow("a very long body") << NoticeScreen{800, 1000, 1, 0} << 20000 << true << 0.9;
    // Width 400: 42 characters a line; 84 characters are two lines of 26 px.
    QTest::newRow("between the limits") << NoticeScreen{400, 1000, 1, 20} << 84 << true
                                        << (38 + 122 + 16 + 2 * 26 + 30 + 108 + 24 + 20) / 1000.0;
    // There is no height to divide by, so a fixed 0.6 is the answer.
    QTest::newRow("no height") << NoticeScreen{400, 0, 1, 0} << 10 << false << 0.6;
}

void TestNoticeService::broadcastSheetSizes()
{
    QFETCH(NoticeScreen, screen);
    QFETCH(int, bodyLength);
    QFETCH(bool, button);
    QFETCH(double, size);
    BroadcastMessage message;
    message.id = QStringLiteral("m");
    // Short enough for one line of 38 px at these widths, which leaves the body to drive the size.
    message.title = QStringLiteral("عيّنة");
    message.body = QString(bodyLength, u'ب');
    // The message carries no button of its own: the argument alone decides whether room for one is
    // counted.
    QCOMPARE(BroadcastNotice::sheetSize(screen, message, button), size);
}

QTEST_GUILESS_MAIN(TestNoticeService)
#include "tst_notice_service.moc"
