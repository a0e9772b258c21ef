#include "core/async/clock.h"
#include "core/async/ready_future.h"
#include "core/net/qt_http_client.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_connectivity.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_push.h"
#include "packages/app_support/support_store.h"
#include "packages/app_support/tests/support_test_support.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::support_testing;
using sq::sample::SampleSyncService;
using sq::testing::LoopbackHttpServer;

namespace {

class ControllerReports : public ConnectivityReports
{
public:
    void send(const QStringList& connections) { emit reported(connections); }
};

const JsonObject kMeta{{QStringLiteral("platform"), QStringLiteral("linux")}, {QStringLiteral("signedIn"), false}};

// The controller over a temporary support folder, the sample sync service on loopback and a
// clock moved by hand.
struct Rig
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    ManualClock clock{1'700'000'000'000};
    SampleSyncService sync{server, clock};
    QtHttpClient http;
    ControllerReports reports;
    ConnectionWatch connections{&reports};
    SupportPush push;
    std::unique_ptr<SupportController> controller;

    Rig() { make(); }
    void make()
    {
        SupportController::Parts parts;
        parts.api = std::make_unique<SupportApi>(http, server.url(QString()), clock);
        parts.api->setInstallIdProvider([] { return readyFuture(std::optional<QString>(QStringLiteral("0123456789abcdef0123456789abcdef"))); });
        parts.store = std::make_unique<SupportStore>(folder());
        parts.push = &push;
        parts.metadata = [] { return readyFuture(kMeta); };
        parts.clock = &clock;
        parts.connections = &connections;
        controller = std::make_unique<SupportController>(std::move(parts));
    }
    QString folder() const { return dir.filePath(QStringLiteral("support")); }
    QString file(const QString& name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            QByteArray bytes(size, 'x');
            for (qint64 i = 0; i < size; ++i)
                bytes[i] = char('a' + (i * 7) % 26);
            f.write(bytes);
        }
        return path;
    }
    SupportDraftFile draft(const QString& name, qint64 size)
    {
        SupportDraftFile d;
        d.file = file(name, size);
        d.name = name;
        d.type = supportMimeTypeForName(name);
        d.kind = supportFileKindForType(d.type);
        return d;
    }
    // Sends and waits for the outbox run the send started (a flush asked for now would be
    // one more pass of that run, and so an early retry).
    void send(const QString& text, const QList<SupportDraftFile>& drafts = {})
    {
        awaitFuture(controller->send(text, drafts));
        QTRY_VERIFY_WITH_TIMEOUT(!controller->isFlushing(), 20000);
    }
    QString thread() const { return controller->store().state().threadId.value_or(QString()); }
    QList<JsonObject> posted() const
    {
        QList<JsonObject> user;
        for (const JsonObject& m : sync.messages(thread())) {
            if (m.value(u"from").toString() == std::optional<QString>(QStringLiteral("user")))
                user.append(m);
        }
        return user;
    }
};

QStringList attachmentIds(const JsonObject& message)
{
    QStringList ids;
    if (const JsonArray* list = message.value(u"attachments").toArray()) {
        for (const JsonValue& a : *list)
            ids.append((*a.toObject()).value(u"id").toString().value_or(QString()));
    }
    return ids;
}

} // namespace

class TestSupportController : public QObject
{
    Q_OBJECT

private slots:
    void spacesAloneDoNothingAndADraftAloneQueuesEmptyText();
    void firstSendOpensTheThreadWithTheMetadata();
    void filesAlreadyUploadedAreNotSentAgain();
    void aReservedUploadTheServiceLostIsReservedAnew();
    void anExpiredAddressIsRenewedOnceOnly();
    void busyServiceRetriesWithACappedBackOff();
    void fullThreadFailsAndOtherStorageErrorsRetry();
    void malformedReplyIsTriedAgainAsABadAnswer();
    void unreadCountsStaffMessagesOnlyWhileNotWatched();
    void anAnswerBetweenTwoMessagesIsStillFetched();
    void offlineMessagesGoInOrderAndAPermanentFailureDoesNotStopTheNext();
    void connectionRegainedSendsWithoutWaitingForTheTimer();
    void discardMidPieceStopsTheTransferAndPostsNothing();
    void retryPutsAFailedMessageBack();
    void blockedThreadEndsThePassAndRefreshClearsIt();
    void startLoadsTheStoreAndSendsWhatWasLeft();
    void logOfASendHoldsNeitherTokenNorText();
};

