// The word-info pack's life cycle with a real HTTP client against a loopback server (short
// limits): the install and its progress, one download at a time, the catalogue kept for use
// offline, every refused download keeping the installed database, the swap that waits for the
// new file, and the word query.

#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/study_packs/word_info_pack.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <sqlite3.h>

using namespace sq;
using namespace Qt::StringLiterals;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Filled by capturePackLog and emptied by init(); some tests empty it again just before the call
// whose lines they check.
QStringList g_packLog;

// Stays installed for the whole run, so warnings of the fixtures land in the list too and are not
// printed.
void capturePackLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_packLog << message;
}

// Keeps the event loop running until the future is finished, which the transfers need. Giving up
// after 20 seconds aborts the whole run, since a function that returns T cannot leave through
// QVERIFY.
template <class T>
T packResult(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a study pack call did not finish");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

// Runs the SQL as it stands, with no schema of its own, so that a test can also build a database
// with the wrong tables. The bytes are read once the connection is closed.
QByteArray packDatabase(const QByteArray& sql)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pack.db"_s);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    char* error = nullptr;
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    if (error) {
        qWarning("pack fixture: %s", error);
        sqlite3_free(error);
    }
    sqlite3_close(db);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A word-info database whose first word's meaning says `meaning`; 2:5:2 has a dangling i'rab.
QByteArray wordInfoDatabase(const QString& meaning)
{
    // `meaning` is placed inside a quoted SQL literal, so it must not contain an apostrophe. Word
    // 2:5:1 points to texts 1, 2 and 3; word 2:5:2 points to text 1, to an id 99 that has no row,
    // and to null.
    return packDatabase(u"CREATE TABLE words (surah INTEGER, ayah INTEGER, word INTEGER, hafs_ayah INTEGER, "
                        "hafs_word INTEGER, hafs_text TEXT, meaning INTEGER, irab INTEGER, sarf INTEGER);"
                        "CREATE TABLE texts (id INTEGER PRIMARY KEY, text TEXT);"
                        "INSERT INTO texts VALUES (1, '%1'), (2, 'إعراب'), (3, 'صرف');"
                        "INSERT INTO words VALUES (2, 5, 1, 6, 1, 'حفص', 1, 2, 3), (2, 5, 2, 6, 2, 'ثانية', 1, 99, NULL);"_s
                            .arg(meaning)
                            .toUtf8());
}

QByteArray catalogueOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

const QByteArray kCataloguePath = "/vererivoru/word_info/catalog.json";

// Builds the path as the server compares it, without percent-encoding, so a name is put in exactly
// as the test spells it.
QByteArray filePath(const QString& file)
{
    return "/vererivoru/word_info/" + file.toUtf8();
}

} // namespace

// Each test has its own folder, server and client, and drives a real pack through ports(). The
// usual order is serve(), then download(), then word(); calling serve() again with another name
// and version publishes an update. Besides the returned value, the tests look at the published
// states, the files left in the folder and the captured log.
class TstStudyPack : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QtHttpClient> m_http;

    // The two lambdas read the members at the time of the call, so a pack keeps working with a
    // server that a test puts in place of the first. The short limits let the stall row end after
    // 400 ms.
    StudyPack::Ports ports()
    {
        StudyPack::Ports p;
        p.http = [this]() -> HttpClient& { return *m_http; };
        p.host = [this] { return m_server->url(QString()); };
        p.root = m_root->path();
        p.startTimeoutMs = 2000;
        p.stallTimeoutMs = 400;
        return p;
    }
    // Serves a pack file and its catalogue (bytes and digest as the file's unless given).
    QByteArray serve(const QByteArray& database, const QString& file = u"word_info_v1.db.br"_s, QJsonObject extra = {})
    {
        // Returned so that a caller can build its own reply around the same bytes, for instance a
        // slower one, which still agrees with the published size and digest.
        const QByteArray compressed = brotliCompress(database);
        QJsonObject catalogue{{u"version"_s, 1}, {u"file"_s, file}, {u"bytes"_s, double(compressed.size())},
                              {u"sha256"_s, sha256Of(compressed)}};
        // Members of `extra` win over the computed ones; a null takes a value out of use without
        // removing its key.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            catalogue.insert(it.key(), it.value());
        m_server->setReply(kCataloguePath, HttpReply::ok(catalogueOf(catalogue), "application/json"));
        m_server->setReply(filePath(file), HttpReply::ok(compressed));
        return compressed;
    }
    // Lists what a download has left unfinished in the pack's folder. A folder that does not exist
    // gives an empty list as well.
    QStringList partFiles() const
    {
        return QDir(m_root->filePath(u"word_info"_s)).entryList({u"*.part"_s}, QDir::Files);
    }

