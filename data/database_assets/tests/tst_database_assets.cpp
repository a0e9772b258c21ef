/*
 * Tests the packaged-database functions on real files, with a temporary asset folder and temporary
 * application folders. A case lays out assets and sometimes an earlier copy or marker, calls a
 * public function, waits for its future and then reads the files it left. The asset variants hold
 * different bodies, so the bytes of the copy tell which source was used.
 */
#include "data/database_assets/database_assets.h"

#include "core/compression/compression.h"
#include "core/folders/app_folders.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Runs the event loop for up to 20 seconds and reports a timeout as false. True says only that the
// future ended, whether with a result or an exception.
template <class T>
bool finishes(const QFuture<T>& future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 20000);
}

// True only for a future that ended with an exception; both success and a timeout give false.
template <class T>
bool failed(QFuture<T> future)
{
    if (!finishes(future))
        return false;
    try {
        future.waitForFinished();
    } catch (...) {
        return true;
    }
    return false;
}

// The text "<missing>" sets an absent file apart from an empty one in a failed comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, since the "db" folder does not exist until an install or a
// test makes it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The members left out keep their defaults: no older markers, no log line, and no failure tag, so
// a marker that cannot be written would fail the install.
const PackagedDatabase kDb{QStringLiteral("assets/data/x.db"), QStringLiteral("x.db"),
                           QStringLiteral("x_db_v2"), QStringLiteral("2"), false};

} // namespace

class TestDatabaseAssets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_assets;
    // Made anew in init() and dropped in cleanup(), which run around every test row, so no copy or
    // marker carries over to the next.
    std::unique_ptr<testing::TempAppFolders> m_folders;

    // An asset key is a path relative to the folder named in SQ_ASSET_DIR.
    QString asset(const QString& key) const { return m_assets.filePath(key); }
    QString dbDir() const { return QDir(m_folders->cache()).filePath(QStringLiteral("db")); }
    // The first pattern matches the ".part" names made for temporary files. A folder that does not
    // exist lists as empty.
    QStringList leftovers() const
    {
        return QDir(dbDir()).entryList({QStringLiteral("*.part*"), QStringLiteral("*.tmp")}, QDir::Files);
    }