void TestSupportController::spacesAloneDoNothingAndADraftAloneQueuesEmptyText()
{
    Rig rig;
    rig.send(QStringLiteral("   \n "));
    QVERIFY(rig.controller->pending().isEmpty());
    QCOMPARE(rig.server.requests().size(), 0);

    rig.send(QString(), {rig.draft(QStringLiteral("note.txt"), 100)});
    QVERIFY(rig.controller->pending().isEmpty());
    QCOMPARE(rig.posted().size(), 1);
    QCOMPARE(rig.posted()[0].value(u"text").toString(), std::optional<QString>(QString()));
    QCOMPARE(attachmentIds(rig.posted()[0]).size(), 1);
    // Sent: its outbox folder is gone, and the user's own file stays.
    QTRY_VERIFY(QDir(rig.controller->store().outbox()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(QFileInfo::exists(rig.dir.filePath(QStringLiteral("note.txt"))));
}

void TestSupportController::firstSendOpensTheThreadWithTheMetadata()
{
    Rig rig;
    rig.send(QStringLiteral("  السلام عليكم  "));
    QCOMPARE(rig.sync.threadIds().size(), 1);
    QCOMPARE(rig.sync.openingMeta(rig.thread()), kMeta);
    QCOMPARE(rig.posted().size(), 1);
    QCOMPARE(rig.posted()[0].value(u"text").toString(), std::optional<QString>(QStringLiteral("السلام عليكم")));
    QCOMPARE(rig.controller->messages().size(), 1);
    // The user's own message is never unread.
    QCOMPARE(rig.controller->readSeq(), rig.controller->messages()[0].seq);
    QCOMPARE(rig.controller->unread(), 0);
    QVERIFY(!rig.controller->lastError());
    rig.send(QStringLiteral("ثانية"));
    QCOMPARE(rig.sync.threadIds().size(), 1);
    QCOMPARE(rig.posted().size(), 2);
}

void TestSupportController::filesAlreadyUploadedAreNotSentAgain()
{
    Rig rig;
    rig.send(QStringLiteral("opening"));
    // Two files: the first already uploaded (its id recorded), the second reserved and complete
    // on the service, as a run stopped before it recorded it.
    SupportApi& api = rig.controller->api();
    const SupportState& s = rig.controller->store().state();
    const QString a = rig.file(QStringLiteral("a.png"), 300);
    const QString b = rig.file(QStringLiteral("b.pdf"), 400);
    const SupportReservation ra = awaitFuture(api.reserveUpload(*s.threadId, *s.token, SupportFileKind::image, QStringLiteral("a.png"), 300, QStringLiteral("image/png")));
    awaitFuture(api.upload(ra.url, a, QStringLiteral("image/png"), nullptr));
    const SupportReservation rb = awaitFuture(api.reserveUpload(*s.threadId, *s.token, SupportFileKind::file, QStringLiteral("b.pdf"), 400, QStringLiteral("application/pdf")));
    awaitFuture(api.upload(rb.url, b, QStringLiteral("application/pdf"), nullptr));

    OutboxMessage message;
    message.clientId = QStringLiteral("abcdefghij0123456789");
    const QString folder = rig.controller->store().outbox() + u'/' + message.clientId;
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(a, folder + QStringLiteral("/a.png")));
    QVERIFY(QFile::copy(b, folder + QStringLiteral("/b.pdf")));
    OutboxFile fa;
    fa.path = folder + QStringLiteral("/a.png");
    fa.name = QStringLiteral("a.png");
    fa.type = QStringLiteral("image/png");
    fa.size = 300;
    fa.kind = SupportFileKind::image;
    fa.uploadedId = ra.id;
    fa.slotId = ra.id;
    OutboxFile fb = fa;
    fb.path = folder + QStringLiteral("/b.pdf");
    fb.name = QStringLiteral("b.pdf");
    fb.type = QStringLiteral("application/pdf");
    fb.size = 400;
    fb.kind = SupportFileKind::file;
    fb.uploadedId.reset();
    fb.slotId = rb.id;
    message.files = {fa, fb};
    rig.controller->store().state().pending = {message};
    const int reservesBefore = rig.sync.requests(QStringLiteral("reserve"));
    const int piecesBefore = rig.sync.requests(QStringLiteral("piece"));
    awaitFuture(rig.controller->flush());
    QVERIFY(rig.controller->pending().isEmpty());
    QCOMPARE(rig.sync.requests(QStringLiteral("reserve")), reservesBefore);
    QCOMPARE(rig.sync.requests(QStringLiteral("piece")), piecesBefore);
    QCOMPARE(attachmentIds(rig.posted().last()), (QStringList{ra.id, rb.id}));
}

void TestSupportController::aReservedUploadTheServiceLostIsReservedAnew()
{
    Rig rig;
    rig.send(QStringLiteral("opening"));
    OutboxMessage message;
    message.clientId = QStringLiteral("zyxwvutsrq0123456789");
    const QString folder = rig.controller->store().outbox() + u'/' + message.clientId;
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(rig.file(QStringLiteral("c.txt"), 50), folder + QStringLiteral("/c.txt")));
    OutboxFile f;
    f.path = folder + QStringLiteral("/c.txt");
    f.name = QStringLiteral("c.txt");
    f.type = QStringLiteral("text/plain");
    f.size = 50;
    f.slotId = QStringLiteral("ugone");
    message.files = {f};
    rig.controller->store().state().pending = {message};
    const int reserves = rig.sync.requests(QStringLiteral("reserve"));
    awaitFuture(rig.controller->flush());
    QVERIFY(rig.controller->pending().isEmpty());
    QCOMPARE(rig.sync.requests(QStringLiteral("reserve")), reserves + 1);
    QCOMPARE(attachmentIds(rig.posted().last()).size(), 1);
    QVERIFY(attachmentIds(rig.posted().last())[0] != QStringLiteral("ugone"));
}

