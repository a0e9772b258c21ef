/*
 * Exercises how a packaged study database becomes a working copy in the cache's db folder and is
 * opened read-only from there. Each test writes an asset into a temporary asset folder, plants any
 * earlier files, then opens the database through its future and checks the resulting state, the
 * files on disk and the captured log. Databases made from SQL carry differently named tables, so a
 * query for the table name tells which file was opened. The folders and log are reset before each
 * test, so the tests don't depend on one another's files.
 */
#include "data/study/study_database.h"

#include "core/compression/compression.h"
#include "core/folders/app_folders.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sqlite3.h>

using namespace sq;

namespace {

QStringList g_log;

// Keeps the text only and passes nothing on, so messages logged while this handler is installed
// reach g_log instead of the console.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

// Waits up to 20 seconds while still processing events, so work that finishes through the event
// loop can complete. A plain blocking wait would stall such work. A timeout ends the whole run
// through qFatal, since there is no result to return.
template <class T>
T resultOf(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a study database open did not finish");
    return future.result();
}

// A database file made from SQL text, as its bytes.
QByteArray databaseFrom(const char* sql)
{
    // The directory is deleted with everything in it on return, so the bytes are read into memory
    // first. The database is closed before the read so that the file is complete.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("made.db"));
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Gives the name of the first table listed, which is unambiguous here because the test databases
// have one table each. With no rows, value(0) yields a default row and the result is an empty
// string.
QString tableOf(const Database& db)
{
    const QFuture<SqlRows> rows = db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    return resultOf(rows).value(0).value(QStringLiteral("name")).toString();
}

} // namespace

class TstStudyDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_assets;
    QTemporaryDir m_home;
    std::unique_ptr<testing::TempAppFolders> m_folders;

    QString asset(const QString& key) const { return m_assets.filePath(key); }
    QString dbDir() const { return QDir(m_folders->cache()).filePath(QStringLiteral("db")); }
    // The form picks both the suffix and the compression: "br" writes the key plus .br, "gz" the
    // key plus .gz, and anything else the raw bytes under the key itself.
    void packStudyAsset(const QString& form, const QByteArray& db)
    {
        const QString key = asset(QStringLiteral("assets/data/vererivoru_data.db"));
        if (form == u"br")
            writeFile(key + QStringLiteral(".br"), brotliCompress(db));
        else if (form == u"gz")
            writeFile(key + QStringLiteral(".gz"), gzipCompress(db));
        else
            writeFile(key, db);
    }

private slots:
    void initTestCase()
    {
        // The user's shared Documents folder lies in a home of the test's own.
        qputenv("HOME", m_home.path().toUtf8());
        // On Linux, Qt looks up the Documents location in the user-dirs file under this folder, so
        // changing HOME alone could still lead to the real one.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qInstallMessageHandler(captureLog);
    }

    void init()
    {
        // The QTemporaryDir object lives for the whole run, so its folder is emptied by deleting
        // and recreating it at the same path. An asset left from one row, such as a .br file,
        // would otherwise sit beside the next row's .gz.
        QDir(m_assets.path()).removeRecursively();
        QDir().mkpath(m_assets.path());
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        m_folders = std::make_unique<testing::TempAppFolders>();
        g_log.clear();
    }
    void cleanup() { m_folders.reset(); }

