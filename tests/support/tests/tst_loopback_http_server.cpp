/*
 * Checks the loopback server from the client's side: scripted replies, ranges, stalls, drops,
 * trickled bodies, handlers and the read-only folder. Tests start a server of their own, script
 * it, and send a request through the shared network manager or a raw socket. Client and server
 * share one thread, so waits must run the event loop (QTRY_*, qWait, qWaitFor); a blocking wait
 * would keep the server from answering.
 */
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QTcpSocket>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake; the helpers stay outside that section.
class LoopbackHttpServerTest : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_network;

    // The caller owns the reply. It is still in flight on return, so the test must wait for it; an
    // empty range sends no Range header.
    std::unique_ptr<QNetworkReply> get(const QUrl& url, const QByteArray& range = {})
    {
        QNetworkRequest request(url);
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        return std::unique_ptr<QNetworkReply>(m_network.get(request));
    }

    // A request line sent as it stands (the network manager would tidy "..").
    static QByteArray rawStatusAndBody(const LoopbackHttpServer& server, const QByteArray& method, const QByteArray& target)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        // Runs the event loop while waiting, which the server on this thread needs too.
        if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000))
            return {};
        socket.write(method + ' ' + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray answer;
        // Whatever came before the server closed, or the wait ran out, is what the test compares.
        static_cast<void>(QTest::qWaitFor([&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }, 5000));
        answer += socket.readAll();
        // Skips the nine characters of "HTTP/1.1 " and takes the three digits after them:
        // "HTTP/1.1 404 ..." gives "404".
        const QByteArray status = answer.left(answer.indexOf("\r\n")).mid(9, 3);
        // The body starts past the four bytes of "\r\n\r\n" that end the headers. With no body the
        // result ends in the space, as in "200 ".
        return status + ' ' + answer.mid(answer.indexOf("\r\n\r\n") + 4);
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A body of 1000 bytes whose byte at offset n is the digit n % 10, so a slice can be checked
    // against its offset: 995 to 999 reads "56789".
    static QByteArray digits()
    {
        QByteArray body;
        for (int i = 0; i < 1000; ++i)
            body += char('0' + i % 10);
        return body;
    }

private slots:
    void servesAFolderReadOnly_data();
    void servesAFolderReadOnly();
    void headAnswersTheLengthWithoutABody();

    void listensOnLoopbackOnly()
    {
        LoopbackHttpServer server;
        QVERIFY(server.isListening());
        QCOMPARE(server.url().host(), QStringLiteral("127.0.0.1"));
        QVERIFY(server.port() > 0);
    }

    void answersScriptedReplyAndRecordsRequest()
    {
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok("hello", "text/plain");
        reply.headers.append({QByteArray("ETag"), QByteArray("\"v1\"")});
        server.setReply("/greeting", reply);

        // The reply is registered without a query, so the lookup and the count below must go by
        // path alone.
        QNetworkRequest request(server.url(QStringLiteral("/greeting?d=2026-12-15")));
        request.setRawHeader("X-Probe", "yes");
        std::unique_ptr<QNetworkReply> answer(m_network.get(request));
        QTRY_VERIFY(answer->isFinished());

        QCOMPARE(answer->error(), QNetworkReply::NoError);
        QCOMPARE(answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(answer->readAll(), QByteArray("hello"));
        QCOMPARE(answer->rawHeader("ETag"), QByteArray("\"v1\""));
        QCOMPARE(server.requestCount("/greeting"), 1);
        QCOMPARE(server.requests().first().query, QByteArray("d=2026-12-15"));
        QCOMPARE(server.requests().first().header("X-Probe"), QByteArray("yes"));
    }

    void unknownPathAnswers404()
    {
        LoopbackHttpServer server;
        auto answer = get(server.url(QStringLiteral("/missing")));
        QTRY_VERIFY(answer->isFinished());
        QCOMPARE(answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    void answersRangeRequests_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("length");

        QTest::newRow("closed") << QByteArray("bytes=10-19") << 206 << QByteArray("bytes 10-19/1000") << 10 << 10;
        QTest::newRow("open end") << QByteArray("bytes=990-") << 206 << QByteArray("bytes 990-999/1000") << 990 << 10;
        // Counts from the end: the last 5 of 1000 bytes start at 1000 - 5 = 995.
        QTest::newRow("suffix") << QByteArray("bytes=-5") << 206 << QByteArray("bytes 995-999/1000") << 995 << 5;
        // The end is cut to the last byte, 999, which leaves 999 - 995 + 1 = 5 bytes.
        QTest::newRow("end past size") << QByteArray("bytes=995-5000") << 206 << QByteArray("bytes 995-999/1000") << 995 << 5;
        // Offsets run from 0 to 999, so 1000 is already out of range. The 416 names only the total
        // size, and first and length of 0 make the expected body empty.
        QTest::newRow("start past size") << QByteArray("bytes=1000-") << 416 << QByteArray("bytes */1000") << 0 << 0;
        QTest::newRow("reversed") << QByteArray("bytes=20-10") << 416 << QByteArray("bytes */1000") << 0 << 0;
    }

    void answersRangeRequests()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(int, first);
        QFETCH(int, length);

        LoopbackHttpServer server;
        server.setReply("/audio.mp3", HttpReply::ok(digits(), "audio/mpeg"));
        auto answer = get(server.url(QStringLiteral("/audio.mp3")), range);
        QTRY_VERIFY(answer->isFinished());

        QCOMPARE(answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QCOMPARE(answer->rawHeader("Content-Range"), contentRange);
        QCOMPARE(answer->readAll(), digits().mid(first, length));
    }

    void stalledReplyStallsWithConnectionOpen()
    {
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(digits());
        reply.stallAfterBytes = 100;
        server.setReply("/stall", reply);

        auto answer = get(server.url(QStringLiteral("/stall")));
        QByteArray received;
        // The reply does not finish while the server stalls, so its bytes are gathered as they
        // come; readAll() takes them out of the reply, hence the running total.
        connect(answer.get(), &QNetworkReply::readyRead, this, [&] { received += answer->readAll(); });
        QTRY_COMPARE(received.size(), 100);

        // Nothing more arrives and the reply never finishes while the server holds on.
        QTest::qWait(400);
        QCOMPARE(received, digits().left(100));
        QVERIFY(!answer->isFinished());
        QCOMPARE(server.openConnections(), 1);

        // Ends the reply after 100 of its 1000 bytes, which the client must report as an error and
        // not as a short success.
        server.closeAll();
        QTRY_VERIFY(answer->isFinished());
        QVERIFY(answer->error() != QNetworkReply::NoError);
    }

    void droppedConnectionEndsReplyWithError()
    {
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(digits());
        reply.dropAfterBytes = 300;
        server.setReply("/drop", reply);

        auto answer = get(server.url(QStringLiteral("/drop")));
        QTRY_VERIFY(answer->isFinished());
        QCOMPARE(answer->error(), QNetworkReply::RemoteHostClosedError);
    }

    void delaysAndTricklesBody()
    {
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(digits());
        reply.delayMs = 150;
        // 1000 bytes in pieces of 250 make four pieces, 30 ms apart, once the 150 ms delay is
        // over.
        reply.chunkBytes = 250;
        reply.chunkIntervalMs = 30;
        server.setReply("/slow", reply);

        QElapsedTimer clock;
        clock.start();
        auto answer = get(server.url(QStringLiteral("/slow")));
        // Attached after the request is made, yet misses nothing: the reply's signals come only
        // once the event loop runs, in the wait below.
        QSignalSpy reads(answer.get(), &QNetworkReply::readyRead);
        QTRY_VERIFY(answer->isFinished());

        // Only a lower bound, as a slow machine may take longer; the clock started before the
        // request did.
        QVERIFY(clock.elapsed() >= 150);
        // Two, not four: the client may join pieces that arrive close together.
        QVERIFY(reads.count() >= 2);
        QCOMPARE(answer->readAll(), digits());
    }

    void handlerSeesRequestAndChoosesReply()
    {
        LoopbackHttpServer server;
        server.setHandler("/echo", [](const sq::testing::HttpRequest& request) {
            return HttpReply::ok(request.method + ' ' + request.header("user-agent").left(4));
        });
        QNetworkRequest request(server.url(QStringLiteral("/echo")));
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Test/1"));
        std::unique_ptr<QNetworkReply> answer(m_network.get(request));
        QTRY_VERIFY(answer->isFinished());
        QCOMPARE(answer->readAll(), QByteArray("GET Test"));
    }
};

// Expected answers have the form rawStatusAndBody() returns: status, a space, then the body.
void LoopbackHttpServerTest::servesAFolderReadOnly_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("file") << QByteArray("GET") << QByteArray("/a/001.mp3") << QByteArray("200 mp3");
    QTest::newRow("head") << QByteArray("HEAD") << QByteArray("/a/001.mp3") << QByteArray("200 ");
    QTest::newRow("folder index") << QByteArray("GET") << QByteArray("/api/reciters?language=ar") << QByteArray("200 index");
    QTest::newRow("folder with slash") << QByteArray("GET") << QByteArray("/api/reciters/") << QByteArray("200 index");
    // Sorted, the items give read=1&surah=2.json, whichever order the client sent them in.
    QTest::newRow("query file") << QByteArray("GET") << QByteArray("/api/reciters?surah=2&read=1") << QByteArray("200 query");
    // %3D must be decoded to "=" before the file name is built, so this finds the same file.
    QTest::newRow("encoded query") << QByteArray("GET") << QByteArray("/api/reciters?surah%3D2&read=1") << QByteArray("200 query");
    QTest::newRow("root index") << QByteArray("GET") << QByteArray("/") << QByteArray("404 not found");
    QTest::newRow("missing") << QByteArray("GET") << QByteArray("/a/002.mp3") << QByteArray("404 not found");
    QTest::newRow("parent") << QByteArray("GET") << QByteArray("/../outside.txt") << QByteArray("404 not found");
    // Decodes to /a/../../outside.txt, which climbs out of the root, so the check for ".." has to
    // see the decoded segments.
    QTest::newRow("encoded parent") << QByteArray("GET") << QByteArray("/a/%2e%2e/%2e%2e/outside.txt") << QByteArray("404 not found");
    // The slashes appear only on decoding: as sent, the path is a single segment.
    QTest::newRow("encoded slash") << QByteArray("GET") << QByteArray("/a%2f..%2f..%2foutside.txt") << QByteArray("404 not found");
    QTest::newRow("double slash") << QByteArray("GET") << QByteArray("//a/001.mp3") << QByteArray("404 not found");
    QTest::newRow("link out") << QByteArray("GET") << QByteArray("/link.txt") << QByteArray("404 not found");
    QTest::newRow("query leaving") << QByteArray("GET") << QByteArray("/api/reciters?../../outside") << QByteArray("200 index");
    QTest::newRow("put") << QByteArray("PUT") << QByteArray("/a/001.mp3") << QByteArray("405 read only");
}

void LoopbackHttpServerTest::servesAFolderReadOnly()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, answer);
    QTemporaryDir dir;
    // One level below the temporary folder, so that outside.txt is a real file next to the root: a
    // request that got out would answer "200 secret", not 404.
    const QString root = dir.filePath(QStringLiteral("root"));
    writeFile(root + QStringLiteral("/a/001.mp3"), "mp3");
    writeFile(root + QStringLiteral("/api/reciters/index.json"), "index");
    writeFile(root + QStringLiteral("/api/reciters/read=1&surah=2.json"), "query");
    writeFile(dir.filePath(QStringLiteral("outside.txt")), "secret");
    writeFile(dir.filePath(QStringLiteral("outside.json")), "secret");
    // The request path for this has no ".." in it, so only resolving the link shows that it leads
    // out.
    QFile::link(dir.filePath(QStringLiteral("outside.txt")), root + QStringLiteral("/link.txt"));
    LoopbackHttpServer server;
    server.setFallback(LoopbackHttpServer::folderHandler(root));
    QCOMPARE(rawStatusAndBody(server, method, target), answer);
}

void LoopbackHttpServerTest::headAnswersTheLengthWithoutABody()
{
    LoopbackHttpServer server;
    server.setReply("/file", HttpReply::ok(QByteArray(1234, 'x')));
    QNetworkRequest request(server.url(QStringLiteral("/file")));
    std::unique_ptr<QNetworkReply> answer(m_network.head(request));
    QTRY_VERIFY(answer->isFinished());
    QCOMPARE(answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The length announced is that of the body a GET would receive, though none is sent.
    QCOMPARE(answer->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 1234);
    QVERIFY(answer->readAll().isEmpty());
    QCOMPARE(server.requests().first().method, QByteArray("HEAD"));
}

QTEST_GUILESS_MAIN(LoopbackHttpServerTest)
#include "tst_loopback_http_server.moc"
