// The sayings pack: its catalogue entry, removal (refused during a download), installed.json,
// the download's checks under its own spec against a loopback server; the repository over a
// database made here (the edition's numbering, sections as runs of one id, notes in batches)
// and the cleaning of section titles.

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "data/study_packs/sayings_pack.h"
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

// Global because a Qt message handler is a plain function without a context argument; init()
// empties it, so a test sees its own lines.
QStringList g_sayingsLog;

// Takes the place of the handler that would print, so messages go only into the list. That is why
// the log checks pass the joined list to QVERIFY2: otherwise a failing run would show nothing of
// it.
void captureSayingsLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_sayingsLog << message;
}

// Waits by running the event loop, because a blocking result() would hold up whatever is delivered
// on this thread. After 20 seconds it aborts with qFatal: QVERIFY returns without a value and so
// cannot be used in a function returning T.
template <class T>
T sayingsResult(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a sayings call did not finish");
    if constexpr (!std::is_void_v<T>)
        return future.result();
}

const char* const kSchema = "CREATE TABLE saying_sections (id INTEGER PRIMARY KEY, title TEXT, kind TEXT);"
                            "CREATE TABLE sayings (id INTEGER PRIMARY KEY, text TEXT, section_id INTEGER);"
                            "CREATE TABLE sayings_by_ayah (saying_id INTEGER, surah INTEGER, ayah INTEGER);"
                            "CREATE TABLE saying_notes (saying_id INTEGER, n INTEGER, kind TEXT, text TEXT);";

// Leaves a database holding exactly the schema and `sql`: the old file is removed first, or CREATE
// TABLE would fail on tables that exist. sqlite3_exec stops at the first error, and closing then
// rolls the open transaction back, so a mistyped fixture yields a file without tables and a
// warning in the captured log.
void writeDatabase(const QString& path, const QByteArray& sql)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    char* error = nullptr;
    // One transaction: the fixture's 1500 rows, not 1500 synced commits.
    sqlite3_exec(db, ("BEGIN;" + QByteArray(kSchema) + sql + "COMMIT;").constData(), nullptr, nullptr, &error);
    if (error) {
        qWarning("sayings fixture: %s", error);
        sqlite3_free(error);
    }
    sqlite3_close(db);
}

// The file is read after writeDatabase has closed its connection, so the bytes are those of the
// committed database. `file` is declared after `dir` and therefore closes before the folder is
// deleted.
QByteArray databaseBytes(const QByteArray& sql)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"s.db"_s);
    writeDatabase(path, sql);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The fixture of the repository's tests. Qalun 1:1 covers Hafs 1:1 (left out) and 1:2;
// Qalun 2:196 covers Hafs 2:197 and 2:198.
QByteArray fixtureSql()
{
    // Rows are stored so that a careless read shows: note 2 of saying 2 comes before its note 1,
    // saying 6 is linked to two ayahs, and some texts carry spaces or direction marks to be
    // cleaned away. Sayings 2, 3, 4 and 5 of Hafs 1:2 have the sections 3, 3, 5 and 3.
    QByteArray sql = "INSERT INTO saying_sections VALUES (3, 'قوله: ﴿ٱلۡحَمۡدُ لِلَّهِ ۝٢﴾', ' أثر '),"
                     " (5, 'بلا اقتباس', NULL), (7, '﴿رَبِّ ٱلۡعَٰلَمِينَ﴾', 'تفسير');"
                     "INSERT INTO sayings VALUES (1, '\u200Fفي البسملة\u200E', 7), (2, ' الأول ', 3), (3, 'الثاني', 3),"
                     " (4, 'الثالث', 5), (5, 'الرابع', 3), (6, 'في الآيتين', 7);"
                     "INSERT INTO sayings_by_ayah VALUES (1, 1, 1), (2, 1, 2), (3, 1, 2), (4, 1, 2), (5, 1, 2),"
                     " (6, 2, 197), (6, 2, 198);"
                     "INSERT INTO saying_notes VALUES (2, 2, 'commentary', 'تعليق\u200F'), (2, 1, 'footnote', 'حاشية'),"
                     " (6, 1, NULL, 'مصدر');";
    // Surah 3, ayah 7: 501 sayings of one section, each with one note, past one batch.
    sql += "INSERT INTO saying_sections VALUES (9, NULL, NULL);";
    // The ids run from 1000 to 1500, so the last saying's note reads ح1500, the text
    // anAyahsSections looks for.
    for (int i = 0; i < 501; ++i) {
        const QByteArray id = QByteArray::number(1000 + i);
        sql += "INSERT INTO sayings VALUES (" + id + ", 'ر" + id + "', 9);";
        sql += "INSERT INTO sayings_by_ayah VALUES (" + id + ", 3, 7);";
        sql += "INSERT INTO saying_notes VALUES (" + id + ", 1, 'footnote', 'ح" + id + "');";
    }
    return sql;
}