void TestSupportController::anExpiredAddressIsRenewedOnceOnly()
{
    Rig rig;
    const qint64 size = 3 * SampleSyncService::kChunk + 100;
    rig.sync.failNext(QStringLiteral("piece"), 403, QStringLiteral("upload address expired"), 1);
    rig.send(QStringLiteral("first"), {rig.draft(QStringLiteral("v.mp4"), size)});
    QVERIFY(rig.controller->pending().isEmpty());
    QCOMPARE(attachmentIds(rig.posted().last()).size(), 1);

    rig.sync.failNext(QStringLiteral("piece"), 403, QStringLiteral("upload address expired"), 2);
    rig.send(QStringLiteral("second"), {rig.draft(QStringLiteral("w.mp4"), size)});
    QCOMPARE(rig.controller->pending().size(), 1);
    const OutboxMessage failed = rig.controller->pending()[0];
    QCOMPARE(failed.state, OutboxState::failed);
    QCOMPARE(failed.error, std::optional<QString>(QStringLiteral("upload address expired")));
    QVERIFY(failed.files[0].slotId);
    QCOMPARE(rig.posted().size(), 1);
}

void TestSupportController::busyServiceRetriesWithACappedBackOff()
{
    Rig rig;
    rig.send(QStringLiteral("open the thread"));
    rig.sync.failNext(QStringLiteral("post"), 429, QStringLiteral("busy"), 1);
    rig.send(QStringLiteral("busy"));
    QCOMPARE(rig.controller->pending().size(), 1);
    QCOMPARE(rig.controller->pending()[0].attempts, 1);
    QCOMPARE(rig.controller->pending()[0].state, OutboxState::waiting);
    QCOMPARE(rig.controller->lastError(), std::optional<QString>(QStringLiteral("busy")));
    QCOMPARE(rig.controller->retryDueMs(), std::optional<qint64>(5000));
    rig.clock.advance(5000);
    QTRY_VERIFY(rig.controller->pending().isEmpty());
    // The error goes once the send that removed the message has returned to its pass.
    QTRY_VERIFY(!rig.controller->lastError());

    rig.sync.failNext(QStringLiteral("post"), 503, QStringLiteral("maintenance"), 100);
    rig.send(QStringLiteral("down a long time"));
    for (const qint64 seconds : {5, 15, 45, 135, 405, 600, 600, 600}) {
        QTRY_COMPARE(rig.controller->retryDueMs(), std::optional<qint64>(seconds * 1000));
        const int attempts = rig.controller->pending()[0].attempts;
        rig.clock.advance(seconds * 1000);
        QTRY_COMPARE(rig.controller->pending()[0].attempts, attempts + 1);
    }
    QCOMPARE(rig.controller->pending()[0].state, OutboxState::waiting);
    QCOMPARE(supportRetryDelayMs(1), 5000);
    QCOMPARE(supportRetryDelayMs(6), 600000);
    QCOMPARE(supportRetryDelayMs(40), 600000);
}

