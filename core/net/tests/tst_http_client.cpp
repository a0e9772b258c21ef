/*
 * Runs the real client against a server on the loopback address and checks how calls end, what
 * reaches the server and what is left on disk. The usual path is to script the server, build a
 * request, send it and let finish() run the event loop, which both the client's callbacks and the
 * waiting need. Tests of the file sink look at the target and at the ".part" beside it, often
 * prepared by hand to imitate an earlier transfer. Two tests change the proxy of the whole process
 * and put it back through a scope guard.
 */
#include "core/net/qt_http_client.h"
#include "core/platform/test_mode.h"

#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QTest>

#include <memory>

using sq::HttpCall;
using sq::HttpRequest;
using sq::HttpResult;
using sq::QtHttpClient;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;
using sq::testing::TempAppFolders;
namespace http_error = sq::http_error;

// Lets a reply be stored in a QVariant, which test data columns and QFETCH rely on.
Q_DECLARE_METATYPE(sq::testing::HttpReply)

namespace {

// Runs the event loop until the call ends. After the timeout it returns a made-up error, so a
// stuck call shows up as a failed comparison rather than a hang.
HttpResult finish(const HttpCall& call, int timeoutMs = 10000)
{
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, timeoutMs))
        return HttpResult{QStringLiteral("test: no result"), {}, 0, {}, {}, {}, 0, 0, {}, {}};
    return call.result().result();
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated. It also makes a
// shorter result the beginning of a longer one: randomBytes(600) equals the first 600 bytes of
// randomBytes(1200).
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A partial write counts as failure. The file is closed on return, so the client sees the complete
// content.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Borrows a port from a server that is destroyed at the end of the inner block, so nothing should
// be listening there when the client connects.
QUrl refusedUrl()
{
    quint16 port = 0;
    {
        LoopbackHttpServer server;
        port = server.port();
    }
    return QUrl(QStringLiteral("http://127.0.0.1:%1/gone").arg(port));
}

} // namespace

