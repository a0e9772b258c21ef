// A resumable download against a loopback server: the meta file and the If-Range it sends,
// appending only on 206, a 200 answer to a range, the 416 rule, totals, the retry schedule on
// a hand-driven clock, failures that are not retried, cancelling at every step, the size cap
// and a full disk.

#include "core/json/json_value.h"
#include "packages/quran_audio/resumable_download.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Filled from a seeded generator, so one size and seed give the same bytes on each run. Tests pass
// another seed where old bytes on disk must differ from what the server sends, so that a leftover
// byte fails the comparison.
QByteArray downloadBody(int size, quint32 seed = 7)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

void downloadWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so a missing target fails a comparison with a
// non-empty body. Tests for absence use QFileInfo::exists, since missing and empty look alike
// here.
QByteArray downloadRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "ok", "cancelled" or the failure's text form.
QString downloadOutcome(QFuture<void> future)
{
    // waitForFinished rethrows the exception stored in the future, which turns each way of ending
    // into text for one QCOMPARE. It blocks while the future is running, so callers wait for
    // isFinished first.
    try {
        future.waitForFinished();
        return QStringLiteral("ok");
    } catch (const DownloadCancelled&) {
        return QStringLiteral("cancelled");
    } catch (const DownloadFailure& failure) {
        return failure.toString();
    } catch (...) {
        return QStringLiteral("unexpected: ") + exceptionText(std::current_exception());
    }
}

// Builds the meta file an earlier run would have left beside its part, so a test can start from a
// half-finished download. The address ties the part to a download: with a different one the part
// is not resumed.
QByteArray downloadMeta(const QUrl& url, const QByteArray& etag, const QByteArray& lastModified, qint64 total)
{
    // An empty validator is stored as null, not as an empty string, to stand for a server that
    // sent none.
    auto textOrNull = [](const QByteArray& value) { return value.isEmpty() ? JsonValue(nullptr) : JsonValue(QString::fromLatin1(value)); };
    return JsonValue(JsonObject{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
                                {QStringLiteral("etag"), textOrNull(etag)},
                                {QStringLiteral("lastModified"), textOrNull(lastModified)},
                                {QStringLiteral("total"), total}})
        .toJson();
}

} // namespace

// A typical test sets a reply on its own loopback server, may place a part and a meta file, runs a
// download, then checks the target, the requests the server saw and the recorded progress calls.
class TstResumableDownload : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_target;
    QString m_part;
    QString m_meta;
    // Not reset by init, so its time carries over from test to test. runToEnd therefore measures a
    // wait as a difference between two readings.
    ManualClock m_clock;
    QList<QPair<qint64, qint64>> m_progress; // total -1 when absent
    int m_validations = 0;
    bool m_accept = true;

    // The manual clock replaces any clock in the passed settings, so a retry wait ends when a test
    // advances it and not with real time. The validator reads m_accept when it is called, so a
    // test sets that flag before running the download.
    std::unique_ptr<ResumableDownload> makeDownload(const QUrl& url, ResumableDownload::Settings settings = {})
    {
        settings.clock = &m_clock;
        return std::make_unique<ResumableDownload>(
            url, m_part, m_target,
            [this](qint64 received, std::optional<qint64> total) { m_progress.append({received, total.value_or(-1)}); },
            [this](const QString&) {
                ++m_validations;
                return QtFuture::makeReadyFuture(m_accept);
            },
            settings);
    }

    // Runs until the download ends, moving the clock over each retry wait as it comes.
    QString runToEnd(ResumableDownload& download, QList<qint64>* waits = nullptr)
    {
        // The network exchange needs the real event loop, while retry waits stand still until the
        // clock is moved. So the loop spins until the download ends or sets a timer, uses up that
        // timer, and spins again. Ten real seconds with neither returns "hung".
        QFuture<void> future = download.run();
        while (!future.isFinished()) {
            if (!QTest::qWaitFor([&] { return future.isFinished() || m_clock.pendingTimers() > 0; }, 10000))
                return QStringLiteral("hung");
            if (future.isFinished())
                break;
            // One-second steps make the measured wait a multiple of 1000: a wait of 2000 ms takes
            // two steps and is recorded as 2000, but one of 1500 would read 2000 as well.
            const qint64 before = m_clock.nowMs();
            while (m_clock.pendingTimers() > 0)
                m_clock.advance(1000);
            if (waits)
                waits->append(m_clock.nowMs() - before);
        }
        return downloadOutcome(future);
    }

