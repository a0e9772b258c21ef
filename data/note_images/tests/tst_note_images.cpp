// The note-image cache over a loopback content service in a folder of the test's own: one
// request for two callers, 404 and a later retry, a cached picture offline, the folder made
// again, the name rule, the prefetch's order, skips, stop after three failures and its guard;
// the refused bodies (too large declared or trickled, not a picture), no ".part" left by a
// failed write, the host rule.

#include "core/net/qt_http_client.h"
#include "data/note_images/note_images.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Waits with the event loop turning, because the cache resumes its work on this same thread and a
// blocking wait would never end. A failure held by the future is thrown to the caller.
template <class T>
T awaited(QFuture<T> future, int ms = 20000)
{
    // Throws because the function has a value to return, where QVERIFY cannot be used.
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, ms))
        throw std::runtime_error("unfinished");
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// Encoded by Qt's own WebP writer, so the tests need that image plugin; without it the bytes stay
// empty.
QByteArray webp(int side = 8)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "webp");
    return bytes;
}

// The path the cache asks for when the host's own path is "/". Letters outside Latin-1 do not
// survive the conversion, which is harmless as only a name that is refused has them.
QByteArray notePath(const QString& name)
{
    return "/vererivoru/notes/" + name.toLatin1();
}

// The ports capture this, so a fixture must stay where it was built. The images are declared after
// the server, the client and the database they reach, and so are destroyed before them; the
// temporary folder goes last.
struct Fixture
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    QtHttpClient http;
    QUrl host = server.url(QStringLiteral("/"));
    std::optional<Database> db;
    std::unique_ptr<NoteImages> images;
    // The client asked for off the interface thread (the database answers on its own).
    bool clientOffUiThread = false;

    explicit Fixture(bool withDatabase = false)
    {
        if (withDatabase) {
            db = awaited(Database::open(dir.filePath(QStringLiteral("study.db"))));
            awaited(db->execute(QStringLiteral("CREATE TABLE mutashabihat_notes (media TEXT)")));
            awaited(db->execute(QStringLiteral("CREATE TABLE ahkam_notes (media TEXT)")));
        }
        NoteImages::Ports ports;
        ports.http = [this]() -> HttpClient& {
            // Or-ed in, so one call from another thread is remembered whatever the later calls do.
            clientOffUiThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
            return http;
        };
        // Read at each download, which lets a test change the host after the cache is built.
        ports.host = [this] { return host; };
        // Neither level of this path exists at first; the cache has to make both.
        ports.folder = folder();
        // Without a database the port is still there and answers with an empty optional, so the
        // prefetch ends at its second check, not at the missing port.
        ports.database = [this] { return QtFuture::makeReadyFuture(db); };
        images = std::make_unique<NoteImages>(std::move(ports));
    }
    QString folder() const { return dir.filePath(QStringLiteral("cache/vererivoru_notes")); }
    void serve(const QString& name, const HttpReply& reply) { server.setReply(notePath(name), reply); }
    // Needs a fixture made with a database. The table's name cannot be a bound value and is put
    // into the text; the media is bound.
    void note(const QString& table, const QString& media)
    {
        awaited(db->execute(QStringLiteral("INSERT INTO %1 (media) VALUES (?)").arg(table), {media}));
    }
    // Gives a list such as [{"type":"image","file":"a.webp"}]. The quoted word image has to be in
    // it, as the prefetch's query selects rows by that text.
    static QString imageMedia(const QStringList& files)
    {
        QStringList parts;
        for (const QString& f : files)
            parts << QStringLiteral("{\"type\":\"image\",\"file\":\"%1\"}").arg(f);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    int asked(const QString& name) const { return server.requestCount(notePath(name)); }
    // Sorted by name, QDir's default, so expected lists are written in alphabetical order. A
    // folder that does not exist gives an empty list.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files); }
};

} // namespace

