// Word asset updates against a loopback server with the real HTTP client, a manual clock and
// a temporary application-support folder: when a check is due, what each manifest and file
// answer gives, what is logged and when "checked_at" is written, and the caps that keep an
// endless or lying body out of memory.

#include "core/async/clock.h"
#include "core/net/qt_http_client.h"
#include "data/mushaf_words/mushaf_word_updates.h"
#include "data/mushaf_words/tests/word_store_fixture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::words_test;

// The data tables carry these types through addColumn and QFETCH, which use the meta-type system.
// The macro specialises a global template, so it has to stand at global scope, outside sq and the
// unnamed namespace.
Q_DECLARE_METATYPE(sq::MushafWordUpdateResult)
Q_DECLARE_METATYPE(sq::testing::HttpReply)

namespace {

// 2026-12-16 06:00 UTC.
constexpr qint64 kUpdatesNow = 1797400800000;
constexpr qint64 kUpdatesHour = 60 * 60 * 1000;

// Keeps the builds in the order given, which matters where two share a version: the pick test
// relies on it to tell the first listed from the second.
QByteArray manifestOf(const QList<JsonObject>& builds)
{
    JsonArray list;
    for (const JsonObject& b : builds)
        list.append(b);
    return JsonValue(JsonObject{{QStringLiteral("builds"), list}}).toJson();
}

// The world of one check: packaged version 10, a store, a repository and the updater.
struct UpdatesWorld
{
    // Member order matters from here on. The temporary folders exist before the store asks for its
    // application-support path, and they go last, after everything that may still use them.
    testing::TempAppFolders folders;
    testing::LoopbackHttpServer server;
    QtHttpClient http;
    ManualClock clock{kUpdatesNow};
    // Version 10 is what the rows below measure against: a listed 30 is newer, a listed 10 is not.
    std::shared_ptr<PackagedWords> packaged = PackagedWords::install(storedAsset(10));
    MushafWordStore store = MushafWordStore::appSupport();
    MushafWordRepository repository{store};
    // Comes last because it is built from the members above; it is therefore also the first to be
    // destroyed.
    MushafWordUpdates updates{repository, store, server.url(QStringLiteral("/mushaf/words/")), http, clock};

    // A destructor body runs before the members go, so the bundle is cleared while the packaged
    // asset still exists.
    ~UpdatesWorld() { MushafAssetSource::setBundle(nullptr); }

    // The query is the whole number of days since 1970: 1797400800000 / 86400000 = 20803.25, cut
    // to "d=20803". It stays the same through one UTC day.
    QString manifestQuery() const { return QStringLiteral("d=%1").arg(kUpdatesNow / (24 * kUpdatesHour)); }
    MushafWordUpdateResult check() { return waitFor(updates.check()); }
    std::optional<QDateTime> checkedAt() { return waitFor(store.checkedAt()); }
    // True only for a mark at exactly the clock's present time. No mark at all, or one from
    // another moment, gives false.
    bool marked() { return checkedAt() == std::optional<QDateTime>(clock.now()); }
    // Leaves out the store's own record, so the list holds asset files only. A folder that was
    // never created also gives an empty list.
    QStringList installedFiles() const
    {
        QStringList files = QDir(store.folder()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("installed.json"));
        return files;
    }
};

// Answers every request with a status line and headers but no length, then body bytes for
// as long as the connection is open.
class EndlessBodyServer : public QObject
{
public:
    // Each socket runs by itself once connected: the first request bytes bring the header and one
    // piece of body, and from then on every drained buffer asks for the next piece.
    EndlessBodyServer()
    {
        // No port is given, so the system picks a free one and url() reads it back; parallel test
        // runs can't collide.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied until
            // it returns null.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    // A request can arrive in several reads. The property lets only the first of
                    // them send the header; a second header would land in the middle of the body.
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    // Without Content-Length the body ends only when the connection closes, so the
                    // client can't learn the size beforehand and has to count what arrives.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
                    feed(socket);
                });
                // Refills only when less than 256 KiB is still queued, so the server itself holds
                // under 512 KiB per socket however slowly the client reads.
                connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
                    if (socket->bytesToWrite() < 256 * 1024)
                        feed(socket);
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // The path follows the port directly, so it must begin with a slash.
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    // Body bytes handed to the sockets, over all connections and without headers. It includes
    // bytes still queued, so it is an upper bound on what a client can have received.
    qint64 sent = 0;

private:
    void feed(QTcpSocket* socket)
    {
        // The limit makes the test end even if the client never stops reading. The comparison is
        // strict, so the total can reach 1 GiB plus one 256 KiB piece.
        if (socket->state() != QAbstractSocket::ConnectedState || sent > (1ll << 30))
            return;
        const QByteArray piece(256 * 1024, 'x');
        socket->write(piece);
        sent += piece.size();
    }
    QTcpServer m_server;
};

} // namespace