class HttpClientTest : public QObject
{
    Q_OBJECT

private slots:
    // Plain http passes for loopback hosts alone. The rows that look like loopback,
    // "127.0.0.1.example.com" and "localhost.example.com", would slip through a check that
    // compared only the start of the host.
    void permitsOnlyHttpsAndLoopback_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("permitted");
        QTest::newRow("https anywhere") << "https://example.com/a.json" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http loopback /8") << "http://127.5.6.7/x" << true;
        // Host names are compared without regard to case.
        QTest::newRow("http localhost") << "http://LocalHost:99/x" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:99/x" << true;
        QTest::newRow("http elsewhere") << "http://example.com/x" << false;
        QTest::newRow("http private net") << "http://10.0.0.1/x" << false;
        QTest::newRow("http other v6") << "http://[::2]/x" << false;
        QTest::newRow("loopback-looking name") << "http://127.0.0.1.example.com/x" << false;
        QTest::newRow("localhost suffix") << "http://localhost.example.com/x" << false;
        QTest::newRow("ftp loopback") << "ftp://127.0.0.1/x" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        // Being https is not enough: an address without a host is refused.
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("empty") << "" << false;
    }

    void permitsOnlyHttpsAndLoopback()
    {
        QFETCH(QString, url);
        QFETCH(bool, permitted);
        QCOMPARE(sq::isPermittedHttpUrl(QUrl(url)), permitted);
    }

    // Each way a call can end, against the loopback server.
    void endsWithTypedOutcome_data()
    {
        QTest::addColumn<HttpReply>("reply");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("startMs");
        QTest::addColumn<int>("stallMs");
        // In the rows below a deadline of 0 means none, and a cap of -1 means the request sets
        // none.
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("status");

        const QByteArray body = randomBytes(1000);
        // The 1500 ms delay is far beyond the 200 ms start limit of the row that uses it.
        HttpReply slow = HttpReply::ok(body);
        slow.delayMs = 1500;
        // Sends 100 of the 1000 bytes and then goes silent, while the next reply closes the
        // connection at the same point. The two must end with different errors, "stalled" and
        // "dropped".
        HttpReply stall = HttpReply::ok(body);
        stall.stallAfterBytes = 100;
        HttpReply drop = HttpReply::ok(body);
        drop.dropAfterBytes = 100;
        // Ten pieces, 60 ms apart, take over half a second. That is too long for the 250 ms
        // deadline, yet each gap is well within a stall limit of 300 ms, so the same reply fails
        // one row and passes another.
        HttpReply trickle = HttpReply::ok(body);
        trickle.chunkBytes = 100;
        trickle.chunkIntervalMs = 60;

        QTest::newRow("ok") << HttpReply::ok(body) << false << 2000 << 2000 << 0 << qint64(-1) << "" << 200;
        QTest::newRow("connection refused") << HttpReply() << true << 2000 << 2000 << 0 << qint64(-1) << "offline" << 0;
        // The status is 0 because no answer had begun. In the rows that fail in mid-body the head
        // had arrived, so they keep 200.
        QTest::newRow("slow start") << slow << false << 200 << 2000 << 0 << qint64(-1) << "timeout" << 0;
        QTest::newRow("stall mid-body") << stall << false << 2000 << 200 << 0 << qint64(-1) << "stalled" << 200;
        QTest::newRow("dropped mid-body") << drop << false << 2000 << 2000 << 0 << qint64(-1) << "dropped" << 200;
        QTest::newRow("past the deadline") << trickle << false << 2000 << 2000 << 250 << qint64(-1) << "timeout" << 200;
        QTest::newRow("slow but flowing") << trickle << false << 2000 << 300 << 0 << qint64(-1) << "" << 200;
        QTest::newRow("404") << HttpReply::withStatus(404, "no such file") << false << 2000 << 2000 << 0 << qint64(-1) << "http-404" << 404;
        QTest::newRow("500") << HttpReply::withStatus(500) << false << 2000 << 2000 << 0 << qint64(-1) << "http-500" << 500;
        // The cap is inclusive: 1000 bytes fail against 999 and pass against 1000 in the next row.
        QTest::newRow("over the cap") << HttpReply::ok(body) << false << 2000 << 2000 << 0 << qint64(999) << "too-large" << 200;
        QTest::newRow("at the cap") << HttpReply::ok(body) << false << 2000 << 2000 << 0 << qint64(1000) << "" << 200;
    }

    void endsWithTypedOutcome()
    {
        QFETCH(HttpReply, reply);
        QFETCH(bool, refused);
        QFETCH(int, startMs);
        QFETCH(int, stallMs);
        QFETCH(int, deadlineMs);
        QFETCH(qint64, cap);
        QFETCH(QString, error);
        QFETCH(int, status);

        LoopbackHttpServer server;
        server.setReply("/file", reply);
        HttpRequest request = HttpRequest::get(refused ? refusedUrl() : server.url(QStringLiteral("/file")));
        request.timeouts(startMs, stallMs, deadlineMs);
        // Without this call the client's own default applies.
        if (cap >= 0)
            request.cap(cap);

        QtHttpClient client;
        const HttpResult result = finish(client.send(request));
        QCOMPARE(result.error, error);
        QCOMPARE(result.status, status);
        // The body is compared on success and on refusals. For stalls, drops, timeouts and the
        // cap, only the error and the status are checked.
        if (error.isEmpty())
            QCOMPARE(result.body, reply.body);
        if (status >= 400)
            QCOMPARE(result.body, reply.body); // services explain refusals in the body
    }

    void blockedAddressIsNeverSent()
    {
        // The loopback server stands in as the proxy of every request, so it would see any
        // request that the client let out.
        LoopbackHttpServer proxy;
        // The proxy is set for the whole process. The guard below restores it even when a failed
        // check returns early, so later tests are not sent through a server that no longer exists.
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        auto restore = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });

        // A control request from a plain manager. Without it, seeing no request from the client
        // would prove nothing, as the proxy might not be in use at all.
        QNetworkAccessManager plain;
        std::unique_ptr<QNetworkReply> control(plain.get(QNetworkRequest(QUrl(QStringLiteral("http://example.com/probe")))));
        QTRY_VERIFY(control->isFinished());
        QCOMPARE(proxy.requests().size(), 1); // the proxy does see what is sent

        QtHttpClient client;
        const HttpResult result = finish(client.get(QUrl(QStringLiteral("http://example.com/x"))));
        QCOMPARE(result.error, QString(http_error::blocked));
        QCOMPARE(result.status, 0);
        // Leaves time for a stray request to arrive; the count must still be the one from the
        // control.
        QTest::qWait(100);
        QCOMPARE(proxy.requests().size(), 1);
    }

    // Under the test runner no call leaves the machine: a permitted address elsewhere ends as
    // "offline" at once, and the proxy standing in for the network sees nothing.
    void testModeSendsNothingElsewhere()
    {
        // The test depends on this: outside test mode the request below would be sent.
        QVERIFY(sq::isTestMode());
        LoopbackHttpServer proxy;
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        auto restore = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });

        QtHttpClient client;
        const HttpResult result = finish(client.get(QUrl(QStringLiteral("https://example.com/x.json"))));
        // The address is a permitted one, so the error is "offline" and not "blocked".
        QCOMPARE(result.error, QString(http_error::offline));
        QVERIFY2(result.detail.startsWith(u"test mode"), qPrintable(result.detail));
        QTest::qWait(100);
        QCOMPARE(proxy.requests().size(), 0);
        // The loopback check accepts http and https alike, and is not fooled by a host that merely
        // begins with a loopback address.
        QVERIFY(sq::isLoopbackHttpUrl(QUrl(QStringLiteral("http://localhost:8080/a"))));
        QVERIFY(sq::isLoopbackHttpUrl(QUrl(QStringLiteral("https://[::1]/a"))));
        QVERIFY(!sq::isLoopbackHttpUrl(QUrl(QStringLiteral("https://127.0.0.1.example.com/a"))));
    }

    void followsRedirectsOnlyWherePermitted_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("error");
        // A redirect that is not followed to its end reports status 0 and no body, not the 302
        // that led there. Only the kept redirect shows its own status and body.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("relative, followed") << QByteArray("/target") << false << "" << 200 << QByteArray("arrived");
        // "/start" points to itself, so only the limit can end this row.
        QTest::newRow("loop, capped") << QByteArray("/start") << false << "redirects" << 0 << QByteArray();
        QTest::newRow("to plain http elsewhere") << QByteArray("http://example.com/target") << false << "blocked" << 0 << QByteArray();
        // The host is loopback, but the scheme is not http or https, so the policy refuses it.
        QTest::newRow("to another scheme") << QByteArray("ftp://127.0.0.1/target") << false << "blocked" << 0 << QByteArray();
        // Tests run in test mode, where nothing leaves the machine.
        QTest::newRow("to https elsewhere, in test mode") << QByteArray("https://example.com/target") << false << "offline" << 0 << QByteArray();
        QTest::newRow("kept") << QByteArray("/target") << true << "" << 302 << QByteArray("moved");
    }

    void followsRedirectsOnlyWherePermitted()
    {
        QFETCH(QByteArray, location);
        QFETCH(bool, keep);
        QFETCH(QString, error);
        QFETCH(int, status);
        QFETCH(QByteArray, body);

        LoopbackHttpServer server;
        HttpReply moved = HttpReply::withStatus(302, "moved");
        moved.headers.append({QByteArray("Location"), location});
        server.setReply("/start", moved);
        server.setReply("/target", HttpReply::ok("arrived"));

        QtHttpClient client;
        HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/start")));
        // Three redirects may be followed after the first request, so the looping row reaches
        // "/start" 1 + 3 = 4 times before it ends, which is the count checked at the bottom.
        request.maxRedirects = 3;
        if (keep)
            request.keepRedirects();
        const HttpResult result = finish(client.send(request));
        QVERIFY2(result.error == error, qPrintable(result.describe()));
        QCOMPARE(result.status, status);
        QCOMPARE(result.body, body);
        // With the redirect kept, the caller gets the Location as the server sent it, still
        // relative.
        if (keep)
            QCOMPARE(result.header("location"), location);
        if (error == u"redirects")
            QCOMPARE(server.requestCount("/start"), 4);
    }

    // A transfer cut off mid-body continues from its ".part" and ends byte-identical.
    void resumesPartFileWithRange_data()
    {
        // The client asks for a range in both rows. The server's status decides whether the
        // ".part" is continued or written anew.
        QTest::addColumn<bool>("serverHonoursRange");
        QTest::newRow("206 appends") << true;
        QTest::newRow("200 rewrites") << false;
    }

    void resumesPartFileWithRange()
    {
        QFETCH(bool, serverHonoursRange);
        const QByteArray body = randomBytes(50000);
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("cache/audio/001.mp3"));

        LoopbackHttpServer server;
        HttpReply cut = HttpReply::ok(body);
        // The first transfer gets 20000 of 50000 bytes and then stalls, which leaves a real
        // ".part" for the second one.
        cut.stallAfterBytes = 20000;
        server.setReply("/001.mp3", cut);
        QtHttpClient client;
        HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/001.mp3")));
        // The short stall limit of 300 ms keeps the first transfer from holding up the test.
        request.toFile(target).timeouts(2000, 300);

        const HttpResult first = finish(client.send(request));
        QCOMPARE(first.error, QString(http_error::stalled));
        QCOMPARE(first.filePath, target + QStringLiteral(".part"));
        QCOMPARE(QFileInfo(first.filePath).size(), 20000);
        QVERIFY(!QFileInfo::exists(target));

        HttpReply whole = HttpReply::ok(body);
        whole.acceptRanges = serverHonoursRange;
        server.setReply("/001.mp3", whole);
        QList<qint64> progress;
        // The same request is sent again, so the target and with it the ".part" are unchanged;
        // only this callback is new.
        request.onProgress = [&](qint64 received, std::optional<qint64>) { progress.append(received); };
        const HttpResult second = finish(client.send(request));

        QCOMPARE(second.error, QString());
        // Byte positions count from 0, so with 20000 bytes on disk the next one wanted is number
        // 20000.
        QCOMPARE(server.requests().last().header("range"), QByteArray("bytes=20000-"));
        QCOMPARE(second.status, serverHonoursRange ? 206 : 200);
        // resumedFrom and received add up to the full size in both rows: 20000 + 30000 or 0 +
        // 50000. total is the size of the whole file, not of the remainder.
        QCOMPARE(second.resumedFrom, serverHonoursRange ? 20000 : 0);
        QCOMPARE(second.received, serverHonoursRange ? 30000 : 50000);
        QCOMPARE(second.total, std::optional<qint64>(50000));
        QCOMPARE(second.filePath, target);
        QVERIFY(readFile(target) == body);
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".part")));
        QVERIFY(!progress.isEmpty());
        // Progress starts from what is already on disk, so a resumed transfer does not begin at 0.
        QCOMPARE(progress.first(), serverHonoursRange ? 20000 : 0);
        QCOMPARE(progress.last(), 50000);
    }

    // If-Range goes only with the Range of a resumed part; the hook before the body sees the
    // answer's head first, and a fault it reports ends the call before a byte is written.
    void fileSinkSendsIfRangeAndAsksBeforeTheBody()
    {
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("pack.bin"));
        const QByteArray body = randomBytes(3000);
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(body);
        reply.etag = "\"e1\"";
        server.setReply("/pack.bin", reply);
        QtHttpClient client;

        HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/pack.bin")));
        request.toFile(target);
        request.ifRange = "\"e1\"";
        // Leaves the bytes in the ".part", where each step below can inspect them.
        request.finalize = false;
        QList<qint64> partSizes;
        QByteArray seenTag;
        // Notes the size of the ".part" at the moment of the call, which shows whether the file
        // had been touched by then.
        request.beforeBody = [&](const HttpResult& head) -> std::optional<sq::HttpFileFault> {
            partSizes.append(QFileInfo(target + QStringLiteral(".part")).size());
            seenTag = head.header("etag");
            return std::nullopt;
        };
        QCOMPARE(finish(client.send(request)).error, QString());
        // There was no ".part" yet, so no range was asked for and the tag stayed out of the
        // request.
        QVERIFY(server.requests().last().header("if-range").isEmpty());
        QCOMPARE(seenTag, QByteArray("\"e1\""));

        // Replaces the complete ".part" with its first 1000 bytes, so that there is something to
        // resume.
        QVERIFY(writeFile(target + QStringLiteral(".part"), body.left(1000)));
        const HttpResult resumed = finish(client.send(request));
        QCOMPARE(server.requests().last().header("if-range"), QByteArray("\"e1\""));
        QCOMPARE(resumed.status, 206);
        // Still 1000 bytes when the hook ran, so nothing had been appended before it was asked.
        QCOMPARE(partSizes.last(), 1000);
        QVERIFY(readFile(target + QStringLiteral(".part")) == body);

        // A changed file (another tag) comes back whole.
        request.ifRange = "\"old\"";
        // The tag no longer matches, so the server answers 200 with all 3000 bytes. The 1000 bytes
        // on disk must be replaced, not added to.
        QVERIFY(writeFile(target + QStringLiteral(".part"), body.left(1000)));
        QCOMPARE(finish(client.send(request)).status, 200);
        QVERIFY(readFile(target + QStringLiteral(".part")) == body);

        // The error number is arbitrary to the client, which should pass it through to the result
        // unchanged.
        request.beforeBody = [](const HttpResult&) -> std::optional<sq::HttpFileFault> {
            return sq::HttpFileFault{QStringLiteral("meta not written"), 28};
        };
        QVERIFY(writeFile(target + QStringLiteral(".part"), "kept"));
        request.ifRange.clear();
        const HttpResult refused = finish(client.send(request));
        QCOMPARE(refused.error, QString(http_error::storage));
        QCOMPARE(refused.detail, QStringLiteral("meta not written"));
        QCOMPARE(refused.osError, 28);
        // The four bytes survive: the call ended before the file was truncated or written.
        QCOMPARE(readFile(target + QStringLiteral(".part")), QByteArray("kept"));
    }

    void fileSinkReportsTheSystemErrorOfAFullDisk()
    {
        // On Linux this device opens normally and fails each write with "no space left", which
        // imitates a full disk without filling one.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("pack.bin"));
        // The link takes the place of the ".part", so the client's writes go through it to the
        // device.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), target + QStringLiteral(".part")));
        LoopbackHttpServer server;
        server.setReply("/pack.bin", HttpReply::ok(randomBytes(3000)));
        QtHttpClient client;
        HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/pack.bin")));
        request.toFile(target, false);
        const HttpResult result = finish(client.send(request));
        QCOMPARE(result.error, QString(http_error::storage));
        QCOMPARE(result.osError, 28); // ENOSPC
        // Removes the link, not the device it points to.
        QFile::remove(target + QStringLiteral(".part"));
    }

    void refusesAnswerForAnotherRange()
    {
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("pack.bin"));
        // Ten bytes on disk make the client ask for the file from byte 10 on.
        QVERIFY(writeFile(target + QStringLiteral(".part"), "0123456789"));

        LoopbackHttpServer server;
        // The server answers 206 but with bytes 0-15. Appending them would give 26 bytes with the
        // first ten repeated, so the call must fail and leave the ".part" alone.
        HttpReply wrong = HttpReply::withStatus(206, "0123456789abcdef");
        wrong.headers.append({QByteArray("Content-Range"), QByteArray("bytes 0-15/16")});
        server.setReply("/pack.bin", wrong);
        QtHttpClient client;
        const HttpResult result = finish(client.send(HttpRequest::get(server.url(QStringLiteral("/pack.bin"))).toFile(target)));

        QCOMPARE(result.error, QString(http_error::badRange));
        QCOMPARE(readFile(target + QStringLiteral(".part")), QByteArray("0123456789"));
        QVERIFY(!QFileInfo::exists(target));
    }

    void fileSinkKeepsPartOnRefusalAndCountsItInTheCap()
    {
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("pack.bin"));
        // Stands for 600 bytes from an earlier transfer; both calls below must leave them as they
        // are.
        QVERIFY(writeFile(target + QStringLiteral(".part"), randomBytes(600)));
        LoopbackHttpServer server;
        server.setReply("/pack.bin", HttpReply::ok(randomBytes(1200)));
        server.setReply("/missing.bin", HttpReply::withStatus(404, "gone"));
        QtHttpClient client;

        const HttpResult refused = finish(client.send(HttpRequest::get(server.url(QStringLiteral("/missing.bin"))).toFile(target)));
        QCOMPARE(refused.error, QStringLiteral("http-404"));
        // The text of a refusal goes to the result's body even with a file sink, and so never
        // mixes with the file's bytes.
        QCOMPARE(refused.body, QByteArray("gone"));
        QCOMPARE(QFileInfo(target + QStringLiteral(".part")).size(), 600);

        HttpRequest capped = HttpRequest::get(server.url(QStringLiteral("/pack.bin")));
        // The file is 1200 bytes in total. The 600 still to come would fit under the cap of 1000
        // on their own, but those already on disk count as well.
        capped.toFile(target).cap(1000);
        const HttpResult tooLarge = finish(client.send(capped));
        QCOMPARE(tooLarge.error, QString(http_error::tooLarge));
        QCOMPARE(QFileInfo(target + QStringLiteral(".part")).size(), 600);
    }

    void leavesPartForCallerWhenNotFinalised()
    {
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("words.bin"));
        LoopbackHttpServer server;
        server.setReply("/words.bin", HttpReply::ok("word bytes"));
        QtHttpClient client;
        HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/words.bin")));
        // The caller wants to do the last step itself, so success reports the ".part" as the path
        // and creates no target.
        request.toFile(target).finalize = false;

        const HttpResult result = finish(client.send(request));
        QVERIFY(result.ok());
        QCOMPARE(result.filePath, target + QStringLiteral(".part"));
        QCOMPARE(readFile(result.filePath), QByteArray("word bytes"));
        QVERIFY(!QFileInfo::exists(target));
    }

    void reportsUnwritableFile()
    {
        TempAppFolders folders;
        const QString blocker = folders.file(QStringLiteral("plain-file"));
        // A plain file where the target's path needs a folder, so the folder cannot be made and
        // the call must end as a storage error with some explanation.
        QVERIFY(writeFile(blocker, "x"));
        LoopbackHttpServer server;
        server.setReply("/a", HttpReply::ok("abc"));
        QtHttpClient client;
        const HttpResult result = finish(client.send(
            HttpRequest::get(server.url(QStringLiteral("/a"))).toFile(blocker + QStringLiteral("/inside/a"))));
        QCOMPARE(result.error, QString(http_error::storage));
        QVERIFY(!result.detail.isEmpty());
    }

    void deliversBodyInChunks()
    {
        const QByteArray body = randomBytes(10000);
        LoopbackHttpServer server;
        HttpReply trickle = HttpReply::ok(body);
        // Ten pieces, 10 ms apart. The network may join some of them, so the test asks for more
        // than one chunk and not for exactly ten.
        trickle.chunkBytes = 1000;
        trickle.chunkIntervalMs = 10;
        server.setReply("/stream", trickle);

        QtHttpClient client;
        QByteArray joined;
        int chunks = 0;
        std::optional<qint64> lastTotal;
        qint64 lastReceived = -1;
        HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/stream")));
        request.inChunks([&](const QByteArray& chunk) {
            joined += chunk;
            ++chunks;
        });
        request.onProgress = [&](qint64 received, std::optional<qint64> total) {
            // A failed check in here returns from the lambda alone; the test runs on but is still
            // marked as failed.
            QVERIFY(received >= lastReceived);
            lastReceived = received;
            lastTotal = total;
        };
        const HttpResult result = finish(client.send(request));

        QVERIFY(result.ok());
        QVERIFY(joined == body);
        QVERIFY(chunks > 1);
        // Chunks handed to the callback are not collected in the result as well.
        QVERIFY(result.body.isEmpty());
        QCOMPARE(result.received, 10000);
        QCOMPARE(lastReceived, 10000);
        QCOMPARE(lastTotal, std::optional<qint64>(10000));
    }

    void cancelEndsCallAndSilencesCallbacks()
    {
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("long.bin"));
        LoopbackHttpServer server;
        // A hundred pieces, 20 ms apart, last about two seconds, so each cancel below comes while
        // data is still flowing.
        HttpReply trickle = HttpReply::ok(randomBytes(100000));
        trickle.chunkBytes = 1000;
        trickle.chunkIntervalMs = 20;
        server.setReply("/long", trickle);
        QtHttpClient client;

        int chunksAfterCancel = 0;
        bool cancelled = false;
        // Declared before the request because the chunk callback cancels through it. It is
        // assigned in time, since callbacks arrive from the event loop and never inside send().
        HttpCall streamed;
        HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/long")));
        // Cancels from within the first chunk; any further chunk is counted as an error.
        request.inChunks([&](const QByteArray&) {
            if (cancelled)
                ++chunksAfterCancel;
            else if (!cancelled) {
                cancelled = true;
                streamed.cancel();
            }
        });
        streamed = client.send(request);
        const HttpResult first = finish(streamed);
        QCOMPARE(first.error, QString(http_error::cancelled));
        // About five more pieces would arrive in this time if the transfer were still delivering.
        QTest::qWait(100);
        QCOMPARE(chunksAfterCancel, 0);

        // cancelAll stops every call; a file sink keeps its ".part" for a later resume.
        const HttpCall toFile = client.send(HttpRequest::get(server.url(QStringLiteral("/long"))).toFile(target));
        const HttpCall inMemory = client.get(server.url(QStringLiteral("/long")));
        // Waits for bytes on disk; otherwise the cancel could come before the ".part" exists and
        // the check for it would fail.
        QTRY_VERIFY(QFileInfo(target + QStringLiteral(".part")).size() > 0);
        client.cancelAll();
        QCOMPARE(finish(toFile).error, QString(http_error::cancelled));
        QCOMPARE(finish(inMemory).error, QString(http_error::cancelled));
        QVERIFY(QFileInfo::exists(target + QStringLiteral(".part")));
        QVERIFY(!QFileInfo::exists(target));
    }

    void destroyingClientEndsItsCalls()
    {
        LoopbackHttpServer server;
        HttpReply slow = HttpReply::ok("late");
        // Long enough that the call cannot end by itself before the client is destroyed.
        slow.delayMs = 5000;
        server.setReply("/slow", slow);
        // Declared outside the block so that it outlives its client.
        HttpCall call;
        {
            QtHttpClient client;
            call = client.get(server.url(QStringLiteral("/slow")));
            // Makes sure the request has reached the server, so the client is destroyed with a
            // call really in flight.
            QTRY_COMPARE(server.requestCount("/slow"), 1);
        }
        // Checked without running the event loop, so the destructor itself must have ended the
        // call before returning.
        QVERIFY(call.isFinished());
        QCOMPARE(call.result().result().error, QString(http_error::cancelled));
    }

    void postsJsonBody()
    {
        LoopbackHttpServer server;
        // Answers with the size of the body it received, so the response alone shows that the
        // payload arrived whole.
        server.setHandler("/v1/crashes", [](const sq::testing::HttpRequest& request) {
            return HttpReply::ok("{\"received\":" + QByteArray::number(request.body.size()) + "}",
                                 "application/json");
        });
        QtHttpClient client;
        const QByteArray payload = "{\"message\":\"boom\",\"count\":3}";
        const HttpResult result = finish(client.send(
            HttpRequest::post(server.url(QStringLiteral("/v1/crashes")), payload).header("X-Support-Install", "abc")));

        QVERIFY(result.ok());
        QCOMPARE(result.body, "{\"received\":" + QByteArray::number(payload.size()) + "}");
        const sq::testing::HttpRequest seen = server.requests().last();
        QCOMPARE(seen.method, QByteArray("POST"));
        QCOMPARE(seen.body, payload);
        // The test never sets this header: post() supplies it.
        QCOMPARE(seen.header("content-type"), QByteArray("application/json"));
        QCOMPARE(seen.header("x-support-install"), QByteArray("abc"));
    }

    void postRedirectedBy303ContinuesAsGet()
    {
        LoopbackHttpServer server;
        // A 303 tells the client to fetch the new address with GET, whatever the first method was.
        HttpReply seeOther = HttpReply::withStatus(303);
        seeOther.headers.append({QByteArray("Location"), QByteArray("/v1/result")});
        server.setReply("/v1/submit", seeOther);
        // Echoes the method and the body size, so "GET 0" below proves that the POST became a GET
        // and left its body behind.
        server.setHandler("/v1/result", [](const sq::testing::HttpRequest& request) {
            return HttpReply::ok(request.method + ' ' + QByteArray::number(request.body.size()));
        });
        QtHttpClient client;
        const HttpResult result = finish(client.send(HttpRequest::post(server.url(QStringLiteral("/v1/submit")), "{\"a\":1}")));
        QVERIFY2(result.ok(), qPrintable(result.describe()));
        QCOMPARE(result.body, QByteArray("GET 0"));
        // The result carries the address that finally answered, not the one requested.
        QCOMPARE(result.url, server.url(QStringLiteral("/v1/result")));
    }

    void uploadsFileSlice()
    {
        TempAppFolders folders;
        const QString source = folders.file(QStringLiteral("voice.m4a"));
        const QByteArray bytes = randomBytes(5000);
        QVERIFY(writeFile(source, bytes));
        LoopbackHttpServer server;
        server.setReply("/upload", HttpReply::ok("{\"received\":1500}"));
        QtHttpClient client;

        HttpRequest request;
        request.method = sq::HttpMethod::Put;
        request.url = server.url(QStringLiteral("/upload"));
        // An offset and a length: bytes 1000 to 2499 of the 5000 in the file.
        request.uploadFile = sq::HttpUploadFile{source, 1000, 1500};
        request.header("Content-Type", "audio/mp4").header("x-upload-offset", "1000");
        qint64 sent = 0;
        request.onUploadProgress = [&](qint64 done, qint64 total) {
            // The total is the length of the slice, not the size of the file.
            QCOMPARE(total, 1500);
            sent = done;
        };
        const HttpResult result = finish(client.send(request));

        QVERIFY2(result.ok(), qPrintable(result.describe()));
        QCOMPARE(server.requests().last().method, QByteArray("PUT"));
        QVERIFY(server.requests().last().body == bytes.mid(1000, 1500));
        QCOMPARE(sent, 1500);

        // The slice would end at 6000, past the 5000 bytes of the file, so the call fails as a
        // storage error rather than sending a shorter body.
        request.uploadFile = sq::HttpUploadFile{source, 4000, 2000};
        QCOMPARE(finish(client.send(request)).error, QString(http_error::storage));
    }

    void headGivesHeadersOnly()
    {
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(randomBytes(4096));
        reply.headers.append({QByteArray("ETag"), QByteArray("\"v7\"")});
        server.setReply("/surah.mp3", reply);
        QtHttpClient client;
        // The cap of 10 is far below the announced 4096 bytes. It must not fail the call, because
        // a HEAD answer brings no body.
        const HttpResult result = finish(client.send(HttpRequest::head(server.url(QStringLiteral("/surah.mp3"))).cap(10)));
        QVERIFY2(result.ok(), qPrintable(result.describe()));
        QCOMPARE(result.header("etag"), QByteArray("\"v7\""));
        // The size comes from the headers alone, which lets a caller learn it without a download.
        QCOMPARE(result.total, std::optional<qint64>(4096));
        QVERIFY(result.body.isEmpty());
    }
};

// Starts a QCoreApplication without a GUI, which provides the event loop that the client and the
// waiting need.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "tst_http_client.moc"