class TestNoteImages : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "note_12-a.webp" << true;
        QTest::newRow("upper-case WEBP") << "note.WEBP" << false;
        QTest::newRow(".png") << "note.png" << false;
        QTest::newRow("a slash") << "a/note.webp" << false;
        QTest::newRow("a space") << "a note.webp" << false;
        QTest::newRow("a letter outside ASCII") << "صورة.webp" << false;
        QTest::newRow("dots up") << "../note.webp" << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(NoteImages::acceptsName(name), accepted);
        if (name == u"../note.webp")
            return; // ".." with a slash: refused above, never joined to a path
        // A refused name is never asked for.
        Fixture f;
        // A good picture is ready even for the refused names, so an empty answer comes from the
        // name rule and not from the service.
        f.serve(name, HttpReply::ok(webp()));
        const std::optional<QString> file = awaited(f.images->get(name));
        QCOMPARE(file.has_value(), accepted);
        // The count of requests shows that a refusal happens before anything is sent.
        QCOMPARE(f.server.requests().size(), accepted ? 1 : 0);
    }

    void twoCallersShareOneRequest()
    {
        Fixture f;
        HttpReply reply = HttpReply::ok(webp(), "image/webp");
        // Holds the first download open long enough for the second call to find it running.
        reply.delayMs = 200;
        f.serve(QStringLiteral("a.webp"), reply);
        QFuture<std::optional<QString>> first = f.images->get(QStringLiteral("a.webp"));
        QFuture<std::optional<QString>> second = f.images->get(QStringLiteral("a.webp"));
        QCOMPARE(awaited(first).value_or(QString()), f.folder() + QStringLiteral("/a.webp"));
        QCOMPARE(awaited(second), awaited(first));
        QCOMPARE(f.asked(QStringLiteral("a.webp")), 1);
        QCOMPARE(f.files(), QStringList{"a.webp"});
        // Cached: no request, also with the service gone.
        f.host = QUrl(QStringLiteral("http://127.0.0.1:1/"));
        // The new host could not deliver the picture, so an answer here has to come from the
        // folder.
        QVERIFY(awaited(f.images->get(QStringLiteral("a.webp"))));
        QCOMPARE(f.asked(QStringLiteral("a.webp")), 1);
        QVERIFY(f.images->cached(QStringLiteral("a.webp")));
    }

    void notFoundLeavesNothingAndRetries()
    {
        Fixture f;
        // No reply has been set for this name yet, so the first request fails.
        QVERIFY(!awaited(f.images->get(QStringLiteral("b.webp"))));
        QVERIFY(f.files().isEmpty());
        f.serve(QStringLiteral("b.webp"), HttpReply::ok(webp()));
        QVERIFY(awaited(f.images->get(QStringLiteral("b.webp"))));
        // Two requests prove that the failure was not remembered and the second call asked again.
        QCOMPARE(f.asked(QStringLiteral("b.webp")), 2);
    }

    void theFolderIsMadeAgain()
    {
        Fixture f;
        f.serve(QStringLiteral("c.webp"), HttpReply::ok(webp()));
        QVERIFY(awaited(f.images->get(QStringLiteral("c.webp"))));
        QVERIFY(QDir(f.folder()).removeRecursively());
        // The lookup finds no file but makes the folder on its way, which is why the next line
        // finds it before any new download.
        QVERIFY(!f.images->cached(QStringLiteral("c.webp")));
        QVERIFY(QDir(f.folder()).exists());
        QVERIFY(awaited(f.images->get(QStringLiteral("c.webp"))));
        QCOMPARE(f.files(), QStringList{"c.webp"});
    }

    void refusedBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("declared over 8 MiB") << "declared";
        QTest::newRow("trickled over 8 MiB") << "trickled";
        QTest::newRow("not a picture") << "text";
        QTest::newRow("a PNG under a webp name") << "png";
        QTest::newRow("empty") << "empty";
    }
    void refusedBodies()
    {
        QFETCH(QString, kind);
        Fixture f;
        // The "text" row uses this reply as it stands; the other rows change or replace it.
        HttpReply reply = HttpReply::ok("not a picture");
        if (kind == u"declared") {
            reply = HttpReply::ok(webp());
            // The body is a real, small picture, so the declared length of 8388609 bytes, one over
            // the limit, is the sole ground for refusing it.
            reply.declaredLength = NoteImages::kMaxBytes + 1;
        } else if (kind == u"trickled") {
            // Starts with a real picture and passes the limit through the 8 MiB of filler behind
            // it. Sent in pieces of 1 MiB, the excess shows only near the end of the body.
            reply = HttpReply::ok(webp() + QByteArray(NoteImages::kMaxBytes, 'x'));
            reply.chunkBytes = 1024 * 1024;
        } else if (kind == u"png") {
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            QBuffer buffer(&reply.body);
            // The buffer writes straight into the reply's body, so the text put there above has to
            // go first or a rest of it could stay behind the PNG.
            reply.body.clear();
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "png");
        } else if (kind == u"empty") {
            reply = HttpReply::ok(QByteArray());
        }
        f.serve(QStringLiteral("d.webp"), reply);
        QVERIFY(!awaited(f.images->get(QStringLiteral("d.webp"))));
        // Looks at all files in the folder, so a leftover under another name, such as a ".part",
        // would fail too.
        QVERIFY(f.files().isEmpty());
    }

    void aFailedWriteLeavesNoPart()
    {
        Fixture f;
        f.serve(QStringLiteral("e.webp"), HttpReply::ok(webp()));
        // A folder stands where the picture would go: the rename fails.
        QVERIFY(QDir().mkpath(f.folder() + QStringLiteral("/e.webp/inside")));
        // The folder is not taken for a cached file, so the call does go through the download and
        // gets as far as the write.
        QVERIFY(!awaited(f.images->get(QStringLiteral("e.webp"))));
        QVERIFY(!QFile::exists(f.folder() + QStringLiteral("/e.webp.part")));
    }

    void theHostRule_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("plain http outside loopback") << "http://example.org/";
        QTest::newRow("no host") << "";
        QTest::newRow("another scheme") << "ftp://127.0.0.1/";
    }
    void theHostRule()
    {
        QFETCH(QString, host);
        Fixture f;
        f.serve(QStringLiteral("f.webp"), HttpReply::ok(webp()));
        // The picture is already being served by the loopback server, so what decides the outcome
        // is the host set here.
        f.host = QUrl(host);
        QVERIFY(!awaited(f.images->get(QStringLiteral("f.webp"))));
        QCOMPARE(f.server.requests().size(), 0);
    }

    void prefetchSkipsPresentAndStopsAfterThreeFailures_data()
    {
        QTest::addColumn<QStringList>("served"); // of a, b, c, d, e
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("kept");
        // "p" is already in the folder; a, b and c fail, so d is never asked.
        QTest::newRow("three failures in a row") << QStringList{"d"} << QStringList{"a", "b", "c"} << QStringList{"p"};
        // The failure count runs 1 for a, back to 0 for b, then 1, 2, 3 for c, d and e, so all
        // five are asked and only b is added to the folder.
        QTest::newRow("a failure, a picture, failures") << QStringList{"b"} << QStringList{"a", "b", "c", "d", "e"}
                                                        << QStringList{"b", "p"};
    }
    void prefetchSkipsPresentAndStopsAfterThreeFailures()
    {
        QFETCH(QStringList, served);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, kept);
        Fixture f(true);
        // The rows below give the names in the order a, p, b, c, d, e: the similar-ayah table
        // comes first and the second b is dropped.
        f.note(QStringLiteral("mutashabihat_notes"), Fixture::imageMedia({"a.webp", "p.webp", "b.webp"}));
        f.note(QStringLiteral("mutashabihat_notes"), QStringLiteral("[{\"type\":\"link\",\"url\":\"https://x\"}]"));
        f.note(QStringLiteral("ahkam_notes"), Fixture::imageMedia({"b.webp", "c.webp", "d.webp"}));
        // The entry without a file and the bare number are passed over, and e is still found
        // behind them.
        f.note(QStringLiteral("ahkam_notes"), QStringLiteral("[{\"type\":\"image\"}, 7, {\"type\":\"image\",\"file\":\"e.webp\"}]"));
        // The text contains "image" and so is selected by the query, but it does not parse and
        // adds no name.
        f.note(QStringLiteral("ahkam_notes"), QStringLiteral("[not json \"image\""));
        QVERIFY(QDir().mkpath(f.folder()));
        QFile present(f.folder() + QStringLiteral("/p.webp"));
        // p stands between a and b in the notes. In the first row of data it must not reset the
        // count, or d would be asked for.
        QVERIFY(present.open(QIODevice::WriteOnly));
        present.write(webp());
        present.close();
        for (const QString& s : served)
            f.serve(s + QStringLiteral(".webp"), HttpReply::ok(webp()));
        QFuture<void> running = f.images->prefetchAll();
        // The flag is set within the call itself, so it can be checked before the event loop has
        // turned.
        QVERIFY(f.images->prefetching());
        // A second call meanwhile returns at once.
        QVERIFY(f.images->prefetchAll().isFinished());
        awaited(running);
        QVERIFY(!f.images->prefetching());
        QStringList got;
        // Takes the last part of the path and cuts the five characters of ".webp":
        // "/vererivoru/notes/a.webp" becomes "a".
        for (const auto& request : f.server.requests())
            got << QString::fromLatin1(request.path).section(u'/', -1).chopped(5);
        // Compared as a list, which fixes the order of the requests and rules out repeats.
        QCOMPARE(got, asked);
        QStringList files;
        for (const QString& file : f.files())
            files << file.chopped(5);
        QCOMPARE(files, kept);
        // The downloads start after waits on a real database, so this holds the prefetch to coming
        // back to the interface thread before it asks for the client.
        QVERIFY(!f.clientOffUiThread);
    }

    void prefetchWithoutADatabaseEndsAtOnce()
    {
        Fixture f;
        // The end of the wait also shows that the returned future finishes when there is nothing
        // to fetch.
        awaited(f.images->prefetchAll());
        QVERIFY(!f.images->prefetching());
        QCOMPARE(f.server.requests().size(), 0);
    }
};

QTEST_MAIN(TestNoteImages)
#include "tst_note_images.moc"