    // Only a file together with its marker counts as a good copy; either one alone leads to a
    // fresh copy. For example, "file without marker" plants a database with table "older" and
    // expects "packaged" after the open.
    void copiesOnlyWhatIsMissing_data()
    {
        QTest::addColumn<QString>("form");      // how the asset is packaged
        QTest::addColumn<bool>("fileBefore");   // a working copy is there
        QTest::addColumn<bool>("markerBefore"); // its marker is there
        QTest::addColumn<bool>("copied");
        QTest::newRow("fresh, Brotli") << "br" << false << false << true;
        QTest::newRow("fresh, gzip") << "gz" << false << false << true;
        QTest::newRow("fresh, plain") << "plain" << false << false << true;
        QTest::newRow("marker without file") << "br" << false << true << true;
        QTest::newRow("file without marker") << "gz" << true << false << true;
        QTest::newRow("both present") << "br" << true << true << false;
    }
    void copiesOnlyWhatIsMissing()
    {
        QFETCH(QString, form);
        QFETCH(bool, fileBefore);
        QFETCH(bool, markerBefore);
        QFETCH(bool, copied);
        packStudyAsset(form, databaseFrom("CREATE TABLE packaged (x)"));
        const QString file = QDir(dbDir()).filePath(QStringLiteral("vererivoru_data.db"));
        if (fileBefore)
            writeFile(file, databaseFrom("CREATE TABLE older (x)"));
        if (markerBefore)
            writeFile(QDir(dbDir()).filePath(QStringLiteral("vererivoru_db_v9")), "9");
        // An older build's markers.
        for (const char* old : {"vererivoru_db_v1", "vererivoru_db_v8"})
            writeFile(QDir(dbDir()).filePath(QLatin1String(old)), "old");

        StudyDatabase db(VererivoruDb::packagedDatabase(), QStringLiteral("[VererivoruDb] "));
        const std::optional<Database> opened = resultOf(db.database());
        QVERIFY(opened);
        QVERIFY(opened->isReadOnly());
        QCOMPARE(db.state(), StudyDatabase::State::Open);
        QCOMPARE(db.filePath(), file);
        // The table name proves which content was opened, which the path can't do because it is
        // the same in both cases.
        QCOMPARE(tableOf(*opened), copied ? QStringLiteral("packaged") : QStringLiteral("older"));
        QVERIFY(QFileInfo::exists(QDir(dbDir()).filePath(QStringLiteral("vererivoru_db_v9"))));
        // A rewrite drops the older markers; an open of a good copy touches nothing.
        QCOMPARE(QFileInfo::exists(QDir(dbDir()).filePath(QStringLiteral("vererivoru_db_v1"))), !copied);
        QCOMPARE(QFileInfo::exists(QDir(dbDir()).filePath(QStringLiteral("vererivoru_db_v8"))), !copied);
        const bool wrote = !g_log.filter(QStringLiteral("[VererivoruDb] Wrote ")).isEmpty();
        QCOMPARE(wrote, copied);
        if (copied)
            QVERIFY(g_log.filter(QStringLiteral(" bytes to ") + file).size() == 1);
        QVERIFY(g_log.contains(QStringLiteral("[VererivoruDb] Opened successfully")));
    }

    // Both futures are requested before either is waited on, so the second call arrives without
    // the test having seen the first finish. One "Wrote" and one "Opened successfully" line show
    // that the work was done once for both.
    void firstCallersShareOneOpen()
    {
        packStudyAsset(QStringLiteral("br"), databaseFrom("CREATE TABLE packaged (x)"));
        StudyDatabase db(VererivoruDb::packagedDatabase(), QStringLiteral("[VererivoruDb] "));
        QFuture<std::optional<Database>> first = db.database();
        QFuture<std::optional<Database>> second = db.database();
        const std::optional<Database> a = resultOf(first);
        const std::optional<Database> b = resultOf(second);
        QVERIFY(a && b);
        QCOMPARE(a->path(), b->path());
        QCOMPARE(g_log.filter(QStringLiteral("Wrote ")).size(), 1);
        QCOMPARE(g_log.filter(QStringLiteral("Opened successfully")).size(), 1);
    }

    void aCorruptAssetAnswersNoneForTheRun()
    {
        writeFile(asset(QStringLiteral("assets/data/irab_full.db.gz")), "not a gzip stream");
        IrabClassicDb db;
        QVERIFY(!resultOf(db.database()));
        QCOMPARE(db.state(), StudyDatabase::State::Failed);
        // Mended on disk, it stays failed until the next start.
        writeFile(asset(QStringLiteral("assets/data/irab_full.db.gz")), gzipCompress(databaseFrom("CREATE TABLE irab (x)")));
        // The asset is valid by now, so an empty answer here shows that the failure is remembered
        // and the asset isn't tried again by this object.
        QVERIFY(!resultOf(db.database()));
        QVERIFY(!QFileInfo::exists(QDir(dbDir()).filePath(QStringLiteral("irab_full_db_v1"))));
    }

    void aSharedDocumentsCopySurvives()
    {
        packStudyAsset(QStringLiteral("br"), databaseFrom("CREATE TABLE packaged (x)"));
        const QString shared = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Stops the test before it writes anything if the Documents location falls outside the
        // temporary home.
        QVERIFY(shared.startsWith(m_home.path()));
        const QString userCopy = QDir(shared).filePath(QStringLiteral("vererivoru_data.db"));
        const QString legacyCopy = QDir(AppFolders::documents()).filePath(QStringLiteral("vererivoru_data.db"));
        writeFile(userCopy, "the user's own file");
        writeFile(legacyCopy, "an older build's copy");
        StudyDatabase db(VererivoruDb::packagedDatabase());
        // Opening also clears the old copy from the app's own documents folder, while the file of
        // the same name in the shared folder must stay.
        QVERIFY(resultOf(db.database()));
        QVERIFY(QFileInfo::exists(userCopy));
        QVERIFY(!QFileInfo::exists(legacyCopy));
    }
};

// Runs without a GUI but still creates a core application, which supplies the event loop that
// resultOf relies on.
QTEST_GUILESS_MAIN(TstStudyDatabase)
#include "tst_study_database.moc"