// toHex gives lower-case digits, the form the catalogue's "sha256" has.
QString sayingsSha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// Each test starts with an empty folder, a server without replies and a new client. A test either
// calls serve() and downloads, or writes a database at databasePath() to stand for an earlier
// install, and then asks a pack built from ports(). Packs are locals of the test, so they are gone
// before cleanup() takes away what their ports refer to.
class TstSayingsPack : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<QtHttpClient> m_http;

    StudyPack::Ports ports()
    {
        StudyPack::Ports p;
        // Client and server are looked up at each call rather than captured, so a test can replace
        // m_server and an existing pack then talks to the new one.
        p.http = [this]() -> HttpClient& { return *m_http; };
        p.host = [this] { return m_server->url(QString()); };
        p.root = m_root->path();
        p.startTimeoutMs = 2000;
        // Has to stay above the chunk intervals of the paced replies (100 ms here), or a slow
        // download would count as stalled.
        p.stallTimeoutMs = 400;
        return p;
    }
    QString databasePath() const { return m_root->filePath(u"sayings/sayings.db"_s); }
    // Serves a sayings database and its catalogue; the reply of the file for the caller to pace.
    HttpReply serve(const QByteArray& database, QJsonObject extra = {})
    {
        // Size and digest in the catalogue are those of the compressed bytes, which is what
        // travels, not of the database inside.
        const QByteArray compressed = brotliCompress(database);
        QJsonObject catalogue{{u"version"_s, 4},
                              {u"file"_s, u"sayings_v4.db.br"_s},
                              {u"bytes"_s, double(compressed.size())},
                              {u"sha256"_s, sayingsSha256(compressed)},
                              {u"sayings"_s, 6},
                              {u"ayahs"_s, 5},
                              {u"sample"_s, true}};
        // insert() replaces a member of the same name, so `extra` can falsify one value and leave
        // the others right. A null QJsonValue stays in the object as an explicit null.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            catalogue.insert(it.key(), it.value());
        m_server->setReply("/vererivoru/sayings/catalog.json",
                           HttpReply::ok(QJsonDocument(catalogue).toJson(QJsonDocument::Compact), "application/json"));
        const HttpReply file = HttpReply::ok(compressed);
        m_server->setReply("/vererivoru/sayings/sayings_v4.db.br", file);
        // A copy: a caller that changes its pacing must hand it to setReply again.
        return file;
    }

