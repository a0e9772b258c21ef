/*
 * Tests asset lookup against a small bundle written to a temporary folder, with SQ_ASSET_DIR
 * pointing at it. initTestCase() writes the files and sets the variable before the tests run, and
 * cleanupTestCase() undoes the settings. The variable and the overlay folder belong to the whole
 * process, so a test that changes either puts it back before the next one runs.
 */
#include "core/assets/asset_bundle.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace sq;

namespace {

void writeAll(const QString& path, const QByteArray& bytes)
{
    // Opening a file for writing doesn't create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Waits for the future and gives the AssetError's message. Success gives an empty string and
// another exception a fixed text, so neither can equal an expected message.
template <class T>
QString failureOf(QFuture<T> future)
{
    try {
        // Rethrows on this thread the exception that the worker's body ended with.
        future.waitForFinished();
    } catch (const AssetError& e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("not an AssetError");
    }
    return {};
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void loadsAssetsOffTheCallingThread();
    void missingAssetIsAClearError_data();
    void missingAssetIsAClearError();
    void keysThatLeaveTheRootAreRefused_data();
    void keysThatLeaveTheRootAreRefused();
    void overlayFilesTakePrecedence();
    void rootDefaultsToDataBesideTheProgram();

private:
    std::unique_ptr<testing::TempAppFolders> m_folders;
    // The value of SQ_ASSET_DIR during the tests: a subfolder of the temporary root, which leaves
    // room for a file outside the bundle.
    QString m_root;
};

void TestAssets::initTestCase()
{
    m_folders = std::make_unique<testing::TempAppFolders>();
    m_root = QDir(m_folders->root()).filePath(QStringLiteral("bundle"));
    writeAll(m_root + QStringLiteral("/assets/data/quran_thumun.json"), "[1,2,3]");
    // Text beyond ASCII, so that loadString() shows a wrong decoding.
    writeAll(m_root + QStringLiteral("/assets/mushaf_print/labels.txt"), "مصحف");
    writeAll(m_root + QStringLiteral("/assets/empty.bin"), QByteArray());
    // A file outside the asset tree that an escaping key would reach.
    writeAll(m_folders->root() + QStringLiteral("/secret.txt"), "secret");
    qputenv("SQ_ASSET_DIR", m_root.toUtf8());
}

void TestAssets::cleanupTestCase()
{
    qunsetenv("SQ_ASSET_DIR");
    // An empty folder removes the overlay.
    AssetBundle::setOverlayRoot(QString());
}

void TestAssets::loadsAssetsOffTheCallingThread()
{
    QCOMPARE(AssetBundle::root(), m_root);
    QFuture<QByteArray> bytes = AssetBundle::load(QStringLiteral("assets/data/quran_thumun.json"));
    // result() blocks until the worker has finished.
    QCOMPARE(bytes.result(), QByteArray("[1,2,3]"));
    QCOMPARE(AssetBundle::loadString(QStringLiteral("assets/mushaf_print/labels.txt")).result(),
             QStringLiteral("مصحف"));
    // An empty file is a successful read of no bytes, not a missing asset.
    QCOMPARE(AssetBundle::load(QStringLiteral("assets/empty.bin")).result(), QByteArray());
    QVERIFY(AssetBundle::exists(QStringLiteral("assets/empty.bin")));
    QCOMPARE(AssetBundle::filePath(QStringLiteral("assets/data/quran_thumun.json")),
             m_root + QStringLiteral("/assets/data/quran_thumun.json"));
}

void TestAssets::missingAssetIsAClearError_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("missing file") << QStringLiteral("assets/data/quran.db");
    QTest::newRow("missing folder") << QStringLiteral("assets/nowhere/x.json");
    // This folder exists in the bundle, so the row shows that only a regular file counts.
    QTest::newRow("a folder, not a file") << QStringLiteral("assets/data");
    // A well-formed package key: it passes the key check and fails as not found, not as invalid.
    QTest::newRow("a package's asset") << QStringLiteral("packages/mushaf_share/assets/backgrounds/none.webp");
}

void TestAssets::missingAssetIsAClearError()
{
    QFETCH(QString, key);
    QCOMPARE(failureOf(AssetBundle::load(key)), QStringLiteral("asset not found: ") + key);
    QVERIFY(!AssetBundle::exists(key));
}

void TestAssets::keysThatLeaveTheRootAreRefused_data()
{
    QTest::addColumn<QString>("key");
    // Refused for its text alone, before the disk is looked at.
    QTest::newRow("parent segment") << QStringLiteral("assets/../../secret.txt");
    QTest::newRow("parent at the end") << QStringLiteral("assets/data/..");
    // Names a file that exists if the dot is resolved, and is refused all the same.
    QTest::newRow("dot segment") << QStringLiteral("assets/./data/quran_thumun.json");
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd");
    // The leading slash makes the first segment empty, so a key that is right but for the slash is
    // still refused.
    QTest::newRow("absolute under assets") << QStringLiteral("/assets/data/quran_thumun.json");
    QTest::newRow("not under assets") << QStringLiteral("data/quran_thumun.json");
    QTest::newRow("backslash") << QStringLiteral("assets\\..\\secret.txt");
    QTest::newRow("drive letter") << QStringLiteral("assets/C:/secret.txt");
    QTest::newRow("double slash") << QStringLiteral("assets//data/quran_thumun.json");
    QTest::newRow("trailing slash") << QStringLiteral("assets/data/");
    QTest::newRow("empty") << QString();
    QTest::newRow("package without its assets folder") << QStringLiteral("packages/mushaf_share/secret.txt");
    // Three segments, with nothing after "assets" to name a file.
    QTest::newRow("package folder alone") << QStringLiteral("packages/mushaf_share/assets");
    // Has the right shape for a package key, so only the ban on ".." segments stops it.
    QTest::newRow("package parent") << QStringLiteral("packages/mushaf_share/assets/../../secret.txt");
}

// The four ways in must agree: keyProblem() gives a reason, load() fails through its future,
// filePath() is empty and read() throws on the calling thread.
void TestAssets::keysThatLeaveTheRootAreRefused()
{
    QFETCH(QString, key);
    QVERIFY(!AssetBundle::keyProblem(key).isEmpty());
    QCOMPARE(failureOf(AssetBundle::load(key)), QStringLiteral("invalid asset key: ") + key);
    QVERIFY(AssetBundle::filePath(key).isEmpty());
    bool threw = false;
    try {
        AssetBundle::read(key);
    } catch (const AssetError&) {
        threw = true;
    }
    QVERIFY(threw);
}

void TestAssets::overlayFilesTakePrecedence()
{
    const QString overlay = QDir(m_folders->appSupport()).filePath(QStringLiteral("patch"));
    // The same key as a file in the bundle but with other bytes, so the content tells which of the
    // two was read.
    writeAll(overlay + QStringLiteral("/assets/data/quran_thumun.json"), "[9]");
    AssetBundle::setOverlayRoot(overlay);
    QCOMPARE(AssetBundle::load(QStringLiteral("assets/data/quran_thumun.json")).result(), QByteArray("[9]"));
    // What the overlay lacks still comes from the bundle.
    QCOMPARE(AssetBundle::loadString(QStringLiteral("assets/mushaf_print/labels.txt")).result(),
             QStringLiteral("مصحف"));
    // Removing the overlay brings the packaged bytes back at the next load, which also shows that
    // the earlier result isn't kept.
    AssetBundle::setOverlayRoot(QString());
    QCOMPARE(AssetBundle::load(QStringLiteral("assets/data/quran_thumun.json")).result(), QByteArray("[1,2,3]"));
}

void TestAssets::rootDefaultsToDataBesideTheProgram()
{
    qunsetenv("SQ_ASSET_DIR");
    QCOMPARE(AssetBundle::root(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    // Set but empty must act like unset; taken literally it would make the working directory the
    // root.
    qputenv("SQ_ASSET_DIR", "");
    QCOMPARE(AssetBundle::root(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    // Restores the bundle for whichever test runs next.
    qputenv("SQ_ASSET_DIR", m_root.toUtf8());
}

QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"