class TestMushafWordUpdates : public QObject
{
    Q_OBJECT

    std::unique_ptr<WordsLogCapture> m_log;

private slots:
    // Qt Test calls init and cleanup around each data row, not just each function, so every row
    // runs under its own log capture.
    void init() { m_log = std::make_unique<WordsLogCapture>(); }
    void cleanup() { m_log.reset(); }

    void pickChoosesTheNewestForTheArtwork()
    {
        // The same value as the default artwork in the lambda below, so a build matches unless the
        // call names another one.
        const quint32 art = 0xabcdef;
        auto build = [art](qint64 version, const char* file, int format = 2, quint32 artwork = 0xabcdef) {
            MushafWordBuild b;
            b.version = version;
            b.format = format;
            b.artwork = artwork;
            b.file = QString::fromLatin1(file);
            b.sha256 = QString(64, u'a');
            Q_UNUSED(art);
            return b.toJson();
        };
        const auto pick = [](const QByteArray& json) {
            return pickMushafWordBuild(JsonValue::parseOrThrow(json), art);
        };
        // Both texts are valid JSON of the wrong shape: a list at the top, then an object where
        // the list of builds belongs. Neither may throw; they simply offer no build.
        QVERIFY(!pick("[]"));
        QVERIFY(!pick("{\"builds\": {}}"));
        // Each entry fails for one reason although its version is high: 50 has another artwork, 60
        // has format 0 and 70 has format 3.
        QVERIFY(!pick(manifestOf({build(50, "a.bin.br", 2, 0x1), build(60, "b.bin.br", 0), build(70, "c.bin.br", 3)})));
        // Version 90 would win but for its file name, CON being a device name on Windows. Of the
        // rest 30 beats 20, and of the two at 30 the one listed first is taken, format 1 or not.
        const auto first = pick(manifestOf({build(20, "a.bin.br"), build(30, "first.bin.br", 1),
                                            build(30, "second.bin.br"), build(90, "CON.bin.br")}));
        QVERIFY(first);
        QCOMPARE(first->file, QStringLiteral("first.bin.br"));
    }

    void problemWith_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<QString>("sha256"); // empty: the bytes' own
        QTest::addColumn<QString>("reason"); // empty: none; else the reason's start