void TestSupportController::fullThreadFailsAndOtherStorageErrorsRetry()
{
    Rig rig;
    rig.send(QStringLiteral("open"));
    rig.sync.failNext(QStringLiteral("post"), 507, QStringLiteral("thread storage is full"), 1);
    rig.send(QStringLiteral("full"));
    QCOMPARE(rig.controller->pending().size(), 1);
    QCOMPARE(rig.controller->pending()[0].state, OutboxState::failed);
    QVERIFY(!rig.controller->retryDueMs());
    awaitFuture(rig.controller->discard(rig.controller->pending()[0].clientId));

    rig.sync.failNext(QStringLiteral("post"), 507, QStringLiteral("insufficient storage"), 1);
    rig.send(QStringLiteral("other"));
    QCOMPARE(rig.controller->pending()[0].state, OutboxState::waiting);
    QCOMPARE(rig.controller->retryDueMs(), std::optional<qint64>(5000));
}

void TestSupportController::malformedReplyIsTriedAgainAsABadAnswer()
{
    Rig rig;
    rig.send(QStringLiteral("open"));
    rig.sync.answerNext(QStringLiteral("post"), 200, "this is not json");
    rig.send(QStringLiteral("odd answer"));
    QCOMPARE(rig.controller->pending().size(), 1);
    QCOMPARE(rig.controller->pending()[0].attempts, 1);
    QCOMPARE(rig.controller->lastError(), std::optional<QString>(QStringLiteral("bad answer")));
    QCOMPARE(rig.controller->retryDueMs(), std::optional<qint64>(5000));
    rig.clock.advance(5000);
    QTRY_VERIFY(rig.controller->pending().isEmpty());
    QCOMPARE(rig.posted().size(), 2);
}

void TestSupportController::unreadCountsStaffMessagesOnlyWhileNotWatched()
{
    Rig rig;
    rig.send(QStringLiteral("not watched"));
    rig.clock.advance(4000);
    awaitFuture(rig.controller->refresh());
    QCOMPARE(rig.controller->unread(), 1);

    rig.controller->watch(true);
    QTRY_COMPARE(rig.controller->unread(), 0);
    rig.send(QStringLiteral("watched"));
    rig.clock.advance(4000); // the answer arrives on the service
    rig.clock.advance(SupportController::kPollMs); // and the poll fetches it
    QTRY_COMPARE(rig.controller->messages().size(), 4);
    QCOMPARE(rig.controller->unread(), 0);
    QCOMPARE(rig.controller->readSeq(), rig.controller->seq());
    rig.controller->watch(false);
    rig.send(QStringLiteral("closed again"));
    rig.clock.advance(4000);
    awaitFuture(rig.controller->refresh());
    QCOMPARE(rig.controller->unread(), 1);
}

