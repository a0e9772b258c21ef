/*
 * Checks that the scripted client behaves as callers of the real one expect: late answers, address
 * policy, cap, resumed files, chunks and cancellation. Each test scripts replies, sends, and lets
 * finish() run the event loop, since no call can end without it. Replies set for one address are
 * replaced as a test goes on, so the steps inside a test depend on their order.
 */
#include "core/net/testing/fake_http_client.h"

#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>

using sq::HttpCall;
using sq::HttpRequest;
using sq::HttpResult;
using sq::testing::FakeHttpClient;
using sq::testing::FakeHttpReply;
using sq::testing::TempAppFolders;

namespace {

// A call that does not end within 5 seconds yields a made-up error, so the test fails on a
// comparison instead of asking for a result that is not there.
HttpResult finish(const HttpCall& call)
{
    if (!QTest::qWaitFor([&] { return call.isFinished(); }, 5000))
        return HttpResult{QStringLiteral("test: no result"), {}, 0, {}, {}, {}, 0, 0, {}, {}};
    return call.result().result();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QUrl kCatalogue(QStringLiteral("https://content.example/catalog.json"));

} // namespace

class FakeHttpClientTest : public QObject
{
    Q_OBJECT

private slots:
    void answersFromScriptLaterNeverInsideSend()
    {
        FakeHttpClient client;
        client.setReply(kCatalogue, FakeHttpReply::ok("[1,2]"));
        client.enqueue(FakeHttpReply::withStatus(503, "busy"));

        // The query is there to show that it plays no part in finding the reply.
        const HttpCall scripted = client.get(QUrl(kCatalogue.toString() + QStringLiteral("?d=20000")));
        QVERIFY(!scripted.isFinished());
        const HttpResult first = finish(scripted);
        QVERIFY(first.ok());
        QCOMPARE(first.body, QByteArray("[1,2]"));

        const HttpResult queued = finish(client.get(QUrl(QStringLiteral("https://content.example/other"))));
        QCOMPARE(queued.error, QStringLiteral("http-503"));
        QCOMPARE(queued.body, QByteArray("busy"));
        // The same address as before, but the one queued answer has been used up.
        const HttpResult unscripted = finish(client.get(QUrl(QStringLiteral("https://content.example/other"))));
        QCOMPARE(unscripted.error, QString(sq::http_error::offline));
        const HttpResult blocked = finish(client.get(QUrl(QStringLiteral("http://content.example/x"))));
        QCOMPARE(blocked.error, QString(sq::http_error::blocked));
        QCOMPARE(client.requestCount(kCatalogue), 1);
        // Four sends, counting the blocked one.
        QCOMPARE(client.requests().size(), 4);
    }

    void keepsCapAndFileSinkRules()
    {
        TempAppFolders folders;
        const QString target = folders.file(QStringLiteral("a.mp3"));
        const QUrl url(QStringLiteral("https://audio.example/a.mp3"));
        FakeHttpClient client;

        // A stall mid-body leaves the bytes that came in the ".part".
        FakeHttpReply cut = FakeHttpReply::ok("01234");
        // A body together with an error: the five bytes are written first, then the call fails.
        cut.error = sq::http_error::stalled;
        client.setReply(url, cut);
        const HttpResult stalled = finish(client.send(HttpRequest::get(url).toFile(target)));
        QCOMPARE(stalled.error, QString(sq::http_error::stalled));
        QCOMPARE(readFile(target + QStringLiteral(".part")), QByteArray("01234"));

        // Five bytes are in the ".part", so this 206 is appended to them: 5 + 5 gives the ten
        // bytes checked below.
        FakeHttpReply rest = FakeHttpReply::withStatus(206, "56789");
        client.setReply(url, rest);
        const HttpResult resumed = finish(client.send(HttpRequest::get(url).toFile(target)));
        QVERIFY(resumed.ok());
        QCOMPARE(resumed.resumedFrom, 5);
        QCOMPARE(readFile(target), QByteArray("0123456789"));
        QVERIFY(!QFileInfo::exists(target + QStringLiteral(".part")));

        client.setReply(url, FakeHttpReply::ok("0123456789"));
        // Ten bytes against a cap of nine, this time with no file sink.
        QCOMPARE(finish(client.send(HttpRequest::get(url).cap(9))).error, QString(sq::http_error::tooLarge));
    }

    void deliversChunksAndHonoursCancel()
    {
        const QUrl url(QStringLiteral("https://audio.example/b.mp3"));
        FakeHttpClient client;
        FakeHttpReply reply = FakeHttpReply::ok("abcdefgh");
        reply.chunkBytes = 3;
        client.setReply(url, reply);
        QStringList chunks;
        const HttpResult streamed = finish(client.send(HttpRequest::get(url).inChunks([&](const QByteArray& chunk) {
            chunks.append(QString::fromLatin1(chunk));
        })));
        QVERIFY(streamed.ok());
        QCOMPARE(chunks, QStringList({"abc", "def", "gh"}));

        reply.hold = true;
        client.setReply(url, reply);
        const HttpCall held = client.get(url);
        const HttpCall released = client.get(url);
        // Gives the event loop time to answer a call that was not really held.
        QTest::qWait(20);
        QCOMPARE(client.heldCount(), 2);
        held.cancel();
        QCOMPARE(finish(held).error, QString(sq::http_error::cancelled));
        // Cancelling one held call must leave the other, to the same address, waiting.
        QVERIFY(!released.isFinished());
        client.release();
        QCOMPARE(finish(released).body, QByteArray("abcdefgh"));
    }
};

QTEST_GUILESS_MAIN(FakeHttpClientTest)
#include "tst_fake_http_client.moc"
