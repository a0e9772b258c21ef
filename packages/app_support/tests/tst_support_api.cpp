/*
 * Runs the support client against a loopback HTTP server and checks what it sends, what it reads
 * from replies and how failures come back. Calls return futures that the tests wait for with the
 * event loop running; a failure is an exception inside the future, which failureIn flattens into a
 * code, a text and a format flag. Some tests put a sample service behind the server and follow a
 * thread from opening through uploads and messages to a download; others set single replies by
 * path. Stalls and expiring addresses follow a manual clock, so long limits pass without waiting.
 */
#include "core/async/clock.h"
#include "core/net/qt_http_client.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/tests/support_test_support.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::support_testing;
using sq::sample::SampleSyncService;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// What a failed call left behind, in a form that can be compared. A refusal or a lost connection
// fills `code` and `error`; an unreadable reply or an id the client will not use sets `format`,
// with code -1.
struct ApiFailure
{
    int code = -2; // -2: no failure, -1: not a SupportApiException
    QString error;
    bool format = false;
};

template <class T>
ApiFailure failureIn(QFuture<T> future)
{
    try {
        // Rethrows what the future ended with. If it does not finish in time, awaitFuture throws a
        // std::runtime_error, which the last handler turns into code -1, so a hang is not taken
        // for success.
        awaitFuture(future);
    } catch (const SupportApiException& e) {
        return {e.code(), e.error(), false};
    } catch (const SupportFormatError& e) {
        return {-1, e.message(), true};
    } catch (const std::exception& e) {
        return {-1, QString::fromUtf8(e.what()), false};
    }
    // The defaults, with code -2: the call succeeded.
    return {};
}

HttpReply json(int status, const QByteArray& body)
{
    HttpReply reply = HttpReply::withStatus(status, body);
    reply.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    reply.acceptRanges = false;
    return reply;
}

// Creates a file for an upload and returns its path, or an empty string if it cannot be opened.
// Without `fill` the file is merely sized and nothing is written; a non-zero `fill` selects the
// letter pattern, whichever character it is.
QString sparseFile(const QTemporaryDir& dir, const QString& name, qint64 size, char fill = 0)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    if (fill) {
        QByteArray bytes(size, fill);
        // Byte 0 is 'a', byte 25 is 'z' and byte 26 is 'a' again. Neighbouring bytes differ, so a
        // piece stored a few bytes off shows when the contents are compared.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        file.write(bytes);
    } else {
        file.resize(size);
    }
    return path;
}

const QString kInstallId = QStringLiteral("0123456789abcdef0123456789abcdef");

} // namespace

// The tests share no objects. Each builds its own client, so a remembered install id cannot carry
// over from one to the next.
class TestSupportApi : public QObject
{
    Q_OBJECT

private slots:
    void roundTripOfEveryCallHoldsNoSecretInTheLog();
    void emptyAndUnreadableRepliesFail();
    void fetchReadsItsDefaults();
    void fileAddressesOnlyFromARedirectWeWouldFollow();
    void piecesReadConflictsAndDefaults();
    void uploadAddressesWeWouldNeverFetchAreRefusedForGood();
    void uploadWithoutProgressStallsAndASlowOneNever();
    void emptyFileUploadsWholeWithProgressOne();
    void installIdIsAskedOnceAcrossConcurrentCalls();
    void installIdFailureLeavesTheHeaderOutAndAsksAgain();
    void repliesPastTheirCapAreFormatFailures();
    void idsThatCouldChangeARequestNeverReachTheService();
    void sampleServiceRefusesWhatTheServiceRefuses();
};

