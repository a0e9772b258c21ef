// The screenshot cache against a loopback server: one request for two views of one URL, a
// failure forgotten so the next view retries, a 0-byte file fetched again, a cached file used
// without a request, and what loads nothing: a ".." segment, a body past the cap, a stalled
// answer, a 404. A file that does not decode is deleted and fetched again. This system's own
// screenshots load from the sample server's web host and decode.

#include "core/net/qt_http_client.h"
#include "features/family_apps/family_catalogue.h"
#include "features/family_apps/family_shot_cache.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Runs the event loop while waiting, since the client and the loopback server both need it to make
// progress. The text returned after 15 seconds differs from the empty path that means a failed
// load, so a hang is not mistaken for a failure.
QString familyShotWait(QFuture<QString> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 15000))
        return QStringLiteral("(unfinished)");
    return future.result();
}

// A file that cannot be opened reads as empty, so tests that need to know whether it exists ask
// for that separately.
QByteArray familyShotRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void familyShotWrite(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing does not create its folder, and a test may write here before the
    // cache has stored anything.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure this leaves only the helper; the test is marked as failed, but its own body
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestFamilyShotCache : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QtHttpClient> m_http;
    std::unique_ptr<FamilyShotCache> m_cache;

    // A folder inside the temporary one, so a file written one level too high still lands where a
    // test can look for it.
    QString folder() const { return m_dir->filePath(QStringLiteral("family_shots")); }
    QUrl shot(const QString& path) const { return m_server->url(path); }

private slots:
    // Each test and each data row gets its own server and folder, so request counts start at 0 and
    // no file is left over from earlier rows.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
        FamilyShotLimits limits;
        // Short limits keep the stalled case quick; a stalled body is stalled whatever the load.
        limits.stallTimeoutMs = 300;
        // Well under the 15 seconds of familyShotWait, so a load ended by the deadline still
        // finishes within the wait.
        limits.deadlineMs = 5000;
        // Small enough that a body of 4096 bytes goes over it, while the 512 bytes of the stalled
        // case stay below.
        limits.maxBytes = 1024;
        m_cache = std::make_unique<FamilyShotCache>(*m_http, folder(), limits);
    }
    void cleanup()
    {
        // The cache works on the client, so it goes first; the folder goes last, when nothing is
        // left that could write into it.
        m_cache.reset();
        m_http.reset();
        m_server.reset();
        m_dir.reset();
    }

    void twoViewsShareOneRequest()
    {
        m_server->setReply("/apps/adhkar/1.webp", HttpReply::ok("image-bytes", "image/webp"));
        const QUrl url = shot(QStringLiteral("/apps/adhkar/1.webp"));
        QFuture<QString> first = m_cache->file(url);
        // Asked for before the event loop has run again, so the first download is still under way
        // and this view has to join it.
        QFuture<QString> second = m_cache->file(url);
        const QString path = familyShotWait(first);
        QCOMPARE(familyShotWait(second), path);
        // The local name joins the folder and the file with an underscore: /apps/adhkar/1.webp
        // becomes adhkar_1.webp.
        QCOMPARE(path, QDir(folder()).filePath(QStringLiteral("adhkar_1.webp")));
        QCOMPARE(familyShotRead(path), QByteArray("image-bytes"));
        // Once the path is handed out, no partial file remains beside the finished one.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        // Later views of a loaded shot ask nothing more.
        QCOMPARE(familyShotWait(m_cache->file(url)), path);
        QCOMPARE(m_server->requestCount("/apps/adhkar/1.webp"), 1);
    }

    void failureIsForgottenAndRetried_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("missing");
        // A success status is not enough: an empty body counts as a failure, just as an empty file
        // on disk does.
        QTest::newRow("200 with an empty body") << 200 << QByteArray();
        QTest::newRow("204") << 204 << QByteArray();
        QTest::newRow("500") << 500 << QByteArray("oops");
    }
    void failureIsForgottenAndRetried()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server->setReply("/apps/a/2.webp", HttpReply::withStatus(status, body));
        const QUrl url = shot(QStringLiteral("/apps/a/2.webp"));
        // A failed load finishes with an empty path; it does not throw or stay pending.
        QCOMPARE(familyShotWait(m_cache->file(url)), QString());
        QVERIFY(!QFile::exists(QDir(folder()).filePath(QStringLiteral("a_2.webp"))));
        m_server->setReply("/apps/a/2.webp", HttpReply::ok("second"));
        const QString path = familyShotWait(m_cache->file(url));
        QCOMPARE(familyShotRead(path), QByteArray("second"));
        // One request for the failure and one for the retry: the failed answer was not kept, and
        // the cache did not retry by itself in between.
        QCOMPARE(m_server->requestCount("/apps/a/2.webp"), 2);
    }

    void fileOnDiskIsUsedUnlessEmpty()
    {
        // Both addresses can be served, so a needless request for the kept file would show in its
        // contents and in the count.
        m_server->setReply("/apps/a/1.webp", HttpReply::ok("fetched"));
        m_server->setReply("/apps/a/2.webp", HttpReply::ok("fetched"));
        const QString kept = QDir(folder()).filePath(QStringLiteral("a_1.webp"));
        const QString empty = QDir(folder()).filePath(QStringLiteral("a_2.webp"));
        familyShotWrite(kept, "on disk");
        familyShotWrite(empty, QByteArray());
        QCOMPARE(familyShotWait(m_cache->file(shot(QStringLiteral("/apps/a/1.webp")))), kept);
        QCOMPARE(familyShotRead(kept), QByteArray("on disk"));
        QCOMPARE(m_server->requestCount("/apps/a/1.webp"), 0);
        // The same path as the empty file: the fetched picture replaces it in place.
        QCOMPARE(familyShotWait(m_cache->file(shot(QStringLiteral("/apps/a/2.webp")))), empty);
        QCOMPARE(familyShotRead(empty), QByteArray("fetched"));
        QCOMPARE(m_server->requestCount("/apps/a/2.webp"), 1);
    }

    void staleSparePartIsOverwritten()
    {
        const QString path = QDir(folder()).filePath(QStringLiteral("a_3.webp"));
        // Placed under the name the cache itself uses while downloading, as an interrupted run
        // could leave it.
        familyShotWrite(path + QStringLiteral(".part"), "half a picture from before");
        m_server->setReply("/apps/a/3.webp", HttpReply::ok("whole"));
        QCOMPARE(familyShotWait(m_cache->file(shot(QStringLiteral("/apps/a/3.webp")))), path);
        QCOMPARE(familyShotRead(path), QByteArray("whole"));
        // Not resumed: the request asked for the whole body.
        QVERIFY(m_server->requests().constLast().header("range").isEmpty());
    }

    void unsafeOrBadAnswersLoadNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind"); // 0: no reply, 1: oversized, 2: stalled
        // Whether a request may reach the server at all; refused addresses must be turned down
        // before that.
        QTest::addColumn<bool>("sent");
        QTest::newRow("dot-dot folder") << "/apps/../1.webp" << 0 << false;
        // %2E%2E decodes to "..", so checking only the encoded text would miss it.
        QTest::newRow("encoded dot-dot") << "/apps/%2E%2E/1.webp" << 0 << false;
        // Decodes to "a/../../x": a single segment in the address, but several folders once used
        // as a file name.
        QTest::newRow("encoded slash") << "/apps/a%2F..%2F..%2Fx/1.webp" << 0 << false;
        QTest::newRow("backslash") << "/apps/a%5C..%5Cx/1.webp" << 0 << false;
        // There is no folder segment to build a local name from.
        QTest::newRow("one segment") << "/1.webp" << 0 << false;
        QTest::newRow("body past the cap") << "/apps/big/1.webp" << 1 << true;
        QTest::newRow("stalled body") << "/apps/slow/1.webp" << 2 << true;
    }
    void unsafeOrBadAnswersLoadNothing()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(bool, sent);
        // Rows of kind 0 get this reply as well, but for them the test is that nobody asks for it.
        HttpReply reply = HttpReply::ok(QByteArray(4096, 'x'));
        if (kind == 2) {
            // 512 bytes fit under the cap, so size is not what ends this load: the body stops
            // after 100 bytes and the time limits have to.
            reply = HttpReply::ok(QByteArray(512, 'x'));
            reply.stallAfterBytes = 100;
        }
        m_server->setFallback([reply](const sq::testing::HttpRequest&) { return reply; });
        // The path is joined as text and parsed strictly, so ".." and the percent codes reach the
        // cache as the row wrote them.
        const QUrl url = QUrl(m_server->url(QStringLiteral("/")).toString(QUrl::RemovePath) + path, QUrl::StrictMode);
        QVERIFY(url.isValid());
        QCOMPARE(familyShotWait(m_cache->file(url)), QString());
        QCOMPARE(!m_server->requests().isEmpty(), sent);
        // Nothing was put in place, inside the folder or beside it.
        const QStringList files = QDir(folder()).entryList(QDir::Files);
        // A load that broke off may leave its partial file; anything under a final name counts as
        // a failure.
        for (const QString& name : files)
            QVERIFY2(name.endsWith(QStringLiteral(".part")), qPrintable(name));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("1.webp"))));
    }

    void undecodableFileIsDeletedAndFetchedAgain()
    {
        m_server->setReply("/apps/a/4.webp", HttpReply::ok("not a picture"));
        const QUrl url = shot(QStringLiteral("/apps/a/4.webp"));
        const QString path = familyShotWait(m_cache->file(url));
        // The cache stores any body that is not empty and does not check that it is a picture, so
        // finding that out is left to whoever decodes it.
        QVERIFY(QFile::exists(path));
        // Removes the file and also forgets the finished load; otherwise the next call could
        // answer with a path that no longer exists.
        m_cache->discard(url);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(familyShotWait(m_cache->file(url)), path);
        QCOMPARE(m_server->requestCount("/apps/a/4.webp"), 2);
    }

    void thisSystemsShotsComeFromTheSampleServer()
    {
        const QString program = qEnvironmentVariable("SQ_SAMPLE_SERVER");
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QStringLiteral("/sample_server");
        if (program.isEmpty() || !QFileInfo::exists(root + QStringLiteral("/services.json")))
            QSKIP("the sample server or its assets were not built");
        QProcess server;
        server.start(program, {QStringLiteral("--root"), root});
        QVERIFY(server.waitForStarted());
        QByteArray printed;
        // The condition is evaluated again and again, and each pass adds the new output to what
        // came before, so "ready" is found even when it arrives in pieces.
        QTRY_VERIFY_WITH_TIMEOUT((printed += server.readAllStandardOutput()).contains("ready\n"), 20000);
        QUrl base;
        for (const QByteArray& line : printed.split('\n')) {
            if (line.startsWith("SQ_FAMILY_WEB_BASE="))
                base = QUrl(QString::fromLatin1(line.mid(int(qstrlen("SQ_FAMILY_WEB_BASE=")))));
        }
        // If the server never printed its address, base is still empty and has no host, so the
        // test stops here and shows the output.
        QVERIFY2(base.host() == QStringLiteral("127.0.0.1"), printed.constData());

        QtHttpClient http;
        // A separate cache with the default limits, because the 1024 bytes set in init are meant
        // for the tiny bodies of the other tests.
        FamilyShotCache cache(http, folder());
        QList<QUrl> urls;
        for (const FamilyAppInfo& row : shippedFamilyCatalogue())
            if (row.isThisSystem())
                urls = row.shotUrls(base);
        QCOMPARE(urls.size(), 4);
        QSet<QByteArray> distinct;
        for (const QUrl& url : urls) {
            const QString path = familyShotWait(cache.file(url));
            QVERIFY2(!path.isEmpty(), qPrintable(url.toString()));
            QImageReader reader(path);
            // Asked before read(), since it describes the picture that is about to be read.
            QCOMPARE(reader.format(), QByteArray("webp"));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(url.toString() + QStringLiteral(": ") + reader.errorString()));
            // The product page's thumbnails are 6 : 13.
            QCOMPARE(image.width() * 13, image.height() * 6);
            distinct.insert(familyShotRead(path));
        }
        // Four different contents show that the server did not answer several addresses with the
        // same picture.
        QCOMPARE(distinct.size(), 4);
        server.kill();
        // Waits until the process is really gone before its QProcess is destroyed.
        server.waitForFinished();
    }

    void localNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("folder and number") << "https://h/apps/adhkar/3.webp" << "adhkar_3.webp";
        // Dots are fine within a name; only a folder that is nothing but dots, as in the next row,
        // is refused.
        QTest::newRow("dots inside a name") << "https://h/apps/a.b-c_d/1.webp" << "a.b-c_d_1.webp";
        // An empty name is how localName says that an address has no acceptable local file.
        QTest::newRow("dot") << "https://h/apps/./1.webp" << "";
        QTest::newRow("arabic") << "https://h/apps/%D8%A3/1.webp" << "";
        QTest::newRow("space") << "https://h/apps/a%20b/1.webp" << "";
        // The closing slash leaves the last segment empty, so there is no file to name.
        QTest::newRow("empty file") << "https://h/apps/a/" << "";
        QTest::newRow("no path") << "https://h" << "";
    }
    void localNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(FamilyShotCache::localName(QUrl(url)), name);
    }
};

QTEST_GUILESS_MAIN(TestFamilyShotCache)
#include "tst_family_shot_cache.moc"
