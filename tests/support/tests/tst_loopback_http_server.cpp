#include "tests/support/loopback_http_server.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

class LoopbackHttpServerTest : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_network;

    std::unique_ptr<QNetworkReply> get(const QUrl& url, const QByteArray& range = {})
    {
        QNetworkRequest request(url);
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        return std::unique_ptr<QNetworkReply>(m_network.get(request));
    }

    static QByteArray digits()
    {
        QByteArray body;
        for (int i = 0; i < 1000; ++i)
            body += char('0' + i % 10);
        return body;
    }

private slots:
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
        QTest::newRow("suffix") << QByteArray("bytes=-5") << 206 << QByteArray("bytes 995-999/1000") << 995 << 5;
        QTest::newRow("end past size") << QByteArray("bytes=995-5000") << 206 << QByteArray("bytes 995-999/1000") << 995 << 5;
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
        connect(answer.get(), &QNetworkReply::readyRead, this, [&] { received += answer->readAll(); });
        QTRY_COMPARE(received.size(), 100);

        // Nothing more arrives and the reply never finishes while the server holds on.
        QTest::qWait(400);
        QCOMPARE(received, digits().left(100));
        QVERIFY(!answer->isFinished());
        QCOMPARE(server.openConnections(), 1);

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
        reply.chunkBytes = 250;
        reply.chunkIntervalMs = 30;
        server.setReply("/slow", reply);

        QElapsedTimer clock;
        clock.start();
        auto answer = get(server.url(QStringLiteral("/slow")));
        QSignalSpy reads(answer.get(), &QNetworkReply::readyRead);
        QTRY_VERIFY(answer->isFinished());

        QVERIFY(clock.elapsed() >= 150);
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

QTEST_GUILESS_MAIN(LoopbackHttpServerTest)
#include "tst_loopback_http_server.moc"