void TestSupportApi::roundTripOfEveryCallHoldsNoSecretInTheLog()
{
    // Declared first, so it also catches what the setup logs and is removed after everything else
    // is gone.
    LogCatcher log;
    QTemporaryDir dir;
    LoopbackHttpServer server;
    ManualClock clock(1'700'000'000'000);
    // Service and client are given the same clock, so one advance() moves time for both.
    SampleSyncService sync(server, clock);
    QtHttpClient http;
    SupportApi api(http, server.url(QString()), clock);
    // Set before the first call, because the opening request is already expected to carry the id.
    api.setInstallIdProvider([] { return QtFuture::makeReadyFuture(std::optional<QString>(kInstallId)); });
    // The client adds "/sync" to the address it is given.
    QCOMPARE(api.baseUrl(), server.url(QStringLiteral("/sync")));

    const JsonObject meta{{QStringLiteral("platform"), QStringLiteral("linux")}, {QStringLiteral("signedIn"), false}};
    const SupportThreadOpened thread = awaitFuture(api.open(meta));
    QVERIFY(isSupportServiceId(thread.threadId));
    QVERIFY(isSupportToken(thread.token));
    QCOMPARE(sync.openingMeta(thread.threadId), meta);
    QCOMPARE(sync.lastInstallId(), kInstallId);

    // A picture in three pieces, then a text file whole.
    const QString picture = sparseFile(dir, QStringLiteral("p.png"), 600'000, 'x');
    const SupportReservation reserved =
        awaitFuture(api.reserveUpload(thread.threadId, thread.token, SupportFileKind::image, QStringLiteral("p.png"), 600'000,
                                      QStringLiteral("image/png")));
    // The reservation names the piece size and how much the service already holds, which is
    // nothing for a new file.
    QCOMPARE(reserved.chunk, std::optional<qint64>(SampleSyncService::kChunk));
    QCOMPARE(reserved.received, 0);
    qint64 offset = reserved.received;
    int pieces = 0;
    bool complete = false;
    // The next offset is the service's `received`, not a sum kept here, and its `complete` ends
    // the loop. 600,000 bytes in three pieces means two whole chunks and a shorter rest.
    while (!complete) {
        const qint64 length = qMin<qint64>(*reserved.chunk, 600'000 - offset);
        qint64 lastSent = 0;
        // Length comes before offset in this call; both are numbers, so swapping them would still
        // compile.
        const SupportPieceResult piece = awaitFuture(api.putPiece(reserved.url, picture, length, offset,
                                                                  [&lastSent](qint64 sent) { lastSent = sent; },
                                                                  QStringLiteral("image/png")));
        // Progress counts the bytes of this piece, not of the whole file.
        QCOMPARE(lastSent, length);
        offset = piece.received;
        complete = piece.complete;
        ++pieces;
    }
    QCOMPARE(pieces, 3);
    QCOMPARE(offset, 600'000);
    const SupportUploadStatus status = awaitFuture(api.uploadStatus(thread.threadId, thread.token, reserved.id));
    QVERIFY(status.uploaded);
    QCOMPARE(status.received, 600'000);
    QFile pictureFile(picture);
    QVERIFY(pictureFile.open(QIODevice::ReadOnly));
    // Equal bytes show that the pieces were joined in the right order.
    QCOMPARE(sync.uploadedBytes(reserved.id), pictureFile.readAll());

    const QString note = sparseFile(dir, QStringLiteral("n.txt"), 1000, 'n');
    const SupportReservation second = awaitFuture(api.reserveUpload(thread.threadId, thread.token, SupportFileKind::file,
                                                                    QStringLiteral("n.txt"), 1000, QStringLiteral("text/plain")));
    double fraction = 0;
    // The whole-file call reports progress as a fraction, where putPiece reports bytes.
    awaitFuture(api.upload(second.url, note, QStringLiteral("text/plain"), [&fraction](double f) { fraction = f; }));
    QCOMPARE(fraction, 1.0);

    // Arabic text, so the comparison after posting covers the encoding in both directions as well.
    const QString secretText = QStringLiteral("نص الرسالة الخاص");
    const QString clientId = QStringLiteral("abcdefghij0123456789");
    // The ids from the two reservations attach the files, and the message lists them in the order
    // given here.
    const SupportMessage posted = awaitFuture(
        api.post(thread.threadId, thread.token, {reserved.id, second.id}, clientId, meta, secretText));
    QCOMPARE(posted.text, secretText);
    QCOMPARE(posted.clientId, std::optional<QString>(clientId));
    QCOMPARE(posted.attachments.size(), 2);
    QCOMPARE(posted.attachments[0].id, reserved.id);
    QCOMPARE(posted.attachments[0].kind, SupportFileKind::image);
    QCOMPARE(posted.attachments[1].size, 1000);
    // A repeated clientId gets the stored message back, never a second one.
    const SupportMessage again = awaitFuture(
        api.post(thread.threadId, thread.token, {reserved.id, second.id}, clientId, meta, secretText));
    QCOMPARE(again.seq, posted.seq);

    // Four seconds are enough for the sample service's staff answer to appear.
    clock.advance(4000);
    const SupportFetchResult fetched = awaitFuture(api.fetch(thread.threadId, thread.token, 0));
    // The posted message and the staff answer: posting again with the same clientId added nothing.
    QCOMPARE(fetched.messages.size(), 2);
    QVERIFY(fetched.messages[1].fromStaff);
    QCOMPARE(fetched.messages[1].text, SampleSyncService::kStaffAnswer);
    QCOMPARE(fetched.seq, 2);
    // Asking for what follows seq 1 leaves out the first message.
    QCOMPARE(awaitFuture(api.fetch(thread.threadId, thread.token, 1)).messages.size(), 1);
    awaitFuture(api.markRead(thread.threadId, thread.token, fetched.seq));
    awaitFuture(api.registerPush(thread.threadId, thread.token, QStringLiteral("linux"), QStringLiteral("push-1"), false));

    const QUrl address = awaitFuture(api.fileUrl(thread.threadId, thread.token, reserved.id));
    // The address is plain http, which the client accepts because the host is this machine.
    QVERIFY(isLoopbackHttpUrl(address));
    // Fetched with the bare HTTP client: the address works without the thread's token.
    const HttpResult download = awaitFuture(http.get(address).result());
    QVERIFY(download.ok());
    QCOMPARE(download.body.size(), 600'000);
    // The true asks for a poster, which this picture does not have.
    QCOMPARE(failureIn(api.fileUrl(thread.threadId, thread.token, reserved.id, true)).code, 404);
    // The address lives half an hour.
    clock.advance(SampleSyncService::kFileAddressLifeMs + 1);
    // One millisecond past that life, the same address no longer answers with the file.
    QCOMPARE(awaitFuture(http.get(address).result()).status, 404);

    // Another token is refused.
    QCOMPARE(failureIn(api.fetch(thread.threadId, QStringLiteral("wrong"), 0)).code, 403);

    // Read at the end, so that the calls above, the refused ones included, are covered.
    const QString all = log.all();
    QVERIFY(!all.contains(thread.token));
    QVERIFY(!all.contains(kInstallId));
    QVERIFY(!all.contains(secretText));
}

void TestSupportApi::emptyAndUnreadableRepliesFail()
{
    LoopbackHttpServer server;
    QtHttpClient http;
    SupportApi api(http, server.url(QStringLiteral("/")));
    // A base path of "/" leads to the same address as an empty one; the slash is not doubled.
    QCOMPARE(api.baseUrl(), server.url(QStringLiteral("/sync")));
    // With no body to read, the failure's text is made from the status.
    server.setReply("/sync/v1/support/threads/t1", HttpReply::withStatus(404));
    ApiFailure f = failureIn(api.fetch(QStringLiteral("t1"), QStringLiteral("tok"), 0));
    QCOMPARE(f.code, 404);
    QCOMPARE(f.error, QStringLiteral("HTTP 404"));

    // Where the body is JSON, its "error" becomes the text.
    server.setReply("/sync/v1/support/threads/t2", json(429, R"({"error":"busy"})"));
    f = failureIn(api.fetch(QStringLiteral("t2"), QStringLiteral("tok"), 0));
    QCOMPARE(f.code, 429);
    QCOMPARE(f.error, QStringLiteral("busy"));

    // A success by its status, but not JSON: this must come back as a format failure and not as a
    // refusal by the service.
    server.setReply("/sync/v1/support/threads", HttpReply::ok("<html>not json</html>", "text/html"));
    f = failureIn(api.open(JsonObject()));
    QVERIFY(f.format);

    // No answer at all is code 0.
    SupportApi offline(http, QUrl(QStringLiteral("http://127.0.0.1:1")));
    f = failureIn(offline.open(JsonObject()));
    QCOMPARE(f.code, 0);
    QVERIFY(!f.error.isEmpty());
}

void TestSupportApi::fetchReadsItsDefaults()
{
    LoopbackHttpServer server;
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    // An empty thread object is enough for a result: no messages, seq 0, status "open", not
    // blocked.
    server.setReply("/sync/v1/support/threads/t1", json(200, R"({"thread":{}})"));
    SupportFetchResult r = awaitFuture(api.fetch(QStringLiteral("t1"), QStringLiteral("tok"), 5));
    QVERIFY(r.messages.isEmpty());
    QCOMPARE(r.seq, 0);
    QCOMPARE(r.status, QStringLiteral("open"));
    QVERIFY(!r.blocked);
    QCOMPARE(server.requests().last().query, QByteArray("after=5"));
    // The token travels in a header; the query holds nothing but `after`.
    QCOMPARE(server.requests().last().header("x-support-token"), QByteArray("tok"));
    QCOMPARE(server.requests().last().header("content-type"), QByteArray("application/json"));
    // No provider was set, so there is no install id to send.
    QVERIFY(server.requests().last().header("x-support-install").isEmpty());

    // The string "yes" does not block, since it takes a JSON true, and 7.6 is cut to 7.
    server.setReply("/sync/v1/support/threads/t2", json(200, R"({"thread":{"blocked":"yes","seq":7.6,"status":"closed"}})"));
    r = awaitFuture(api.fetch(QStringLiteral("t2"), QStringLiteral("tok"), 0));
    QVERIFY(!r.blocked);
    QCOMPARE(r.seq, 7);
    QCOMPARE(r.status, QStringLiteral("closed"));

    server.setReply("/sync/v1/support/threads/t3", json(200, R"({"thread":{"blocked":true}})"));
    QVERIFY(awaitFuture(api.fetch(QStringLiteral("t3"), QStringLiteral("tok"), 0)).blocked);

    // The defaults cover missing fields, not a missing thread object.
    server.setReply("/sync/v1/support/threads/t4", json(200, R"({"nothread":{}})"));
    QVERIFY(failureIn(api.fetch(QStringLiteral("t4"), QStringLiteral("tok"), 0)).format);
}

void TestSupportApi::fileAddressesOnlyFromARedirectWeWouldFollow()
{
    LoopbackHttpServer server;
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    const QString t = QStringLiteral("t");
    const QString k = QStringLiteral("tok");
    // fileUrl wants the target of a redirect and hands it back without downloading. A 200
    // therefore fails, with its own status as the code.
    server.setReply("/sync/v1/support/threads/t/files/a200", json(200, "{}"));
    ApiFailure f = failureIn(api.fileUrl(t, k, QStringLiteral("a200")));
    QCOMPARE(f.code, 200);
    QCOMPARE(f.error, QStringLiteral("no file"));

    // A redirect that names no target.
    server.setReply("/sync/v1/support/threads/t/files/a302", HttpReply::withStatus(302));
    f = failureIn(api.fileUrl(t, k, QStringLiteral("a302")));
    QCOMPARE(f.code, 302);
    QCOMPARE(f.error, QStringLiteral("no file"));

    HttpReply local = HttpReply::withStatus(302);
    // A path on the local disk must not be handed on as a download address.
    local.headers.append({QByteArray("Location"), QByteArray("file:///etc/passwd")});
    server.setReply("/sync/v1/support/threads/t/files/local", local);
    f = failureIn(api.fileUrl(t, k, QStringLiteral("local")));
    QCOMPARE(f.code, 302);
    QCOMPARE(f.error, QStringLiteral("no file"));

    HttpReply plain = HttpReply::withStatus(307);
    // Plain http is refused for a host other than this machine; the good case below is plain http
    // too, but on loopback.
    plain.headers.append({QByteArray("Location"), QByteArray("http://files.example.org/a")});
    server.setReply("/sync/v1/support/threads/t/files/plain", plain);
    QCOMPARE(failureIn(api.fileUrl(t, k, QStringLiteral("plain"))).error, QStringLiteral("no file"));

    HttpReply good = HttpReply::withStatus(302);
    // A relative target is resolved against the server's address. The true passed to fileUrl adds
    // "/poster" to the path requested.
    good.headers.append({QByteArray("Location"), QByteArray("/sync/files/abc")});
    server.setReply("/sync/v1/support/threads/t/files/good/poster", good);
    QCOMPARE(awaitFuture(api.fileUrl(t, k, QStringLiteral("good"), true)), server.url(QStringLiteral("/sync/files/abc")));
}

void TestSupportApi::piecesReadConflictsAndDefaults()
{
    QTemporaryDir dir;
    const QString file = sparseFile(dir, QStringLiteral("f.bin"), 100);
    LoopbackHttpServer server;
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    const QString type = QStringLiteral("application/zip");

    // The reply says nothing about progress, so the client works it out: offset 20 + length 40 =
    // 60 received, and not complete.
    server.setReply("/created", json(201, "{}"));
    SupportPieceResult piece = awaitFuture(api.putPiece(server.url(QStringLiteral("/created")), file, 40, 20, nullptr, type));
    QCOMPARE(piece.received, 60);
    QVERIFY(!piece.complete);
    QCOMPARE(server.requests().last().header("x-upload-offset"), QByteArray("20"));
    QCOMPARE(server.requests().last().header("content-type"), type.toLatin1());
    QCOMPARE(server.requests().last().body.size(), 40);
    // An upload address may name another host than the service's, so the thread's token is not
    // sent with the bytes.
    QVERIFY(server.requests().last().header("x-support-token").isEmpty());

    // A 409 that does not say how much has arrived is a plain failure with the service's text. The
    // bare one after it has no text to take, so it reads "upload refused".
    server.setReply("/conflict", json(409, R"({"error":"offset mismatch"})"));
    ApiFailure f = failureIn(api.putPiece(server.url(QStringLiteral("/conflict")), file, 10, 0, nullptr, type));
    QCOMPARE(f.code, 409);
    QCOMPARE(f.error, QStringLiteral("offset mismatch"));

    server.setReply("/bare", HttpReply::withStatus(409));
    f = failureIn(api.putPiece(server.url(QStringLiteral("/bare")), file, 10, 0, nullptr, type));
    QCOMPARE(f.code, 409);
    QCOMPARE(f.error, QStringLiteral("upload refused"));

    // A 409 that carries `received` is a result and not a failure. Here the service already has
    // the file, so the sender can stop.
    server.setReply("/done", json(409, R"({"error":"already uploaded","received":100})"));
    piece = awaitFuture(api.putPiece(server.url(QStringLiteral("/done")), file, 10, 0, nullptr, type));
    QVERIFY(piece.complete);
    QCOMPARE(piece.received, 100);

    // The same status, but the service holds 30 bytes: the caller learns from where to go on, even
    // though it sent from 0.
    server.setReply("/moved", json(409, R"({"error":"offset mismatch","received":30})"));
    piece = awaitFuture(api.putPiece(server.url(QStringLiteral("/moved")), file, 10, 0, nullptr, type));
    QVERIFY(!piece.complete);
    QCOMPARE(piece.received, 30);

    // The whole-file upload fails with its own text, not with the body's "file too large", and
    // sends no offset header.
    server.setReply("/whole", HttpReply::withStatus(413, R"({"error":"file too large"})"));
    f = failureIn(api.upload(server.url(QStringLiteral("/whole")), file, type, nullptr));
    QCOMPARE(f.code, 413);
    QCOMPARE(f.error, QStringLiteral("upload refused"));
    QVERIFY(server.requests().last().header("x-upload-offset").isEmpty());
}

void TestSupportApi::uploadAddressesWeWouldNeverFetchAreRefusedForGood()
{
    QTemporaryDir dir;
    const QString file = sparseFile(dir, QStringLiteral("f.bin"), 10);
    QtHttpClient http;
    SupportApi api(http, QUrl(QStringLiteral("https://sync.example.org")));
    // Plain http to another host, a file on disk, another scheme even though the host is loopback,
    // and something that is no address.
    for (const char* address : {"http://uploads.example.org/x", "file:///tmp/x", "ftp://127.0.0.1/x", "not a url"}) {
        const ApiFailure f = failureIn(api.putPiece(QUrl(QString::fromLatin1(address)), file, 10, 0, nullptr, QStringLiteral("text/plain")));
        // The client gives this answer itself. The code is 400 and not 0, which would read like a
        // lost connection.
        QCOMPARE(f.code, 400);
        QCOMPARE(f.error, QStringLiteral("upload address refused"));
        QCOMPARE(failureIn(api.upload(QUrl(QString::fromLatin1(address)), file, QStringLiteral("text/plain"), nullptr)).code, 400);
    }
}

void TestSupportApi::uploadWithoutProgressStallsAndASlowOneNever()
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    ManualClock clock;
    QtHttpClient http;
    SupportApi api(http, server.url(QString()), clock);

    // Taken whole, then never answered: the watchdog keeps running until the PUT ends.
    const QString small = sparseFile(dir, QStringLiteral("small.bin"), 1000);
    HttpReply silent = json(200, "{}");
    // An hour of real time, so the reply cannot arrive before the watchdog has done its work.
    silent.delayMs = 3'600'000;
    server.setReply("/silent", silent);
    // Created before the upload starts, or the signal could be missed.
    QSignalSpy received(&server, &LoopbackHttpServer::requestReceived);
    QFuture<SupportPieceResult> stalled = api.putPiece(server.url(QStringLiteral("/silent")), small, 1000, 0, nullptr,
                                                       QStringLiteral("text/plain"));
    // The clock moves after the request has arrived. Moved earlier, a block handed over later
    // could re-arm the watchdog and push its deadline back.
    QVERIFY(received.wait(10000));
    // One millisecond before the limit the call is still open; at the limit it ends.
    clock.advance(SupportApi::kUploadStallMs - 1);
    QVERIFY(!stalled.isFinished());
    clock.advance(1);
    const ApiFailure f = failureIn(stalled);
    // A stall has the code of a missing answer, 0, and is told apart by its text.
    QCOMPARE(f.code, 0);
    QCOMPARE(f.error, QStringLiteral("stalled"));

    // Each block handed over re-arms it: far more than the limit in all, never the limit
    // without progress.
    const QString large = sparseFile(dir, QStringLiteral("large.bin"), 8 * 1024 * 1024);
    // 8 × 1,048,576 = 8,388,608: the reply confirms the size of the whole file.
    server.setReply("/slow", json(200, R"({"received":8388608,"complete":true})"));
    int reports = 0;
    const SupportPieceResult slow = awaitFuture(api.putPiece(server.url(QStringLiteral("/slow")), large, 8 * 1024 * 1024, 0,
                                                             [&clock, &reports](qint64) {
                                                                 ++reports;
                                                                 // Stops ten seconds short of the limit; from here on
                                                                 // the upload has the full limit again until the next
                                                                 // report.
                                                                 clock.advance(SupportApi::kUploadStallMs - 10'000);
                                                             },
                                                             QStringLiteral("application/zip")));
    QVERIFY(slow.complete);
    // How many blocks the transfer takes is left open, but without one report the clock would not
    // have moved and nothing would have been tested.
    QVERIFY(reports >= 1);
    // Neither the stalled nor the finished upload leaves its watchdog behind.
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestSupportApi::emptyFileUploadsWholeWithProgressOne()
{
    QTemporaryDir dir;
    const QString empty = sparseFile(dir, QStringLiteral("empty.txt"), 0);
    LoopbackHttpServer server;
    // A 201 without a body is enough for a whole-file upload to succeed.
    server.setReply("/put", HttpReply::withStatus(201));
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    // -1 is no valid fraction, so the 1.0 must come from the callback. 0 of 0 bytes has no
    // quotient, yet the end is still reported as 1.
    double fraction = -1;
    awaitFuture(api.upload(server.url(QStringLiteral("/put")), empty, QStringLiteral("text/plain"),
                           [&fraction](double f) { fraction = f; }));
    QCOMPARE(fraction, 1.0);
    QCOMPARE(server.requests().last().method, QByteArray("PUT"));
    QVERIFY(server.requests().last().body.isEmpty());
}

void TestSupportApi::installIdIsAskedOnceAcrossConcurrentCalls()
{
    LoopbackHttpServer server;
    // Answers any path, so the calls below need no reply of their own.
    server.setFallback([](const testing::HttpRequest&) { return json(200, R"({"thread":{}})"); });
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    int asked = 0;
    // A QPromise cannot be copied, so provider and test hold it through a shared pointer. The test
    // leaves it open until both calls are waiting for the id.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    api.setInstallIdProvider([&asked, promise] {
        ++asked;
        return promise->future();
    });
    QFuture<SupportFetchResult> first = api.fetch(QStringLiteral("t"), QStringLiteral("k"), 0);
    QFuture<SupportFetchResult> second = api.fetch(QStringLiteral("t"), QStringLiteral("k"), 1);
    // The second call joined the question already pending.
    QCOMPARE(asked, 1);
    promise->addResult(std::optional<QString>(kInstallId));
    promise->finish();
    awaitFuture(first);
    awaitFuture(second);
    // Started after the answer: it uses the remembered id and does not ask.
    awaitFuture(api.fetch(QStringLiteral("t"), QStringLiteral("k"), 2));
    QCOMPARE(asked, 1);
    QCOMPARE(server.requests().size(), 3);
    // The two calls started before the id was known carry it as well, so they were held back and
    // not sent without it.
    for (const testing::HttpRequest& r : server.requests())
        QCOMPARE(r.header("x-support-install"), kInstallId.toLatin1());
}

void TestSupportApi::installIdFailureLeavesTheHeaderOutAndAsksAgain()
{
    LoopbackHttpServer server;
    server.setFallback([](const testing::HttpRequest&) { return json(200, R"({"thread":{}})"); });
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    int asked = 0;
    api.setInstallIdProvider([&asked]() -> QFuture<std::optional<QString>> {
        if (++asked == 1) {
            QPromise<std::optional<QString>> failing;
            failing.start();
            failing.setException(Error(QStringLiteral("no folder")));
            // Needed before the local promise goes out of scope: its destructor cancels a future
            // that has not finished.
            failing.finish();
            return failing.future();
        }
        return QtFuture::makeReadyFuture(std::optional<QString>(kInstallId));
    });
    // The request itself succeeds: a failed question costs the header, not the call.
    awaitFuture(api.fetch(QStringLiteral("t"), QStringLiteral("k"), 0));
    QVERIFY(server.requests().last().header("x-support-install").isEmpty());
    // The failure was not remembered, so this call asks again and gets the id.
    awaitFuture(api.fetch(QStringLiteral("t"), QStringLiteral("k"), 0));
    QCOMPARE(server.requests().last().header("x-support-install"), kInstallId.toLatin1());
    QCOMPARE(asked, 2);

    // An answer of nothing is kept: no call of the run carries the header, none asks again.
    SupportApi none(http, server.url(QString()));
    int noneAsked = 0;
    none.setInstallIdProvider([&noneAsked] {
        ++noneAsked;
        return QtFuture::makeReadyFuture(std::optional<QString>());
    });
    awaitFuture(none.fetch(QStringLiteral("t"), QStringLiteral("k"), 0));
    awaitFuture(none.fetch(QStringLiteral("t"), QStringLiteral("k"), 0));
    QCOMPARE(noneAsked, 1);
    QVERIFY(server.requests().last().header("x-support-install").isEmpty());
}

void TestSupportApi::repliesPastTheirCapAreFormatFailures()
{
    LoopbackHttpServer server;
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    // JSON allows trailing spaces, so the reply would be readable without them; its size alone
    // makes it fail.
    const QByteArray padding(SupportApi::kFetchCap, ' ');
    server.setReply("/sync/v1/support/threads/big", json(200, R"({"thread":{}})" + padding));
    QVERIFY(failureIn(api.fetch(QStringLiteral("big"), QStringLiteral("k"), 0)).format);
    // 1 MiB of padding still passes, so the cap for fetches lies above that.
    server.setReply("/sync/v1/support/threads/fits", json(200, R"({"thread":{}})" + QByteArray(1024 * 1024, ' ')));
    QCOMPARE(awaitFuture(api.fetch(QStringLiteral("fits"), QStringLiteral("k"), 0)).seq, 0);
    // Opening a thread goes by another cap. Token and id are both there, so again nothing but the
    // size is at fault.
    server.setReply("/sync/v1/support/threads",
                    json(200, R"({"token":"k","thread":{"id":"t"}})" + QByteArray(SupportApi::kReplyCap, ' ')));
    QVERIFY(failureIn(api.open(JsonObject())).format);
}

void TestSupportApi::idsThatCouldChangeARequestNeverReachTheService()
{
    LoopbackHttpServer server;
    QtHttpClient http;
    SupportApi api(http, server.url(QString()));
    // ".." would climb out of the thread's path, and the "?" in the next id would start a query.
    QVERIFY(failureIn(api.fetch(QStringLiteral("../x"), QStringLiteral("k"), 0)).format);
    QVERIFY(failureIn(api.fetch(QStringLiteral("a?b"), QStringLiteral("k"), 0)).format);
    // A line break in the token would end its header and begin another one.
    QVERIFY(failureIn(api.markRead(QStringLiteral("t"), QStringLiteral("k\r\nx-evil: 1"), 0)).format);
    QVERIFY(failureIn(api.fileUrl(QStringLiteral("t"), QStringLiteral("k"), QStringLiteral("../../x"))).format);
    // Attachment ids travel in the body of a post, yet are held to the same rule.
    QVERIFY(failureIn(api.post(QStringLiteral("t"), QStringLiteral("k"), {QStringLiteral("a/b")}, QString(), {}, QString())).format);
    // Refused before anything is sent: none of the five calls reached the server.
    QCOMPARE(server.requests().size(), 0);

    // Ids the service hands back are checked too.
    server.setReply("/sync/v1/support/threads", json(201, R"({"token":"k","thread":{"id":"a?b"}})"));
    QVERIFY(failureIn(api.open(JsonObject())).format);
    server.setReply("/sync/v1/support/threads/t/uploads",
                    json(201, R"({"attachment":{"id":"../up"},"url":"http://127.0.0.1:1/x"})"));
    QVERIFY(failureIn(api.reserveUpload(QStringLiteral("t"), QStringLiteral("k"), SupportFileKind::file, QStringLiteral("n"), 1,
                                        QStringLiteral("text/plain")))
                .format);
    // A good id is not enough: a reservation without an upload address is a format failure too.
    server.setReply("/sync/v1/support/threads/t/uploads", json(201, R"({"attachment":{"id":"up"}})"));
    QVERIFY(failureIn(api.reserveUpload(QStringLiteral("t"), QStringLiteral("k"), SupportFileKind::file, QStringLiteral("n"), 1,
                                        QStringLiteral("text/plain")))
                .format);
}

void TestSupportApi::sampleServiceRefusesWhatTheServiceRefuses()
{
    LoopbackHttpServer server;
    ManualClock clock;
    SampleSyncService sync(server, clock);
    QtHttpClient http;
    SupportApi api(http, server.url(QString()), clock);
    const SupportThreadOpened t = awaitFuture(api.open(JsonObject()));
    // Gives code -2 when the reservation goes through.
    auto reserve = [&](SupportFileKind kind, qint64 size, const QString& type) {
        return failureIn(api.reserveUpload(t.threadId, t.token, kind, QStringLiteral("x"), size, type));
    };
    // 20,971,520 bytes are 20 MiB: one byte more is refused, the exact size passes.
    ApiFailure f = reserve(SupportFileKind::image, 20971521, QStringLiteral("image/png"));
    QCOMPARE(f.code, 413);
    QCOMPARE(f.error, QStringLiteral("file too large"));
    QCOMPARE(reserve(SupportFileKind::image, 20971520, QStringLiteral("image/png")).code, -2);
    f = reserve(SupportFileKind::file, 10, QStringLiteral("application/x-msdownload"));
    QCOMPARE(f.code, 400);
    QCOMPARE(f.error, QStringLiteral("file type not accepted"));
    // 256 MiB a thread: two videos of 95 MiB fit, with the picture, a third does not.
    QCOMPARE(reserve(SupportFileKind::video, 99614720, QStringLiteral("video/mp4")).code, -2);
    QCOMPARE(reserve(SupportFileKind::video, 99614720, QStringLiteral("video/mp4")).code, -2);
    f = reserve(SupportFileKind::video, 99614720, QStringLiteral("video/mp4"));
    QCOMPARE(f.code, 507);
    QCOMPARE(f.error, QStringLiteral("thread storage is full"));

    sync.setBlocked(t.threadId, true);
    // Blocking stops posts but not reading: the fetch below still succeeds and says that the
    // thread is blocked.
    f = failureIn(api.post(t.threadId, t.token, {}, QStringLiteral("abcdefghij0123456789"), JsonObject(), QStringLiteral("x")));
    QCOMPARE(f.code, 403);
    QCOMPARE(f.error, QStringLiteral("blocked"));
    QVERIFY(awaitFuture(api.fetch(t.threadId, t.token, 0)).blocked);

    // Affects one fetch: the first fails with this status and text, the one after it succeeds.
    sync.failNext(QStringLiteral("fetch"), 503, QStringLiteral("maintenance"));
    f = failureIn(api.fetch(t.threadId, t.token, 0));
    QCOMPARE(f.code, 503);
    QCOMPARE(f.error, QStringLiteral("maintenance"));
    QCOMPARE(failureIn(api.fetch(t.threadId, t.token, 0)).code, -2);
}

QTEST_GUILESS_MAIN(TestSupportApi)
#include "tst_support_api.moc"