        const QByteArray good = storedAsset(30);
        QTest::newRow("usable") << good << qint64(30) << QString() << QString();
        // The bytes are the usable ones and only the listed hash changes, so the refusal must come
        // from comparing hashes.
        QTest::newRow("hash differs") << good << qint64(30) << QString(64, u'0') << "sha256";
        // The listed hash belongs to these very bytes, so it matches; what disagrees is the 31 in
        // the header against the 30 in the manifest.
        QTest::newRow("header says another version") << storedAsset(31) << qint64(30) << QString() << "version 31";
        // Flipping a single bit is enough to make it another artwork.
        QTest::newRow("another artwork") << storedAsset(30, 10, standardArtwork() ^ 4) << qint64(30) << QString()
                                         << "artwork";
        QTest::newRow("not brotli") << QByteArray("plain bytes") << qint64(30) << QString() << "unreadable: ";
        // A run of zeros packs into very few bytes, so the stored size gives no warning. Inflating
        // it goes one byte past the cap, and it has to be refused there.
        QTest::newRow("a bomb") << brotliCompress(QByteArray(kMushafWordInflateCap + 1, '\0'), 1) << qint64(30)
                                << QString() << "unreadable: ";
        // Parses, but a page record runs past the end: the whole check catches it.
        QByteArray cut = rawAsset(30);
        // The bytes are cut before compression, so the Brotli stream itself is complete and
        // inflates without error; only the asset inside is short.
        cut.chop(3);
        QTest::newRow("fails verify") << brotliCompress(cut, 5) << qint64(30) << QString() << "unreadable: ";
    }
    void problemWith()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, version);
        QFETCH(QString, sha256);
        QFETCH(QString, reason);
        // buildOf lists the hash of the bytes it is given. A row replaces it only to test the
        // hash, so the other rows get past that comparison.
        MushafWordBuild build = buildOf(bytes, version, QStringLiteral("w.bin.br"));
        if (!sha256.isEmpty())
            build.sha256 = sha256;
        const std::optional<QString> problem = MushafWordUpdates::problemWith(bytes, build, standardArtwork());
        // Checks both directions: a usable file must give no problem, and a bad one must give
        // some. Only the start is compared afterwards, since the detail behind "unreadable: " is
        // not fixed here.
        QCOMPARE(problem.has_value(), !reason.isEmpty());
        if (problem)
            QVERIFY2(problem->startsWith(reason), qPrintable(*problem));
    }

    void dueOncePerDay_data()
    {
        QTest::addColumn<qint64>("lastCheckAgoHours"); // -1000: never checked
        QTest::addColumn<bool>("runs");
        QTest::newRow("never checked") << qint64(-1000) << true;
        QTest::newRow("23 hours ago") << qint64(23) << false;
        QTest::newRow("25 hours ago") << qint64(25) << true;
        // A mark ahead of the clock counts as due. Otherwise a clock that was once set wrong and
        // then put back could hold off checks for as long as the error was large.
        QTest::newRow("an hour in the future") << qint64(-1) << true;
    }
    void dueOncePerDay()
    {
        QFETCH(qint64, lastCheckAgoHours);
        QFETCH(bool, runs);
        UpdatesWorld w;
        // The hours are taken off the present: 23 puts the mark 82800000 ms back, within the day
        // of 86400000 ms, and 25 puts it 90000000 ms back. -1 puts it an hour ahead.
        if (lastCheckAgoHours != -1000)
            waitFor(w.store.markChecked(w.clock.now().addMSecs(-lastCheckAgoHours * kUpdatesHour)));
        // The server answers nothing here: a check that runs asks for the manifest and is offline.
        QCOMPARE(w.check(), runs ? MushafWordUpdateResult::Offline : MushafWordUpdateResult::NotDue);
        // Zero requests shows that a check which is not due stops before the network; one shows
        // that a failed manifest is not asked for again.
        QCOMPARE(w.server.requestCount("/mushaf/words/manifest.json"), runs ? 1 : 0);
    }

    void manifestAnswers_data()
    {
        QTest::addColumn<testing::HttpReply>("reply");
        QTest::addColumn<MushafWordUpdateResult>("result");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("logged"); // a line the check writes; empty: none expected

        const auto with = [](QList<JsonObject> builds) { return testing::HttpReply::ok(manifestOf(builds)); };
        const QByteArray stored = storedAsset(30);
        // Version 30 is newer than the packaged 10, so only the flipped artwork bit keeps this
        // build from being chosen.
        MushafWordBuild other = buildOf(stored, 30, QStringLiteral("w30.bin.br"), standardArtwork() ^ 1);
        MushafWordBuild format0 = buildOf(stored, 30, QStringLiteral("w30.bin.br"));
        format0.format = 0;
        MushafWordBuild format3 = format0;
        format3.format = 3;
        // The hash belongs to the version 30 bytes, which does no harm: a build no newer than the
        // one in use is never downloaded.
        MushafWordBuild same = buildOf(stored, 10, QStringLiteral("w10.bin.br"));

        // Without a manifest nothing is marked, so the next check is due at once instead of a day
        // later. The 204 below is treated the same, though it is a success status.
        QTest::newRow("404") << testing::HttpReply::withStatus(404) << MushafWordUpdateResult::Offline << false
                             << "mushaf words: no manifest (HTTP 404)";
        QTest::newRow("204") << testing::HttpReply::withStatus(204) << MushafWordUpdateResult::Offline << false
                             << "mushaf words: no manifest (HTTP 204)";
        // An answer that arrived but can't be read is marked, so the server is not asked again
        // until the next check is due.
        QTest::newRow("not JSON") << testing::HttpReply::ok("<html>") << MushafWordUpdateResult::Rejected << true
                                  << QString();
        // 0xC3 opens a two-byte sequence and 0x28 can't continue it, so the text is invalid
        // although the JSON around it is well formed.
        QTest::newRow("not UTF-8") << testing::HttpReply::ok("{\"builds\": [\"\xc3\x28\"]}")
                                   << MushafWordUpdateResult::Rejected << true << QString();
        // Readable JSON without a list of builds counts as a manifest that offers nothing, not as
        // a bad one.
        QTest::newRow("not an object") << testing::HttpReply::ok("[1, 2]") << MushafWordUpdateResult::UpToDate << true
                                       << QString();
        QTest::newRow("another artwork") << with({other.toJson()}) << MushafWordUpdateResult::UpToDate << true
                                         << QString();
        QTest::newRow("formats 0 and 3") << with({format0.toJson(), format3.toJson()})
                                         << MushafWordUpdateResult::UpToDate << true << QString();
        QTest::newRow("the version in use") << with({same.toJson()}) << MushafWordUpdateResult::UpToDate << true
                                            << QString();
        testing::HttpReply huge = testing::HttpReply::ok(QByteArray(MushafWordUpdates::kManifestCap + 1, ' '));
        QTest::newRow("past 1 MiB") << huge << MushafWordUpdateResult::Rejected << true << QString();
        testing::HttpReply lying = testing::HttpReply::ok(QByteArray(1000, ' '));
        // The header announces 2^40 = 1099511627776 bytes while 1000 are sent.
        lying.declaredLength = 1ll << 40;
        QTest::newRow("announcing a terabyte") << lying << MushafWordUpdateResult::Rejected << true << QString();
        // The target is another host over plain http. The client refuses to follow, and the check
        // treats that like having no connection: Offline and unmarked.
        testing::HttpReply away = testing::HttpReply::withStatus(302);
        away.headers = {{"Location", "http://example.com/mushaf/words/manifest.json"}};
        QTest::newRow("redirect to plain http elsewhere") << away << MushafWordUpdateResult::Offline << false
                                                          << "mushaf words: no manifest (blocked";
    }
    void manifestAnswers()
    {
        QFETCH(testing::HttpReply, reply);
        QFETCH(MushafWordUpdateResult, result);
        QFETCH(bool, marked);
        QFETCH(QString, logged);
        UpdatesWorld w;
        w.server.setReply("/mushaf/words/manifest.json", reply);
        QCOMPARE(w.check(), result);
        QCOMPARE(w.marked(), marked);
        // marked() is also false for a mark with some other time. This line makes a false row mean
        // that no time was written at all.
        QCOMPARE(w.checkedAt().has_value(), marked);
        const QList<testing::HttpRequest> requests = w.server.requests();
        QCOMPARE(requests.size(), qsizetype(1)); // no file asked for, nothing sent elsewhere
        QCOMPARE(requests[0].query, w.manifestQuery().toLatin1());
        if (!logged.isEmpty())
            QVERIFY2(!WordsLogCapture::lines().filter(logged).isEmpty(), qPrintable(WordsLogCapture::lines().join(u'\n')));
        QVERIFY(w.installedFiles().isEmpty());
        // Every outcome, failures included, has to release the updater, or later checks would
        // answer Busy.
        QVERIFY(!w.updates.busy());
    }

    void fileAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        // 0 stands for a manifest that gives no size. The "header says 31" row shows it is not
        // compared with the body: the refusal there is about the version.
        QTest::addColumn<qint64>("listedSize");
        QTest::addColumn<int>("status");
        QTest::addColumn<MushafWordUpdateResult>("result");
        QTest::addColumn<QString>("logged");

        const QByteArray good = storedAsset(30);
        QTest::newRow("usable") << good << qint64(good.size()) << 200 << MushafWordUpdateResult::Installed
                                << QString();
        // The hash is that of the 999 bytes sent, so the count against the listed 1000 is what
        // rejects them.
        QTest::newRow("size 1000, body 999") << QByteArray(999, 'x') << qint64(1000) << 200
                                             << MushafWordUpdateResult::Rejected << "mushaf words: 30 rejected: size 999";
        // One byte over 16 * 1024 * 1024 = 16777216. No size is listed, so the fixed limit alone
        // has to catch it.
        QTest::newRow("16777217 bytes") << QByteArray(kMushafWordMaxFileBytes + 1, 'x') << qint64(0) << 200
                                        << MushafWordUpdateResult::Rejected
                                        << "mushaf words: 30 rejected: size 16777217";
        // Exactly 16 MiB goes on to the file check, which finds no Brotli stream in it.
        QTest::newRow("16777216 bytes") << QByteArray(kMushafWordMaxFileBytes, 'x') << qint64(0) << 200
                                        << MushafWordUpdateResult::Rejected << "mushaf words: 30 rejected: unreadable: ";
        QTest::newRow("header says 31") << storedAsset(31) << qint64(0) << 200 << MushafWordUpdateResult::Rejected
                                        << "mushaf words: 30 rejected: version 31";
        // The manifest did arrive, but a failed download still counts as Offline and leaves the
        // check unmarked, so it can be tried again soon.
        QTest::newRow("file 500") << good << qint64(0) << 500 << MushafWordUpdateResult::Offline
                                  << "mushaf words: download failed (HTTP 500)";
    }
    void fileAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(qint64, listedSize);
        QFETCH(int, status);
        QFETCH(MushafWordUpdateResult, result);
        QFETCH(QString, logged);
        UpdatesWorld w;
        // The listed hash is always that of the body served, so no row is turned away for its
        // hash.
        MushafWordBuild build = buildOf(body, 30, QStringLiteral("w30.bin.br"));
        build.size = listedSize;
        w.server.setReply("/mushaf/words/manifest.json", testing::HttpReply::ok(manifestOf({build.toJson()})));
        testing::HttpReply file = status == 200 ? testing::HttpReply::ok(body) : testing::HttpReply::withStatus(status);
        w.server.setReply("/mushaf/words/w30.bin.br", file);

        QCOMPARE(w.check(), result);
        // The file is asked for exactly once, whether it is accepted, rejected or fails.
        QCOMPARE(w.server.requestCount("/mushaf/words/w30.bin.br"), 1);
        // A rejected file is marked like an installed one, so a bad build on the server is fetched
        // at most once per due check.
        QCOMPARE(w.marked(), result != MushafWordUpdateResult::Offline);
        if (!logged.isEmpty())
            QVERIFY2(!WordsLogCapture::lines().filter(logged).isEmpty(), qPrintable(WordsLogCapture::lines().join(u'\n')));
        if (result == MushafWordUpdateResult::Installed) {
            QCOMPARE(w.installedFiles(), QStringList{u"w30.bin.br"_qs});
            QCOMPARE(w.repository.current()->version(), qint64(30));
            // The revision starts at 0 and moves by one for an install; holders of the old asset
            // go by it.
            QCOMPARE(w.repository.revision(), 1);
        } else {
            // Nothing that failed a check is ever written.
            QVERIFY(w.installedFiles().isEmpty());
            QCOMPARE(w.repository.revision(), 0);
        }
    }

    void endlessBodyStopsAtTheCap()
    {
        UpdatesWorld w;
        EndlessBodyServer endless;
        // A second updater over the same store and repository, so w.marked() sees what this one
        // writes. The world's own updater stays idle.
        MushafWordUpdates updates(w.repository, w.store, endless.url(QStringLiteral("/mushaf/words/")), w.http, w.clock);
        // The manifest of the endless server never ends either: rejected at 1 MiB.
        QCOMPARE(waitFor(updates.check()), MushafWordUpdateResult::Rejected);
        QVERIFY(w.marked());
        // The cap is 1 MiB; the rest of the 64 MiB is room for bytes already queued or in socket
        // buffers when the client stops. A client without a cap would run far beyond it.
        QVERIFY2(endless.sent < 64ll * 1024 * 1024, qPrintable(QString::number(endless.sent)));
    }

    void endlessFileStopsAtTheCap()
    {
        UpdatesWorld w;
        EndlessBodyServer endless;
        MushafWordBuild build = buildOf(storedAsset(30), 30, QStringLiteral("w30.bin.br"));
        // With no listed size, only the 16 MiB limit can end the download.
        build.size = 0;
        w.server.setReply("/mushaf/words/manifest.json", testing::HttpReply::ok(manifestOf({build.toJson()})));
        // Sends the file request on to the endless server, another port on the same loopback host.
        // Unlike the redirect to a foreign host above, this one is followed.
        testing::HttpReply away = testing::HttpReply::withStatus(302);
        away.headers = {{"Location", endless.url(QStringLiteral("/w30.bin.br")).toEncoded()}};
        w.server.setReply("/mushaf/words/w30.bin.br", away);
        QCOMPARE(w.check(), MushafWordUpdateResult::Rejected);
        // "more than" appears because the transfer was cut off at the limit, so the full size is
        // never known.
        QVERIFY2(!WordsLogCapture::lines().filter(u"mushaf words: 30 rejected: size more than 16777216"_qs).isEmpty(),
                 qPrintable(WordsLogCapture::lines().join(u'\n')));
        QVERIFY2(endless.sent < 128ll * 1024 * 1024, qPrintable(QString::number(endless.sent)));
        QVERIFY(w.installedFiles().isEmpty());
    }

    void secondCheckTogetherIsBusy()
    {
        UpdatesWorld w;
        QFuture<MushafWordUpdateResult> first = w.updates.check();
        // No event has been handled since check() returned, so the updater must become busy within
        // the call itself and not when the request starts.
        QVERIFY(w.updates.busy());
        QCOMPARE(waitFor(w.updates.check()), MushafWordUpdateResult::Busy);
        // The refused second check must not disturb the first, which runs to its normal end: no
        // reply is set for the manifest, hence Offline.
        QCOMPARE(waitFor(first), MushafWordUpdateResult::Offline);
        QVERIFY(!w.updates.busy());
    }

    void noAssetIsUnavailable()
    {
        UpdatesWorld w;
        // Takes the packaged asset away while nothing is installed, so there is no artwork or
        // version to compare a manifest with.
        w.packaged->stored.reset();
        QCOMPARE(w.check(), MushafWordUpdateResult::Unavailable);
        QCOMPARE(w.server.requests().size(), qsizetype(0));
        // Nothing is marked either, so a check is still due once an asset can be loaded.
        QVERIFY(!w.checkedAt());
    }

    void checkCancelsOnlyItsOwnCalls()
    {
        UpdatesWorld w;
        testing::HttpReply slow = testing::HttpReply::ok("other");
        // The delay keeps this call open while the check on the same client starts and finishes.
        // If the check cancelled everything on the client, this answer would fail.
        slow.delayMs = 1500;
        w.server.setReply("/other", slow);
        w.server.setReply("/mushaf/words/manifest.json", testing::HttpReply::ok("{\"builds\": []}"));
        HttpCall other = w.http.get(w.server.url(QStringLiteral("/other")));
        QCOMPARE(w.check(), MushafWordUpdateResult::UpToDate);
        const HttpResult answer = waitFor(other.result());
        QVERIFY2(answer.ok(), qPrintable(answer.describe()));
        QCOMPARE(answer.body, QByteArray("other"));
    }
};

// Sockets and futures need an event loop but no window system, so a core application is enough.
// The moc file is included below because the class with Q_OBJECT lives in this source file.
QTEST_GUILESS_MAIN(TestMushafWordUpdates)
#include "tst_mushaf_word_updates.moc"