void TestSupportController::anAnswerBetweenTwoMessagesIsStillFetched()
{
    Rig rig;
    rig.send(QStringLiteral("first"));
    rig.clock.advance(4000); // the staff answer arrives on the service, not fetched yet
    rig.send(QStringLiteral("second"));
    // The second message's number lies past the answer's: the answer is fetched, not skipped.
    QTRY_COMPARE(rig.controller->messages().size(), 3);
    QVERIFY(rig.controller->messages()[1].fromStaff);
    QCOMPARE(rig.controller->seq(), 3);
    QCOMPARE(rig.controller->unread(), 1);
    awaitFuture(rig.controller->refresh());
    QCOMPARE(rig.controller->messages().size(), 3);
}

void TestSupportController::offlineMessagesGoInOrderAndAPermanentFailureDoesNotStopTheNext()
{
    Rig rig;
    rig.send(QStringLiteral("open"));
    rig.sync.setOffline(true);
    rig.send(QStringLiteral("first"));
    QCOMPARE(rig.controller->lastError(), std::optional<QString>(QStringLiteral("offline")));
    awaitFuture(rig.controller->send(QStringLiteral("second"), {}));
    awaitFuture(rig.controller->flush());
    QCOMPARE(rig.controller->pending().size(), 2);
    QCOMPARE(rig.controller->pending()[1].attempts, 0); // the pass ended at the first
    rig.sync.setOffline(false);
    rig.sync.failNext(QStringLiteral("post"), 400, QStringLiteral("file type not accepted"), 1);
    awaitFuture(rig.controller->flush());
    QCOMPARE(rig.controller->pending().size(), 1);
    QCOMPARE(rig.controller->pending()[0].text, QStringLiteral("first"));
    QCOMPARE(rig.controller->pending()[0].state, OutboxState::failed);
    QCOMPARE(rig.posted().last().value(u"text").toString(), std::optional<QString>(QStringLiteral("second")));

    rig.sync.setOffline(true);
    rig.send(QStringLiteral("third"));
    awaitFuture(rig.controller->send(QStringLiteral("fourth"), {}));
    awaitFuture(rig.controller->flush());
    rig.sync.setOffline(false);
    rig.clock.advance(rig.controller->retryDueMs().value_or(0));
    QTRY_COMPARE(rig.controller->pending().size(), 1);
    const QList<JsonObject> posted = rig.posted();
    QCOMPARE(posted[posted.size() - 2].value(u"text").toString(), std::optional<QString>(QStringLiteral("third")));
    QCOMPARE(posted.last().value(u"text").toString(), std::optional<QString>(QStringLiteral("fourth")));
}

void TestSupportController::connectionRegainedSendsWithoutWaitingForTheTimer()
{
    Rig rig;
    awaitFuture(rig.controller->start());
    awaitFuture(rig.controller->flush());
    rig.send(QStringLiteral("open"));
    rig.sync.setOffline(true);
    rig.reports.send({QStringLiteral("none")});
    rig.send(QStringLiteral("while down"));
    QCOMPARE(rig.controller->pending().size(), 1);
    rig.sync.setOffline(false);
    rig.reports.send({QStringLiteral("wifi")});
    QTRY_VERIFY(rig.controller->pending().isEmpty());
}

void TestSupportController::discardMidPieceStopsTheTransferAndPostsNothing()
{
    Rig rig;
    rig.send(QStringLiteral("open"));
    rig.sync.silenceNext(QStringLiteral("piece"));
    awaitFuture(rig.controller->send(QStringLiteral("big one"), {rig.draft(QStringLiteral("long.mp4"), 2 * SampleSyncService::kChunk)}));
    QTRY_COMPARE(rig.sync.requests(QStringLiteral("piece")), 1);
    const QString clientId = rig.controller->sendingClientId().value_or(QString());
    QVERIFY(!clientId.isEmpty());
    const int posts = rig.sync.requests(QStringLiteral("post"));
    awaitFuture(rig.controller->discard(clientId));
    QVERIFY(rig.controller->pending().isEmpty());
    QTRY_VERIFY(!rig.controller->sendingClientId());
    QTRY_VERIFY(!QFileInfo::exists(rig.controller->store().outbox() + u'/' + clientId));
    awaitFuture(rig.controller->flush());
    QCOMPARE(rig.sync.requests(QStringLiteral("post")), posts);
    QCOMPARE(rig.sync.requests(QStringLiteral("piece")), 1);
    QVERIFY(!rig.controller->progress().contains(clientId));
}