private slots:
    // Qt Test calls this before each test function and each data row, so the rows of one table
    // start without each other's files.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_target = m_dir.filePath(QStringLiteral("001.mp3"));
        m_part = m_target + QStringLiteral(".part");
        // The download is given the part path but not this one, so the tests rely on it naming its
        // meta file the same way: 001.mp3.part.meta.
        m_meta = m_part + QStringLiteral(".meta");
        for (const QString& path : {m_target, m_part, m_meta})
            QFile::remove(path);
        m_progress.clear();
        m_validations = 0;
        m_accept = true;
    }

    void fetchesAFileWhole()
    {
        LoopbackHttpServer server;
        const QByteArray body = downloadBody(100000);
        HttpReply reply = HttpReply::ok(body);
        reply.etag = "\"v1\"";
        server.setReply("/a.mp3", reply);
        auto download = makeDownload(server.url(QStringLiteral("/a.mp3")));
        QCOMPARE(runToEnd(*download), QStringLiteral("ok"));
        QCOMPARE(downloadRead(m_target), body);
        QVERIFY(!QFileInfo::exists(m_part));
        QVERIFY(!QFileInfo::exists(m_meta));
        QCOMPARE(m_progress.first(), (QPair<qint64, qint64>{0, 100000}));
        QCOMPARE(m_progress.last(), (QPair<qint64, qint64>{100000, 100000}));
        QCOMPARE(m_validations, 1);
        QVERIFY(server.requests().first().header("range").isEmpty());
    }

    void resumesWhatTheMetaAllows_data()
    {
        QTest::addColumn<QByteArray>("meta");     // "" none; "other" another address
        QTest::addColumn<QByteArray>("range");    // the Range sent
        QTest::addColumn<QByteArray>("ifRange");  // the If-Range sent
        QTest::addColumn<qint64>("firstProgress");
        // The meta written for this row holds both validators, so the row also shows that the ETag
        // is preferred to the Last-Modified date.
        QTest::newRow("etag") << QByteArray("etag") << QByteArray("bytes=40000-") << QByteArray("\"v1\"")
                              << qint64(40000);
        QTest::newRow("last modified only") << QByteArray("lastModified") << QByteArray("bytes=40000-")
                                            << QByteArray("Tue, 01 Dec 2026 10:00:00 GMT") << qint64(40000);
        // With no validator to send, the part is still resumed, by a Range without an If-Range.
        QTest::newRow("neither") << QByteArray("neither") << QByteArray("bytes=40000-") << QByteArray()
                                 << qint64(40000);
        // Without a meta nothing ties the part to this address, so it is not used: no Range is
        // sent and progress begins at 0.
        QTest::newRow("no meta") << QByteArray() << QByteArray() << QByteArray() << qint64(0);
        QTest::newRow("another address") << QByteArray("other") << QByteArray() << QByteArray() << qint64(0);
    }

    void resumesWhatTheMetaAllows()
    {
        QFETCH(QByteArray, meta);
        QFETCH(QByteArray, range);
        QFETCH(QByteArray, ifRange);
        QFETCH(qint64, firstProgress);
        LoopbackHttpServer server;
        const QByteArray body = downloadBody(100000);
        HttpReply reply = HttpReply::ok(body);
        reply.etag = "\"v1\"";
        reply.lastModified = "Tue, 01 Dec 2026 10:00:00 GMT";
        server.setReply("/a.mp3", reply);
        const QUrl url = server.url(QStringLiteral("/a.mp3"));

        // A true prefix of the body, so that appending the remaining 60000 bytes gives the whole.
        // Putting the full file after it would give 140000 bytes.
        downloadWrite(m_part, body.left(40000));
        if (meta == "etag")
            downloadWrite(m_meta, downloadMeta(url, "\"v1\"", reply.lastModified, 100000));
        else if (meta == "lastModified")
            downloadWrite(m_meta, downloadMeta(url, {}, reply.lastModified, 100000));
        else if (meta == "neither")
            downloadWrite(m_meta, downloadMeta(url, {}, {}, 100000));
        else if (meta == "other")
            downloadWrite(m_meta, downloadMeta(server.url(QStringLiteral("/b.mp3")), "\"v1\"", {}, 100000));

        auto download = makeDownload(url);
        QCOMPARE(runToEnd(*download), QStringLiteral("ok"));
        QCOMPARE(downloadRead(m_target), body);
        const testing::HttpRequest sent = server.requests().first();
        QCOMPARE(sent.header("range"), range);
        QCOMPARE(sent.header("if-range"), ifRange);
        QCOMPARE(m_progress.first().first, firstProgress);
    }

    // The part belongs to "v1" while the server holds "v2", so the If-Range does not match and the
    // whole file comes back with 200. The part must be overwritten: appending would give 30000 +
    // 50000 = 80000 bytes of mixed content.
    void rewritesThePartWhenTheFileChanged()
    {
        LoopbackHttpServer server;
        const QByteArray body = downloadBody(50000, 11);
        HttpReply reply = HttpReply::ok(body);
        reply.etag = "\"v2\"";
        server.setReply("/a.mp3", reply);
        const QUrl url = server.url(QStringLiteral("/a.mp3"));
        downloadWrite(m_part, downloadBody(30000, 3));
        downloadWrite(m_meta, downloadMeta(url, "\"v1\"", {}, 60000));

        auto download = makeDownload(url);
        QCOMPARE(runToEnd(*download), QStringLiteral("ok"));
        QCOMPARE(downloadRead(m_target), body);
        QCOMPARE(server.requests().first().header("if-range"), QByteArray("\"v1\""));
        QCOMPARE(m_progress.first(), (QPair<qint64, qint64>{0, 50000}));
    }

    // The part already holds the 20000 bytes its meta announces, so a range from 20000 starts past
    // the end and is refused with 416. As part size and total agree, the download counts as
    // complete: the part is validated and becomes the target without a second request.
    void finishesACompletePartOnA416()
    {
        LoopbackHttpServer server;
        const QByteArray body = downloadBody(20000);
        server.setReply("/a.mp3", HttpReply::ok(body));
        const QUrl url = server.url(QStringLiteral("/a.mp3"));
        downloadWrite(m_part, body);
        downloadWrite(m_meta, downloadMeta(url, {}, {}, 20000));

        auto download = makeDownload(url);
        QCOMPARE(runToEnd(*download), QStringLiteral("ok"));
        QCOMPARE(downloadRead(m_target), body);
        QCOMPARE(m_validations, 1);
        QCOMPARE(server.requestCount("/a.mp3"), 1);
        QVERIFY(!QFileInfo::exists(m_meta));
    }

    // The counterpart of the complete part: 25000 bytes also reach past the end of the 20000-byte
    // file, but they do not match the announced 30000. Here the refusal makes the part useless,
    // and the next attempt asks for the whole file.
    void restartsWhenARangeIsRefused()
    {
        LoopbackHttpServer server;
        const QByteArray body = downloadBody(20000);
        server.setReply("/a.mp3", HttpReply::ok(body));
        const QUrl url = server.url(QStringLiteral("/a.mp3"));
        downloadWrite(m_part, downloadBody(25000, 5));
        downloadWrite(m_meta, downloadMeta(url, {}, {}, 30000));

        QList<qint64> waits;
        auto download = makeDownload(url);
        QCOMPARE(runToEnd(*download, &waits), QStringLiteral("ok"));
        // Starting over goes through the retry schedule, so its first wait comes before the second
        // request.
        QCOMPARE(waits, QList<qint64>{2000});
        QCOMPARE(server.requestCount("/a.mp3"), 2);
        QVERIFY(server.requests().at(1).header("range").isEmpty());
        QCOMPARE(downloadRead(m_target), body);
    }

    void readsTheTotalOfAnAnswer_data()
    {
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<QByteArray>("contentLength");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("total"); // -1: none
        QTest::newRow("content range") << QByteArray("bytes 100-199/200") << QByteArray("100") << qint64(100)
                                       << qint64(200);
        // Without a Content-Range, the length covers just the bytes still to come, so the start is
        // added: 100 + 100 = 200.
        QTest::newRow("length at an offset") << QByteArray() << QByteArray("100") << qint64(100) << qint64(200);
        // A star in place of the size means it is unknown; the total is then absent, not guessed
        // from the range's end.
        QTest::newRow("unknown size") << QByteArray("bytes 100-199/*") << QByteArray() << qint64(100) << qint64(-1);
        QTest::newRow("neither") << QByteArray() << QByteArray() << qint64(0) << qint64(-1);
    }

    void readsTheTotalOfAnAnswer()
    {
        QFETCH(QByteArray, contentRange);
        QFETCH(QByteArray, contentLength);
        QFETCH(qint64, start);
        QFETCH(qint64, total);
        HttpHeaders headers;
        if (!contentRange.isEmpty())
            headers.append({"Content-Range", contentRange});
        if (!contentLength.isEmpty())
            headers.append({"Content-Length", contentLength});
        QCOMPARE(downloadTotalOf(headers, start).value_or(-1), total);
    }

    // Five attempts have four waits between them, and the fifth failure ends the download without
    // another. The 52 seconds they add up to pass on the manual clock.
    void retriesNetworkFailuresFiveTimesAtMost()
    {
        LoopbackHttpServer server;
        server.setReply("/a.mp3", HttpReply::withStatus(503));
        QList<qint64> waits;
        auto download = makeDownload(server.url(QStringLiteral("/a.mp3")));
        QCOMPARE(runToEnd(*download, &waits), QStringLiteral("DownloadFailure(DownloadFailureKind.network, HTTP 503)"));
        QCOMPARE(waits, (QList<qint64>{2000, 5000, 15000, 30000}));
        QCOMPARE(server.requestCount("/a.mp3"), 5);
    }

    void failsAtOnceWhereARetryCannotHelp_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("outcome");
        // A 404 is classed as a server failure and is final, whereas a 503 is classed as a network
        // failure and retried.
        QTest::newRow("404") << 404 << QByteArray("gone") << true
                             << "DownloadFailure(DownloadFailureKind.server, HTTP 404)";
        QTest::newRow("empty") << 200 << QByteArray() << true << "DownloadFailure(DownloadFailureKind.invalid, empty file)";
        QTest::newRow("rejected") << 200 << QByteArray("<html>") << false
                                  << "DownloadFailure(DownloadFailureKind.invalid, not the expected file)";
        // 5000 bytes exceed the cap of 4096 that the test sets. The other bodies are far below it,
        // so those rows fail for their own reasons.
        QTest::newRow("too large") << 200 << downloadBody(5000) << true
                                   << "DownloadFailure(DownloadFailureKind.invalid, too large)";
    }

    void failsAtOnceWhereARetryCannotHelp()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accept);
        QFETCH(QString, outcome);
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(body);
        reply.status = status;
        server.setReply("/a.mp3", reply);
        m_accept = accept;
        ResumableDownload::Settings settings;
        settings.maxBytes = 4096;
        auto download = makeDownload(server.url(QStringLiteral("/a.mp3")), settings);
        QCOMPARE(runToEnd(*download), outcome);
        QCOMPARE(server.requestCount("/a.mp3"), 1);
        QVERIFY(!QFileInfo::exists(m_target));
        if (status == 200) {
            // Bytes that can never be accepted are not kept for a resume.
            QVERIFY(!QFileInfo::exists(m_part));
            QVERIFY(!QFileInfo::exists(m_meta));
        }
    }

    // A cancel made before run still holds when run is called, and repeating it does no harm: no
    // request reaches the server.
    void cancelsBeforeRunning()
    {
        LoopbackHttpServer server;
        server.setReply("/a.mp3", HttpReply::ok(downloadBody(1000)));
        auto download = makeDownload(server.url(QStringLiteral("/a.mp3")));
        download->cancel();
        download->cancel();
        QCOMPARE(runToEnd(*download), QStringLiteral("cancelled"));
        QCOMPARE(server.requests().size(), 0);
    }

    void cancelsDuringARetryWait()
    {
        LoopbackHttpServer server;
        server.setReply("/a.mp3", HttpReply::withStatus(500));
        auto download = makeDownload(server.url(QStringLiteral("/a.mp3")));
        QFuture<void> future = download->run();
        // runToEnd would move the clock and let the retry go out, so this test holds the future
        // itself. The pending timer shows that the wait has begun, and with the clock standing
        // still it is the cancel that ends it.
        QTRY_COMPARE(m_clock.pendingTimers(), 1);
        download->cancel();
        QTRY_VERIFY(future.isFinished());
        QCOMPARE(downloadOutcome(future), QStringLiteral("cancelled"));
        QCOMPARE(server.requestCount("/a.mp3"), 1);
    }

    void cancelsMidBodyAndAnotherObjectResumes()
    {
        LoopbackHttpServer server;
        const QByteArray body = downloadBody(200000);
        HttpReply stalled = HttpReply::ok(body);
        stalled.etag = "\"v1\"";
        // The server stops after 70000 of the 200000 bytes, which holds the download mid-body at a
        // known point.
        stalled.stallAfterBytes = 70000;
        server.setReply("/a.mp3", stalled);
        const QUrl url = server.url(QStringLiteral("/a.mp3"));

        auto first = makeDownload(url);
        QFuture<void> future = first->run();
        // Cancelling before this count is reached would leave a part of unpredictable size, and
        // the later checks against 70000 would not hold.
        QTRY_VERIFY(!m_progress.isEmpty() && m_progress.last().first == 70000);
        first->cancel();
        QTRY_VERIFY(future.isFinished());
        QCOMPARE(downloadOutcome(future), QStringLiteral("cancelled"));
        // Cancelling keeps both the part and its meta, since a new object needs the two together
        // to resume.
        QCOMPARE(QFileInfo(m_part).size(), 70000);
        QVERIFY(QFileInfo::exists(m_meta));

        HttpReply whole = HttpReply::ok(body);
        whole.etag = "\"v1\"";
        server.setReply("/a.mp3", whole);
        // Cleared so that first() below is the second download's opening call.
        m_progress.clear();
        auto second = makeDownload(url);
        QCOMPARE(runToEnd(*second), QStringLiteral("ok"));
        QCOMPARE(server.requests().last().header("range"), QByteArray("bytes=70000-"));
        QCOMPARE(server.requests().last().header("if-range"), QByteArray("\"v1\""));
        QCOMPARE(m_progress.first().first, 70000);
        QCOMPARE(downloadRead(m_target), body);
    }

    void reportsAFullDisk()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        LoopbackHttpServer server;
        server.setReply("/a.mp3", HttpReply::ok(downloadBody(50000)));
        const QUrl url = server.url(QStringLiteral("/a.mp3"));
        // On Linux, writes to /dev/full fail with a no-space error. Linking the part path to it
        // lets the download meet a full disk without filling one; the link is removed at the end.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), m_part));
        downloadWrite(m_meta, downloadMeta(url, {}, {}, 50000));
        auto download = makeDownload(url);
        QCOMPARE(runToEnd(*download),
                 QStringLiteral("DownloadFailure(DownloadFailureKind.storage, no space left on the device)"));
        QCOMPARE(server.requestCount("/a.mp3"), 1);
        QFile::remove(m_part);
    }
};

// The macro supplies main and the application object the event loop needs. The .moc include below
// is required because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(TstResumableDownload)
#include "tst_resumable_download.moc"