private slots:
    void init()
    {
        QVERIFY(m_assets.isValid());
        // The temporary folder object lives for the whole run, so its contents must be cleared
        // here; otherwise a ".br" asset of one row would win in the next. The removal takes the
        // folder itself too, hence the mkpath.
        QDir(m_assets.path()).removeRecursively();
        QDir().mkpath(m_assets.path());
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        m_folders = std::make_unique<testing::TempAppFolders>();
    }
    void cleanup() { m_folders.reset(); }

    void databaseFolderIsCreatedInTheCache()
    {
        QFuture<QString> dir = bundledDatabaseDirectory();
        QVERIFY(finishes(dir));
        QCOMPARE(dir.result(), dbDir());
        QVERIFY(QFileInfo(dbDir()).isDir());
    }

    void picksBrotliThenGzipThenPlain_data()
    {
        QTest::addColumn<bool>("withBrotli");
        QTest::addColumn<bool>("withGzip");
        QTest::addColumn<bool>("plainOnly");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("all three") << true << true << false << QByteArray("brotli body");
        QTest::newRow("gzip and plain") << false << true << false << QByteArray("gzip body");
        QTest::newRow("plain only present") << false << false << false << QByteArray("plain body");
        // Both compressed variants are present, so only plainOnly can explain the plain body.
        QTest::newRow("plain asked for") << true << true << true << QByteArray("plain body");
    }
    void picksBrotliThenGzipThenPlain()
    {
        QFETCH(bool, withBrotli);
        QFETCH(bool, withGzip);
        QFETCH(bool, plainOnly);
        QFETCH(QByteArray, expected);
        if (withBrotli)
            writeFile(asset("assets/data/x.db.br"), brotliCompress("brotli body"));
        if (withGzip)
            writeFile(asset("assets/data/x.db.gz"), gzipCompress("gzip body"));
        // The plain asset is there in every row, so the compressed rows show a preference and not
        // merely the one file available.
        writeFile(asset("assets/data/x.db"), "plain body");
        PackagedDatabase db = kDb;
        db.plainOnly = plainOnly;
        QFuture<QString> path = installPackagedDatabase(db);
        QVERIFY(finishes(path));
        QCOMPARE(path.result(), QDir(dbDir()).filePath("x.db"));
        QCOMPARE(readFile(path.result()), expected);
        QCOMPARE(readFile(QDir(dbDir()).filePath("x_db_v2")), QByteArray("2"));
        QCOMPARE(leftovers(), QStringList());
    }

    // Copy and marker together mean done; either alone means copy again.
    void copiesAgainUnlessCopyAndMarkerBothExist_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<QByteArray>("expected");
        // The asset holds "new body", so "old copy" coming back proves that nothing was copied.
        QTest::newRow("both") << true << true << QByteArray("old copy");
        QTest::newRow("copy without marker") << true << false << QByteArray("new body");
        QTest::newRow("marker without copy") << false << true << QByteArray("new body");
        QTest::newRow("neither") << false << false << QByteArray("new body");
    }
    void copiesAgainUnlessCopyAndMarkerBothExist()
    {
        QFETCH(bool, copy);
        QFETCH(bool, marker);
        QFETCH(QByteArray, expected);
        writeFile(asset("assets/data/x.db"), "new body");
        if (copy)
            writeFile(QDir(dbDir()).filePath("x.db"), "old copy");
        if (marker)
            writeFile(QDir(dbDir()).filePath("x_db_v2"), "2");
        QFuture<QString> path = installPackagedDatabase(kDb);
        QVERIFY(finishes(path));
        QCOMPARE(readFile(path.result()), expected);
        // Holds in all four rows: the marker either was left alone or has been written after the
        // copy.
        QVERIFY(QFile::exists(QDir(dbDir()).filePath("x_db_v2")));
    }

    // A copy that fails leaves neither a half file nor a marker, and the old file as it was.
    void aFailedCopyLeavesNoHalfFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");
        // Half of the stream still begins as valid gzip and then breaks off, unlike the brotli
        // row, whose bytes are wrong from the start.
        const QByteArray gz = gzipCompress(QByteArray(200000, 'q'));
        QTest::newRow("truncated gzip") << "assets/data/x.db.gz" << gz.left(gz.size() / 2);
        QTest::newRow("corrupt brotli") << "assets/data/x.db.br" << QByteArray("\xff\xff\xff\xff not brotli", 16);
        // With an empty key no asset is written, so the install fails when it reads the plain one.
        QTest::newRow("no asset at all") << "" << QByteArray();
    }
    void aFailedCopyLeavesNoHalfFile()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, bytes);
        if (!key.isEmpty())
            writeFile(asset(key), bytes);
        // A copy without a marker forces the install to try again, which puts the old file at risk
        // if the order of steps is wrong.
        writeFile(QDir(dbDir()).filePath("x.db"), "old copy");
        QVERIFY(failed(installPackagedDatabase(kDb)));
        QCOMPARE(readFile(QDir(dbDir()).filePath("x.db")), QByteArray("old copy"));
        QVERIFY(!QFile::exists(QDir(dbDir()).filePath("x_db_v2")));
        QCOMPARE(leftovers(), QStringList());

        // Mended assets are copied on the next call.
        if (!key.isEmpty())
            QFile::remove(asset(key));
        writeFile(asset("assets/data/x.db"), "new body");
        // Success here also shows that the failed install left no entry among the running ones,
        // which would hand its error to this call.
        QFuture<QString> path = installPackagedDatabase(kDb);
        QVERIFY(finishes(path));
        QCOMPARE(readFile(path.result()), QByteArray("new body"));
    }

    // Only the gzip variant exists, while the key is given without its ending: the function adds
    // ".br" and ".gz" itself. The target lies outside the database folder, and no marker is
    // involved.
    void writeDatabaseAssetReplacesTheTarget()
    {
        writeFile(asset("assets/data/y.db.gz"), gzipCompress("fresh"));
        const QString target = QDir(m_folders->temporary()).filePath("y.db");
        writeFile(target, "stale");
        QFuture<void> done = writeDatabaseAsset("assets/data/y.db", target);
        QVERIFY(finishes(done));
        // Needed besides finishes(), which is also true for a future that ended in an error.
        QVERIFY(!failed(done));
        QCOMPARE(readFile(target), QByteArray("fresh"));
    }

    void inflatesInAWorker()
    {
        const QString out = QDir(m_folders->temporary()).filePath("z.db");
        QFuture<void> done = inflateDatabaseOffThread(brotliCompress("inflated"), true, out);
        QVERIFY(finishes(done));
        QCOMPARE(readFile(out), QByteArray("inflated"));
        // With the flag false the bytes are read as gzip, and text without a gzip header must
        // fail.
        QVERIFY(failed(inflateDatabaseOffThread("nonsense", false, out)));
    }

    // Two files share one name, one in the documents folder and one in the database folder; only
    // the first may go.
    void discardsOnlyTheLegacyCopy()
    {
        const QString legacy = QDir(m_folders->documents()).filePath("x.db");
        writeFile(legacy, "legacy");
        writeFile(QDir(dbDir()).filePath("x.db"), "working copy");
        QVERIFY(finishes(discardLegacyDocumentsCopy("x.db")));
        QVERIFY(!QFile::exists(legacy));
        QCOMPARE(readFile(QDir(dbDir()).filePath("x.db")), QByteArray("working copy"));
        // Nothing there: still completes without failing.
        QVERIFY(!failed(discardLegacyDocumentsCopy("x.db")));
    }
};

QTEST_GUILESS_MAIN(TestDatabaseAssets)
#include "tst_database_assets.moc"