private slots:
    void initTestCase() { qInstallMessageHandler(captureSayingsLog); }
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<LoopbackHttpServer>();
        m_http = std::make_unique<QtHttpClient>();
        g_sayingsLog.clear();
    }
    void cleanup()
    {
        // The client goes before the server it may still be talking to, and the folder goes last.
        m_http.reset();
        m_server.reset();
        m_root.reset();
    }

    // The install keeps the catalogue's version and sample flag in installed.json; the
    // catalogue's entry; removal leaves the catalogue and installed.json and publishes.
    void installInfoAndRemove()
    {
        const HttpReply file = serve(databaseBytes(fixtureSql()));
        SayingsPack pack(ports());
        SayingsRepository repository(pack);
        QCOMPARE(sayingsResult(pack.info()), std::optional<SayingsPackInfo>({4, u"sayings_v4.db.br"_s, file.body.size()}));
        // The catalogue just fetched says "sample": true, yet nothing is installed, so the answer
        // is still no. After the download the same call says yes.
        QVERIFY(!sayingsResult(repository.isSample()));
        QVERIFY(sayingsResult(pack.download()));
        QCOMPARE(pack.state(), (SayingsPackState{true, std::nullopt, false}));
        QFile installed(m_root->filePath(u"sayings/installed.json"_s));
        QVERIFY(installed.open(QIODevice::ReadOnly));
        const QJsonObject written = QJsonDocument::fromJson(installed.readAll()).object();
        installed.close();
        QCOMPARE(written.value(u"version"_s).toInt(), 4);
        QVERIFY(sayingsResult(repository.isSample()));
        // One section, though the saying is linked to both Hafs 2:197 and 2:198.
        QCOMPARE(sayingsResult(repository.forAyah(2, 196)).size(), 1);

        // Created after the download, so that it counts only the removal's signal.
        QSignalSpy changes(&pack, &SayingsPack::stateChanged);
        QVERIFY(sayingsResult(pack.remove()));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(pack.state(), SayingsPackState{});
        QVERIFY(!sayingsResult(pack.isInstalled()));
        QVERIFY(!QFile::exists(databasePath()));
        QVERIFY(QFile::exists(installed.fileName()));
        QVERIFY(QFile::exists(m_root->filePath(u"sayings/catalog.json"_s)));
        // The same repository answered before the removal; it must not go on reading from the
        // database that is gone.
        QVERIFY(sayingsResult(repository.forAyah(2, 196)).isEmpty());
        // Without the service the kept catalogue still answers.
        m_server = std::make_unique<LoopbackHttpServer>();
        // The new server has no reply set, so version 4 can only come from the catalog.json left
        // on disk.
        QCOMPARE(sayingsResult(pack.info())->version, 4);
    }

    // Two panels asking at once share one request: two answers kept at once raced for the
    // one catalog.json and one of them failed to replace it.
    void twoAsksAtOnceShareOneRequest()
    {
        serve(databaseBytes(fixtureSql()));
        SayingsPack pack(ports());
        // Nothing runs the event loop between the two calls, so the second ask arrives while the
        // first is still open.
        QFuture<std::optional<SayingsPackInfo>> first = pack.info();
        QFuture<std::optional<SayingsPackInfo>> second = pack.info();
        QCOMPARE(sayingsResult(first)->version, 4);
        QCOMPARE(sayingsResult(second)->version, 4);
        QCOMPARE(m_server->requestCount("/vererivoru/sayings/catalog.json"), 1);
        QVERIFY2(g_sayingsLog.filter(u"not written"_s).isEmpty(), qPrintable(g_sayingsLog.join(u'\n')));
        QCOMPARE(sayingsResult(pack.info())->version, 4);
        // Sharing lasts only as long as the request is open: an ask after both answers goes to the
        // service again, which makes two.
        QCOMPARE(m_server->requestCount("/vererivoru/sayings/catalog.json"), 2);
    }

    // Removing during an update would delete the database the update replaces: refused.
    void removeDuringADownloadIsRefused()
    {
        writeDatabase(databasePath(), fixtureSql());
        HttpReply slow = serve(databaseBytes(fixtureSql()));
        // About four chunks, 100 ms apart, leave time to act in the middle of the transfer. qMax
        // keeps the chunk at one byte or more, since a body under four bytes would divide to 0.
        slow.chunkBytes = qMax<qint64>(1, slow.body.size() / 4);
        slow.chunkIntervalMs = 100;
        m_server->setReply("/vererivoru/sayings/sayings_v4.db.br", slow);
        SayingsPack pack(ports());
        // Finds the database written by hand, so the pack knows of an install before the update
        // starts.
        QVERIFY(sayingsResult(pack.isInstalled()));
        QFuture<bool> update = pack.download();
        // Progress above 0 shows that bytes have arrived and the download is truly under way, not
        // merely asked for.
        QTRY_VERIFY(pack.state().progress && *pack.state().progress > 0.0);
        const SayingsPackState during = pack.state();
        QVERIFY(!sayingsResult(pack.remove()));
        // The states are equal only if no chunk moved the progress in between. qWaitFor does not
        // run the event loop when the future has already finished, so a refusal given at once
        // leaves the state as it was.
        QCOMPARE(pack.state(), during);
        QVERIFY(QFile::exists(databasePath()));
        // The refusal must not disturb the update either, which still runs to its end.
        QVERIFY(sayingsResult(update));
        QVERIFY(pack.state().installed);
    }

    // The download's checks hold under this spec: a missing table is refused, the old
    // database stays; a name outside the rule never reaches a request.
    void refusedUnderTheSayingsSpec_data()
    {
        // `logged` is a part of the reason expected in the log. Without it, a download refused for
        // another cause would pass as well.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("a missing table") << u"table"_s << u"lacks saying_notes.saying_id"_s;
        QTest::newRow("another digest") << u"digest"_s << u"digest differs"_s;
        // A null version is neither an integer nor a double, so it stays unset, and the pack
        // treats a catalogue without one as none. The name in the next row ends the same way,
        // because "/" is outside the file rule and the file stays unset.
        QTest::newRow("no version") << u"version"_s << u"no catalogue"_s;
        QTest::newRow("a name outside the rule") << u"name"_s << u"no catalogue"_s;
    }
    void refusedUnderTheSayingsSpec()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        writeDatabase(databasePath(), fixtureSql());
        QJsonObject extra;
        // The digest has the right form, 64 hexadecimal digits, so it is the comparison with the
        // file that fails.
        if (fault == u"digest")
            extra.insert(u"sha256"_s, QString(64, u'f'));
        else if (fault == u"version")
            extra.insert(u"version"_s, QJsonValue());
        else if (fault == u"name")
            extra.insert(u"file"_s, u"../sayings.db.br"_s);
        QByteArray database = databaseBytes(fixtureSql());
        // Every table but saying_notes is there. serve() computes size and digest from this very
        // database, so those checks pass and the look at the tables has to refuse it.
        if (fault == u"table") {
            QTemporaryDir dir;
            const QString path = dir.filePath(u"t.db"_s);
            sqlite3* db = nullptr;
            sqlite3_open(path.toUtf8().constData(), &db);
            sqlite3_exec(db, "CREATE TABLE saying_sections (id, title, kind); CREATE TABLE sayings (id, text, section_id);"
                             "CREATE TABLE sayings_by_ayah (saying_id, surah, ayah);", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            database = file.readAll();
        }
        serve(database, extra);
        SayingsPack pack(ports());
        SayingsRepository repository(pack);
        // Leaves only the lines of the download below for the search.
        g_sayingsLog.clear();
        QVERIFY(!sayingsResult(pack.download()));
        // Still installed, no progress left over, and failed set.
        QCOMPARE(pack.state(), (SayingsPackState{true, std::nullopt, true}));
        QVERIFY(!sayingsResult(repository.forAyah(2, 196)).isEmpty());
        QVERIFY2(std::any_of(g_sayingsLog.cbegin(), g_sayingsLog.cend(),
                             [&](const QString& line) {
                                 return line.startsWith(u"[SayingsPack] download failed: "_s) && line.contains(logged);
                             }),
                 qPrintable(g_sayingsLog.join(u'\n')));
        // The old database was written by hand, without an installed.json, so a file here could
        // only come from the refused download.
        QVERIFY(!QFile::exists(m_root->filePath(u"sayings/installed.json"_s)));
    }

    // The edition's 1:1 reads its Hafs ayahs without the basmala; one saying linked to both
    // Hafs ayahs of 2:196 comes once; sections are runs of one id (3, 3, 5, 3 gives three);
    // texts cleaned; notes by n; a title without a quotation gives no words.
    void anAyahsSections()
    {
        // These two lines check the numbering the fixture was built on. If it changed, the test
        // would stop here and not at a puzzling section count further down.
        QVERIFY(!wordAyahNumbersForQalun(1, 1).contains(1));
        QCOMPARE(wordAyahNumbersForQalun(2, 196), (QList<int>{197, 198}));
        writeDatabase(databasePath(), fixtureSql());
        SayingsPack pack(ports());
        SayingsRepository repository(pack);

        // Qalun 1:1 leads to Hafs 1:2 alone, whose sayings 2 and 3 share a section, 4 stands in
        // another and 5 returns to the first. Grouping by id instead of by run would give two
        // sections, not three.
        const QList<SayingSection> opening = sayingsResult(repository.forAyah(1, 1));
        QCOMPARE(opening.size(), 3);
        QCOMPARE(opening[0].words, u"الْحَمْدُ لِلَّهِ"_s);
        QCOMPARE(opening[0].kind, u"أثر"_s);
        QCOMPARE(opening[0].sayings.size(), 2);
        QCOMPARE(opening[0].sayings[0].text, u"الأول"_s);
        // Stored as 2 then 1, returned as 1 then 2. The flag is true for the kind "commentary" and
        // false for "footnote", and the trailing direction mark is gone.
        QCOMPARE(opening[0].sayings[0].notes,
                 (QList<SayingNote>{{1, u"حاشية"_s, false}, {2, u"تعليق"_s, true}}));
        QVERIFY(opening[0].sayings[1].notes.isEmpty());
        QCOMPARE(opening[1].words, QString());
        QCOMPARE(opening[1].kind, QString());
        QCOMPARE(opening[1].sayings[0].text, u"الثالث"_s);
        QCOMPARE(opening[2].sayings[0].text, u"الرابع"_s);

        const QList<SayingSection> pilgrimage = sayingsResult(repository.forAyah(2, 196));
        QCOMPARE(pilgrimage.size(), 1);
        QCOMPARE(pilgrimage[0].words, u"رَبِّ الْعَٰلَمِينَ"_s);
        QCOMPARE(pilgrimage[0].sayings.size(), 1);
        // The note's kind is null in the database, which counts as no commentary.
        QCOMPARE(pilgrimage[0].sayings[0].notes, (QList<SayingNote>{{1, u"مصدر"_s, false}}));

        // An ayah without sayings and a surah that does not exist both give an empty list.
        QVERIFY(sayingsResult(repository.forAyah(2, 1)).isEmpty());
        QVERIFY(sayingsResult(repository.forAyah(200, 1)).isEmpty());

        // 501 sayings: the notes of the last come from the second batch.
        const QList<SayingSection> many = sayingsResult(repository.forAyah(3, 7));
        QCOMPARE(many.size(), 1);
        QCOMPARE(many[0].sayings.size(), 501);
        QCOMPARE(many[0].sayings.last().notes, (QList<SayingNote>{{1, u"ح1500"_s, false}}));
    }

    // A null where text is required, or no pack: the empty list, logged once.
    void aBadRowAnswersEmpty()
    {
        // Nothing has been written under the root yet, so this pack has no database to open.
        SayingsPack absent(ports());
        QVERIFY(sayingsResult(SayingsRepository(absent).forAyah(1, 2)).isEmpty());
        // The null title and kind are allowed, as section 9 of the fixture shows; the null saying
        // text is what makes the read fail.
        writeDatabase(databasePath(), "INSERT INTO saying_sections VALUES (1, NULL, NULL);"
                                      "INSERT INTO sayings VALUES (1, NULL, 1);"
                                      "INSERT INTO sayings_by_ayah VALUES (1, 1, 2);");
        SayingsPack pack(ports());
        g_sayingsLog.clear();
        // Asks for 1:1 because the row is linked to Hafs 1:2, which that ayah covers. A query that
        // missed the row would also be empty, but would log no failure.
        QVERIFY(sayingsResult(SayingsRepository(pack).forAyah(1, 1)).isEmpty());
        QVERIFY2(g_sayingsLog.filter(u"[SayingsPack] read failed: "_s).size() == 1, qPrintable(g_sayingsLog.join(u'\n')));
    }

    void sectionWords_data()
    {
        // Many rows differ only in code points that look alike, so those are written as escapes:
        // U+06E1 must become U+0652, and the open tanween U+08F0, U+08F1 and U+08F2 become U+064B,
        // U+064C and U+064D.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("words");
        QTest::newRow("no quotation") << u"باب في الآية"_s << QString();
        QTest::newRow("the first quotation only") << u"﴿أ﴾ و﴿ب﴾"_s << u"أ"_s;
        // Tatweel and hamza above merge into one yeh with hamza; dropping the tatweel alone would
        // leave the mark on the letter before.
        QTest::newRow("a tatweel with hamza above") << u"﴿شَاطِـَٔهُ﴾"_s << u"شَاطِئَهُ"_s;
        QTest::newRow("a dagger alif after a space") << u"﴿عَلَيۡهِمۡ ٰ\u2060ذَا﴾"_s << u"عَلَيْهِمْٰذَا"_s;
        QTest::newRow("a small high dotless head") << u"﴿قُل\u06E1﴾"_s << u"قُل\u0652"_s;
        QTest::newRow("a Farsi yeh and wasla") << u"﴿\u0671لۡهُدَ\u06CC﴾"_s << u"\u0627لْهُدَ\u064A"_s;
        QTest::newRow("open tanween") << u"﴿عَلِيم\u08F0ا حَكِيم\u08F1 بِقَوۡم\u08F2﴾"_s << u"عَلِيم\u064Bا حَكِيم\u064C بِقَوْم\u064D"_s;
        QTest::newRow("an alif with hamza above") << u"﴿أَنتُمۡ﴾"_s << u"أَنتُمْ"_s;
        QTest::newRow("a waw and a yeh with hamza") << u"﴿يُؤۡمِنُونَ سَيِّـَٔاتِ﴾"_s << u"يُؤْمِنُونَ سَيِّئَاتِ"_s;
        // An ayah sign between words stays as a number in brackets, while at the end of the
        // quotation, as in the two rows below, the number is dropped.
        QTest::newRow("the ayah sign inside") << u"﴿ٱلۡحَمۡدُ ۝٢ رَبِّ﴾"_s << u"الْحَمْدُ (٢) رَبِّ"_s;
        QTest::newRow("a trailing number") << u"﴿وَٱلۡعَصۡرِ (1)﴾"_s << u"وَالْعَصْرِ"_s;
        QTest::newRow("the ayah sign at the end") << u"﴿وَٱلۡعَصۡرِ ۝١﴾"_s << u"وَالْعَصْرِ"_s;
        QTest::newRow("Unicode white space collapsed") << u"﴿ قَالَ\u00A0\u2003 رَبِّ ﴾"_s << u"قَالَ رَبِّ"_s;
        QTest::newRow("pause marks and joiners removed") << u"﴿قَالَ ۖ رَبِّ\u200Dۗ﴾"_s << u"قَالَ رَبِّ"_s;
    }
    void sectionWords()
    {
        QFETCH(QString, title);
        QFETCH(QString, words);
        // Called without a pack or repository object, so the cleaning is tested without a
        // database.
        QCOMPARE(SayingsRepository::sectionWords(title), words);
    }
};

// Supplies a main with a QCoreApplication, which the event loop of the network calls needs, and
// without a GUI. The include after it brings in the meta-object code of a Q_OBJECT class defined
// in a source file.
QTEST_GUILESS_MAIN(TstSayingsPack)
#include "tst_sayings_pack.moc"