void TestSupportController::retryPutsAFailedMessageBack()
{
    Rig rig;
    rig.send(QStringLiteral("open"));
    rig.sync.failNext(QStringLiteral("post"), 400, QStringLiteral("bad body"), 1);
    rig.send(QStringLiteral("refused once"));
    QCOMPARE(rig.controller->pending()[0].state, OutboxState::failed);
    QCOMPARE(rig.controller->pending()[0].error, std::optional<QString>(QStringLiteral("bad body")));
    awaitFuture(rig.controller->retry(rig.controller->pending()[0].clientId));
    QVERIFY(rig.controller->pending().isEmpty());
    QCOMPARE(rig.posted().last().value(u"text").toString(), std::optional<QString>(QStringLiteral("refused once")));
}

void TestSupportController::blockedThreadEndsThePassAndRefreshClearsIt()
{
    Rig rig;
    rig.send(QStringLiteral("open"));
    // Two messages wait (the service is down), then the service refuses the device.
    rig.sync.setOffline(true);
    rig.send(QStringLiteral("a"));
    rig.send(QStringLiteral("b"));
    QCOMPARE(rig.controller->pending().size(), 2);
    rig.sync.setOffline(false);
    rig.sync.setBlocked(rig.thread(), true);
    awaitFuture(rig.controller->flush());
    QVERIFY(rig.controller->blocked());
    QCOMPARE(rig.controller->pending()[0].state, OutboxState::failed);
    QCOMPARE(rig.controller->pending()[0].error, std::optional<QString>(QStringLiteral("blocked")));
    QCOMPARE(rig.controller->pending()[1].state, OutboxState::waiting);
    rig.sync.setBlocked(rig.thread(), false);
    awaitFuture(rig.controller->refresh());
    QVERIFY(!rig.controller->blocked());
}

void TestSupportController::startLoadsTheStoreAndSendsWhatWasLeft()
{
    Rig rig;
    rig.send(QStringLiteral("open"));
    rig.sync.setOffline(true);
    rig.send(QStringLiteral("left behind"));
    QCOMPARE(rig.controller->pending().size(), 1);
    awaitFuture(rig.controller->store().save());
    // The next run of the program.
    rig.make();
    rig.sync.setOffline(false);
    QVERIFY(rig.controller->pending().isEmpty());
    awaitFuture(rig.controller->start());
    QTRY_VERIFY(rig.posted().size() == 2 && rig.controller->pending().isEmpty());
    QCOMPARE(rig.posted().last().value(u"text").toString(), std::optional<QString>(QStringLiteral("left behind")));
    QVERIFY(rig.controller->isStarted());
}

void TestSupportController::logOfASendHoldsNeitherTokenNorText()
{
    LogCatcher log;
    Rig rig;
    const QString text = QStringLiteral("نص خاص لا يظهر في السجل");
    rig.sync.failNext(QStringLiteral("post"), 503, QStringLiteral("maintenance"), 1);
    rig.send(text, {rig.draft(QStringLiteral("private-name.png"), 700)});
    rig.clock.advance(5000);
    QTRY_VERIFY(rig.controller->pending().isEmpty());
    const QString token = rig.controller->store().state().token.value_or(QString());
    QVERIFY(!token.isEmpty());
    QVERIFY(!log.all().contains(token));
    QVERIFY(!log.all().contains(text));
    QVERIFY(!log.all().contains(QStringLiteral("private-name")));
    QVERIFY(!log.all().contains(QStringLiteral("0123456789abcdef0123456789abcdef")));
}

QTEST_GUILESS_MAIN(TestSupportController)
#include "tst_support_controller.moc"