private slots:
    void initTestCase() { qInstallMessageHandler(capturePackLog); }
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
        g_packLog.clear();
    }
    void cleanup()
    {
        // Reverse order of creation: the client first, so that none of its requests outlives the
        // server.
        m_http.reset();
        m_server.reset();
        m_root.reset();
    }

    void installsAndReadsWords()
    {
        serve(wordInfoDatabase(u"معنى"_s));
        DownloadableWordInfoPack pack(ports());
        QVERIFY(!packResult(pack.word(2, 5, 1)));
        QCOMPARE(m_server->requests().size(), 0); // no pack, no request
        QList<WordInfoPackState> states;
        // Copies the state at each signal, so the order of the steps can be checked after the
        // download is over.
        connect(&pack, &WordInfoPack::stateChanged, this, [&] { states << pack.state(); });

        QVERIFY(packResult(pack.download()));
        // At least three: the start at 0.0, one step of progress and the end.
        QVERIFY(states.size() >= 3);
        QCOMPARE(states.first(), (WordInfoPackState{false, 0.0, false}));
        QCOMPARE(states.last(), (WordInfoPackState{true, std::nullopt, false}));
        // The transfer fills the bar only up to kDownloadShare, and the state after that one is
        // already the finished install. The work between the two publishes no step of its own.
        QCOMPARE(*states[states.size() - 2].progress, StudyPack::kDownloadShare);
        QVERIFY(partFiles().isEmpty());
        // The word-info spec does not ask for this file; the next test turns it on.
        QVERIFY(!QFile::exists(m_root->filePath(u"word_info/installed.json"_s)));
        QVERIFY(QFile::exists(m_root->filePath(u"word_info/catalog.json"_s)));

        QCOMPARE(packResult(pack.word(2, 5, 1)), std::optional<WordInfo>({u"معنى"_s, u"إعراب"_s, u"صرف"_s, u"حفص"_s}));
        // A dangling i'rab id and a null sarf id leave those texts empty.
        QCOMPARE(packResult(pack.word(2, 5, 2)), std::optional<WordInfo>({u"معنى"_s, {}, {}, u"ثانية"_s}));
        // A word that has no row gives no value at all, unlike a row whose texts are missing.
        QVERIFY(!packResult(pack.word(2, 5, 9)));
        QVERIFY(packResult(pack.isInstalled()));
    }

    // A spec that keeps installed.json writes the catalogue's version there.
    void theInstalledVersionWhenTheSpecKeepsIt()
    {
        // 7 differs from the 1 that serve() puts in by default, so finding it on disk shows that
        // it came from this catalogue.
        serve(wordInfoDatabase(u"معنى"_s), u"word_info_v1.db.br"_s, {{u"version"_s, 7}});
        // Works on a copy of the spec and on StudyPack itself, because DownloadableWordInfoPack is
        // given only the ports here and leaves no way to pass a changed spec.
        StudyPackSpec spec = wordInfoPackSpec();
        spec.writesInstalledJson = true;
        StudyPack pack(spec, ports());
        QVERIFY(packResult(pack.download()));
        QFile installed(m_root->filePath(u"word_info/installed.json"_s));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(installed.readAll()).object().value(u"version"_s).toInt(), 7);
    }

    void oneDownloadAtATime()
    {
        const QByteArray compressed = serve(wordInfoDatabase(u"معنى"_s));
        HttpReply slow = HttpReply::ok(compressed);
        // Roughly a quarter of the file every 100 ms: long enough to ask a second time, yet well
        // below the 400 ms after which the transfer would count as stalled.
        slow.chunkBytes = qMax<qint64>(1, compressed.size() / 4);
        slow.chunkIntervalMs = 100;
        m_server->setReply(filePath(u"word_info_v1.db.br"_s), slow);
        DownloadableWordInfoPack pack(ports());
        QFuture<bool> first = pack.download();
        // Without this wait the second call could come before any byte had arrived, and the
        // comparison of the progress would show little.
        QTRY_VERIFY(pack.state().progress && *pack.state().progress > 0.0);
        const WordInfoPackState during = pack.state();
        // Attached only now, so the steps of the first download so far are not counted.
        QSignalSpy changes(&pack, &WordInfoPack::stateChanged);
        QVERIFY(!packResult(pack.download()));
        // A refused call publishes nothing. In particular it must not set the failed flag or reset
        // the progress of the download that is running.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(pack.state(), during);
        QVERIFY(packResult(first));
    }

    // Without a length from the server the catalogue's size stands in; without either the
    // progress stays at its start until the install ends.
    void progressWithoutALength_data()
    {
        QTest::addColumn<bool>("catalogueSize");
        QTest::addColumn<bool>("grows");
        QTest::newRow("no length, no size") << false << false;
        QTest::newRow("no length, the catalogue's size") << true << true;
    }
    void progressWithoutALength()
    {
        QFETCH(bool, catalogueSize);
        QFETCH(bool, grows);
        // A null "bytes" reads as Size::Absent, so neither the server nor the catalogue can tell
        // how large the file is.
        const QByteArray compressed = serve(wordInfoDatabase(u"معنى"_s), u"word_info_v1.db.br"_s,
                                            catalogueSize ? QJsonObject{} : QJsonObject{{u"bytes"_s, QJsonValue()}});
        HttpReply unsized = HttpReply::ok(compressed);
        unsized.omitLength = true;
        unsized.acceptRanges = false;
        // Three chunks or a few more, so that progress has several chances to be published before
        // the end.
        unsized.chunkBytes = qMax<qint64>(1, compressed.size() / 3);
        unsized.chunkIntervalMs = 30;
        m_server->setReply(filePath(u"word_info_v1.db.br"_s), unsized);
        DownloadableWordInfoPack pack(ports());
        QList<double> progress;
        connect(&pack, &WordInfoPack::stateChanged, this, [&] {
            // The final state carries no progress and is skipped, which makes progress.last() the
            // last value of the download itself.
            if (pack.state().progress)
                progress << *pack.state().progress;
        });
        QVERIFY(packResult(pack.download()));
        QVERIFY(pack.state().installed);
        QVERIFY(!progress.isEmpty());
        // How many signals come is left open. With a known size the last value is the full
        // download share; without one the set of values must be just 0.0, however often it was
        // published.
        if (grows)
            QCOMPARE(progress.last(), StudyPack::kDownloadShare);
        else
            QCOMPARE(QSet<double>(progress.begin(), progress.end()), QSet<double>{0.0});
    }

    // Every refused download keeps the installed database readable, leaves no ".part" and
    // publishes installed and failed.
    void refusedDownloadsKeepTheOldDatabase_data()
    {
        // `fault` selects the branch that spoils the second download, and `logged` is the reason
        // its log line must contain, so each row also shows which check refused the file.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("404") << u"404"_s << u"HTTP 404"_s;
        QTest::newRow("dropped short of its length") << u"dropped"_s << u"dropped"_s;
        // A length sent by the server can be compared with the catalogue before the body is read;
        // the next two rows omit it, so the catalogue's size is the only one there is.
        QTest::newRow("a length the catalogue contradicts") << u"length"_s << u"differs from the catalogue"_s;
        QTest::newRow("no length, another size") << u"unsized"_s << u"not the catalogue's"_s;
        QTest::newRow("no length, a size of another type") << u"badsize"_s << u"not an integer"_s;
        QTest::newRow("a cut Brotli stream") << u"truncated"_s << u"truncated"_s;
        QTest::newRow("past the inflate cap") << u"large"_s << u"exceeds"_s;
        QTest::newRow("another digest") << u"digest"_s << u"digest differs"_s;
        QTest::newRow("not a database") << u"garbage"_s << u"not a database"_s;
        QTest::newRow("a missing column") << u"column"_s << u"lacks texts.text"_s;
        QTest::newRow("a stall past the gap") << u"stall"_s << u"stalled"_s;
        QTest::newRow("a name with a slash") << u"name:a/b.br"_s << u"no catalogue"_s;
        QTest::newRow("an encoded climb") << u"name:..%2Fx.br"_s << u"no catalogue"_s;
        QTest::newRow("an Arabic name") << u"name:كلمات.br"_s << u"no catalogue"_s;
    }
    void refusedDownloadsKeepTheOldDatabase()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        serve(wordInfoDatabase(u"قديم"_s));
        auto p = ports();
        // 256 KiB is ample for the small database installed first. The new text has 4 letters of 2
        // bytes each, repeated 65536 times, which is 512 KiB and passes the cap, though it
        // compresses to very little.
        if (fault == u"large")
            p.inflatedCap = 256 * 1024;
        DownloadableWordInfoPack pack(p);
        QVERIFY(packResult(pack.download()));
        // Reading a word opens the installed database, so the refused download meets a connection
        // in use and not just a file on disk.
        QCOMPARE(packResult(pack.word(2, 5, 1))->meaning, u"قديم"_s);

        const QString file = u"word_info_v2.db.br"_s;
        // Past the cap: the same tables with a long text beside them.
        const QByteArray next = fault == u"large" ? wordInfoDatabase(u"جديد"_s.repeated(64 * 1024)) : wordInfoDatabase(u"جديد"_s);
        // Publishes a correct update first. `reply` and `catalogue` then start out correct too,
        // each branch changes only what its row is about, and both are set again below.
        const QByteArray compressed = serve(next, file, {{u"version"_s, 2}});
        HttpReply reply = HttpReply::ok(compressed);
        QJsonObject catalogue{{u"version"_s, 2}, {u"file"_s, file}, {u"bytes"_s, double(compressed.size())},
                              {u"sha256"_s, sha256Of(compressed)}};
        if (fault == u"404") {
            // Only the file is missing; the catalogue is still served, so the download gets as far
            // as asking for it.
            reply = HttpReply::withStatus(404);
        } else if (fault == u"dropped") {
            reply.dropAfterBytes = compressed.size() / 2;
        } else if (fault == u"length") {
            // One byte more than the server will announce.
            catalogue.insert(u"bytes"_s, double(compressed.size() + 1));
        } else if (fault == u"unsized" || fault == u"badsize") {
            reply.omitLength = true;
            reply.acceptRanges = false;
            // One byte too few is a size of the right type that does not match the body, while the
            // text "12" is no integer and is flagged as Size::Invalid.
            catalogue.insert(u"bytes"_s, fault == u"unsized" ? QJsonValue(double(compressed.size() - 1)) : QJsonValue(u"12"_s));
        } else if (fault == u"truncated") {
            // Half the stream with its own size and digest: both checks on the compressed file
            // pass, and only the inflating finds that the end is missing.
            reply.body = compressed.left(compressed.size() / 2);
            catalogue.insert(u"bytes"_s, double(reply.body.size()));
            catalogue.insert(u"sha256"_s, sha256Of(reply.body));
        } else if (fault == u"digest") {
            catalogue.insert(u"sha256"_s, QString(64, u'0'));
        } else if (fault == u"garbage" || fault == u"column") {
            // Both bodies are sound Brotli with matching size and digest, so they reach the check
            // of the database itself. The first is 5000 letters and no SQLite file; the second has
            // the two tables, but `texts` has only an id.
            const QByteArray body = brotliCompress(fault == u"garbage" ? QByteArray(5000, 'x')
                                                                       : packDatabase("CREATE TABLE words (surah, ayah, word, "
                                                                                      "hafs_ayah, hafs_word, hafs_text, meaning, irab, sarf);"
                                                                                      "CREATE TABLE texts (id);"));
            reply = HttpReply::ok(body);
            catalogue.insert(u"bytes"_s, double(body.size()));
            catalogue.insert(u"sha256"_s, sha256Of(body));
        } else if (fault == u"stall") {
            // Half the body arrives and then nothing more while the connection stays open, so it
            // is the stall limit that ends the download.
            reply.stallAfterBytes = compressed.size() / 2;
        } else if (fault.startsWith(u"name:"_s)) {
            // mid(5) cuts off "name:", which turns "name:a/b.br" into "a/b.br".
            catalogue.insert(u"file"_s, fault.mid(5));
        }
        m_server->setReply(kCataloguePath, HttpReply::ok(catalogueOf(catalogue), "application/json"));
        m_server->setReply(filePath(file), reply);
        // Drops the lines of the first install, so the search below sees the refused download
        // only.
        g_packLog.clear();

        QVERIFY(!packResult(pack.download()));
        QCOMPARE(pack.state(), (WordInfoPackState{true, std::nullopt, true}));
        // The old meaning must still be read, not merely some row: the new database has the same
        // words with another text.
        QCOMPARE(packResult(pack.word(2, 5, 1))->meaning, u"قديم"_s);
        QVERIFY2(partFiles().isEmpty(), qPrintable(partFiles().join(u' ')));
        QVERIFY2(std::any_of(g_packLog.cbegin(), g_packLog.cend(),
                             [&](const QString& line) {
                                 return line.startsWith(u"[WordInfoPack] download failed: "_s) && line.contains(logged);
                             }),
                 qPrintable(g_packLog.join(u'\n')));
        if (fault.startsWith(u"name:"_s))
            QCOMPARE(m_server->requestCount(filePath(fault.mid(5)).split('?').first()), 0);
    }

    // The catalogue: the service's when it answers one, else the kept copy; an answer that is
    // no catalogue never replaces a good copy; with neither, the download has no catalogue.
    void theCatalogueKeptForOffline()
    {
        serve(wordInfoDatabase(u"معنى"_s));
        DownloadableWordInfoPack pack(ports());
        const std::optional<StudyPackCatalogue> fresh = packResult(pack.pack().catalogue());
        // Asking for the catalogue is enough to keep a copy on disk; nothing has been downloaded
        // yet.
        QVERIFY(fresh && fresh->file == u"word_info_v1.db.br"_s);
        QFile kept(m_root->filePath(u"word_info/catalog.json"_s));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray good = kept.readAll();
        // Closed before the next ask, which may replace the file, and so that it can be opened
        // again afterwards.
        kept.close();

        // Valid JSON with a good status, but a list and not an object, so it parses to no
        // catalogue.
        m_server->setReply(kCataloguePath, HttpReply::ok("[1, 2]", "application/json"));
        QCOMPARE(packResult(pack.pack().catalogue()), fresh);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Compared byte for byte, which also shows that the copy was not written anew in another
        // form.
        QCOMPARE(kept.readAll(), good);
        kept.close();

        m_server->setReply(kCataloguePath, HttpReply::withStatus(500));
        QCOMPARE(packResult(pack.pack().catalogue()), fresh);
        // The catalogue still answers 500 here, so this download runs on the kept copy, while the
        // file itself is served as before.
        QVERIFY(packResult(pack.download()));

        QVERIFY(QFile::remove(kept.fileName()));
        m_server.reset(); // the service is gone
        // Started without replies, so neither the catalogue nor the file can be had from it, and
        // the copy on disk was removed above.
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(!packResult(pack.pack().catalogue()));
        g_packLog.clear();
        QVERIFY(!packResult(pack.download()));
        // contains() on a list compares whole lines, so the message must be exactly this one.
        QVERIFY(g_packLog.contains(u"[WordInfoPack] download failed: no catalogue"_s));
        // The installed pack survives a download that never began.
        QVERIFY(pack.state().installed && pack.state().failed);
    }

    // The swap: a query asked for on the old connection is answered before it closes; a word
    // asked for during the swap waits for the new file.
    void theSwapWaitsForTheNewDatabase()
    {
        serve(wordInfoDatabase(u"قديم"_s));
        // What the hook fills in is declared ahead of the pack, as it captures these by reference
        // and runs inside download(). `self` is needed because the ports must be complete before
        // the pack exists.
        std::optional<Database> old;
        std::optional<QFuture<SqlRows>> onTheOld;
        std::optional<QFuture<std::optional<WordInfo>>> duringSwap;
        DownloadableWordInfoPack* self = nullptr;
        auto p = ports();
        p.beforeSwap = [&] {
            // `old` is empty during the first install, when there is no earlier connection to
            // query.
            if (!old)
                return; // the first install
            // Both futures are only started here and looked at after the download. Waiting for the
            // word inside the hook would hold up the very swap it depends on.
            onTheOld = old->rawQuery(u"SELECT text FROM texts WHERE id = 1"_s);
            duringSwap = self->word(2, 5, 1);
        };
        DownloadableWordInfoPack pack(p);
        self = &pack;
        QVERIFY(packResult(pack.download()));
        QCOMPARE(packResult(pack.word(2, 5, 1))->meaning, u"قديم"_s);
        // The test keeps the pack's own connection, not a second one, which is why isOpen() can
        // later tell that the pack has closed it.
        old = packResult(pack.pack().database());
        QVERIFY(old);

        serve(wordInfoDatabase(u"جديد"_s), u"word_info_v2.db.br"_s, {{u"version"_s, 2}});
        QVERIFY(packResult(pack.download()));
        QVERIFY(onTheOld && duringSwap);
        // The query was asked before the close, so it must be answered, and from the old file.
        QCOMPARE(packResult(*onTheOld).first().value(u"text").toString(), u"قديم"_s);
        // Asked before the new file was in place and still answered with the new text, so the call
        // waited and did not fail or read the old database.
        QCOMPARE(packResult(*duringSwap)->meaning, u"جديد"_s);
        QVERIFY(!old->isOpen());
        QCOMPARE(packResult(pack.word(2, 5, 1))->meaning, u"جديد"_s);
    }

    void isInstalledPublishesWhatItFinds()
    {
        DownloadableWordInfoPack pack(ports());
        QSignalSpy changes(&pack, &WordInfoPack::stateChanged);
        QVERIFY(!packResult(pack.isInstalled()));
        // Published even though the answer matches the default state, so a listener learns that
        // the disk has been looked at.
        QCOMPARE(changes.count(), 1); // the first answer is published
        QVERIFY(!packResult(pack.isInstalled()));
        // The same answer again is no change and gives no signal.
        QCOMPARE(changes.count(), 1);
        QDir().mkpath(m_root->filePath(u"word_info"_s));
        QFile file(m_root->filePath(u"word_info/word_info.db"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Puts a database in place without the pack's knowledge. The next call must notice it, so
        // the answer has to come from the disk and not from the state remembered.
        file.write(wordInfoDatabase(u"معنى"_s));
        // Closing flushes the buffered bytes, so the pack finds the complete file.
        file.close();
        QVERIFY(packResult(pack.isInstalled()));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(pack.state(), (WordInfoPackState{true, std::nullopt, false}));
        packResult(pack.pack().remove());
        // Asked anew after the removal: both the answer and the state return to those of a pack
        // that was never installed.
        QVERIFY(!packResult(pack.isInstalled()));
        QCOMPARE(pack.state(), WordInfoPackState{});
    }

    void catalogues_data()
    {
        // The size state travels as an int and the test casts the parsed value the same way. The
        // version, the digest and the sample flag of the first row are not compared.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("bytes");
        using S = StudyPackCatalogue::Size;
        QTest::newRow("whole") << QByteArray(R"({"version":2,"file":"w.db.br","bytes":10,"sha256":"ab","sample":true})")
                               << true << u"w.db.br"_s << int(S::Given) << qint64(10);
        QTest::newRow("a null file and size") << QByteArray(R"({"file":null,"bytes":null})") << true << QString()
                                              << int(S::Absent) << qint64(0);
        // The text "10" is neither null nor an integer, so the size is Invalid and `bytes` stays
        // 0; 1.5 in the next row is a number but no integer and ends the same way.
        QTest::newRow("a size of another type") << QByteArray(R"({"file":"w.db.br","bytes":"10"})") << true << u"w.db.br"_s
                                                << int(S::Invalid) << qint64(0);
        QTest::newRow("a fractional size") << QByteArray(R"({"file":"w.db.br","bytes":1.5})") << true << u"w.db.br"_s
                                           << int(S::Invalid) << qint64(0);
        // The whole catalogue is not refused for a bad name: it parses, and only the file is left
        // out. With no "bytes" member the size is Absent, not Invalid.
        QTest::newRow("a name outside the rule") << QByteArray(R"({"file":"../w.db.br"})") << true << QString()
                                                 << int(S::Absent) << qint64(0);
        // The file rule is case-sensitive, so ".BR" does not match.
        QTest::newRow("upper-case ending") << QByteArray(R"({"file":"w.db.BR"})") << true << QString() << int(S::Absent)
                                           << qint64(0);
        QTest::newRow("a list") << QByteArray("[]") << false << QString() << 0 << qint64(0);
        QTest::newRow("not JSON") << QByteArray("<html>") << false << QString() << 0 << qint64(0);
    }
    void catalogues()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, parsed);
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(qint64, bytes);
        const std::optional<StudyPackCatalogue> catalogue = parseStudyPackCatalogue(json);
        QCOMPARE(catalogue.has_value(), parsed);
        // The rows that must not parse end here, so the values in their remaining columns are only
        // fillers.
        if (!catalogue)
            return;
        QCOMPARE(catalogue->file.value_or(QString()), file);
        QCOMPARE(int(catalogue->size), size);
        QCOMPARE(catalogue->bytes, bytes);
    }
};

// The tests need an event loop for the client and server but no windows, so a main with a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstStudyPack)
#include "tst_study_pack.moc"
