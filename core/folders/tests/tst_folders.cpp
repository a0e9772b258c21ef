/*
 * Checks the folder lookup, the Windows documents rule, atomic writes and the files gate.
 * TempAppFolders moves the folders under a temporary root, FakePaths gives fixed paths, and a
 * scripted writer and a ManualClock replace real error codes and real waiting. The override root
 * and the path service belong to the whole process, so a test that changes them must put them back
 * before the next one runs.
 */
#include "core/folders/app_files_gate.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/folders/windows_app_paths.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Gives a different path for each folder, so the result shows which folder was really requested.
// The paths are only meant to be compared: asking through AppFolders::path would try to create
// them.
class FakePaths final : public AppPathService
{
public:
    QString folder(AppFolder which) const override
    {
        switch (which) {
        case AppFolder::Support: return QStringLiteral("/fake/Roaming/Zaytunhaus/Sadafiyyah Quran");
        case AppFolder::Documents: return QStringLiteral("/fake/Documents");
        case AppFolder::Cache: return QStringLiteral("/fake/Local/Zaytunhaus/Sadafiyyah Quran");
        case AppFolder::Temporary: return QStringLiteral("/fake/Temp");
        case AppFolder::Downloads: return QStringLiteral("/fake/Downloads");
        }
        return {};
    }
};

// Returns empty bytes for a missing file as well as for an empty one, so it cannot tell the two
// apart.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void platformFoldersCarryTheApplicationName();
    void tempFoldersOverrideAndRestore();
    void windowsDocumentsAreTheCacheFolder_data();
    void windowsDocumentsAreTheCacheFolder();
    void installWrapsTheCurrentService();

    void atomicWriteReplacesWholeFiles();
    void atomicWriteFailureKeepsTheTarget();

    void filesGateProbe_data();
    void filesGateProbe();
    void filesGateWritesTheProbeFile();
    void filesGateWaitsAndRetriesEverySecond();
    void filesGateOpensAtOnceOnTheDesktop();
};

void TestFolders::initTestCase()
{
    // QStandardPaths builds the application's folders from these two names, so they must be set
    // before the first test asks for a path.
    QCoreApplication::setOrganizationName(QStringLiteral("Zaytunhaus"));
    QCoreApplication::setApplicationName(QStringLiteral("Sadafiyyah Quran"));
}

void TestFolders::platformFoldersCarryTheApplicationName()
{
    const PlatformAppPaths platform;
    // Only these two locations contain the application's name. The others belong to the user or
    // the system, so below they just have to be non-empty.
    for (AppFolder which : {AppFolder::Support, AppFolder::Cache}) {
        const QString path = platform.folder(which);
        QVERIFY2(path.contains(QLatin1String("Zaytunhaus/Sadafiyyah Quran")), qPrintable(path));
    }
    QVERIFY(!platform.folder(AppFolder::Temporary).isEmpty());
    QVERIFY(!platform.folder(AppFolder::Documents).isEmpty());
    QVERIFY(!platform.folder(AppFolder::Downloads).isEmpty());
}

void TestFolders::tempFoldersOverrideAndRestore()
{
    QVERIFY(AppFolders::overrideRoot().isEmpty());
    {
        testing::TempAppFolders folders;
        QCOMPARE(AppFolders::appSupport(), folders.appSupport());
        QCOMPARE(AppFolders::documents(), folders.documents());
        QCOMPARE(AppFolders::cache(), folders.cache());
        QCOMPARE(AppFolders::temporary(), folders.temporary());
        QCOMPARE(AppFolders::downloads(), folders.downloads());
        {
            // When the inner object goes, the outer root must be back in force, not an empty one;
            // the comparison after this block checks that.
            testing::TempAppFolders inner;
            QCOMPARE(AppFolders::cache(), inner.cache());
        }
        QCOMPARE(AppFolders::cache(), folders.cache());
        // A folder removed by the test comes back on the next answer under a new root.
        QDir(folders.cache()).removeRecursively();
        // Setting the same root again clears the set of created paths. Without this call, path
        // would still find the folder in the set and return it without creating it.
        AppFolders::setOverrideRoot(folders.root());
        QVERIFY(QFileInfo(AppFolders::cache()).isDir());
    }
    QVERIFY(AppFolders::overrideRoot().isEmpty());
}

void TestFolders::windowsDocumentsAreTheCacheFolder_data()
{
    // The folder travels through the table as an int, and the test casts it back to AppFolder.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("expected");
    // The same path as in the cache row: the request must reach the fake as Cache, otherwise the
    // answer would be "/fake/Documents".
    QTest::newRow("documents") << int(AppFolder::Documents) << QStringLiteral("/fake/Local/Zaytunhaus/Sadafiyyah Quran");
    QTest::newRow("cache") << int(AppFolder::Cache) << QStringLiteral("/fake/Local/Zaytunhaus/Sadafiyyah Quran");
    QTest::newRow("support") << int(AppFolder::Support) << QStringLiteral("/fake/Roaming/Zaytunhaus/Sadafiyyah Quran");
    QTest::newRow("temporary") << int(AppFolder::Temporary) << QStringLiteral("/fake/Temp");
}

void TestFolders::windowsDocumentsAreTheCacheFolder()
{
    QFETCH(int, which);
    QFETCH(QString, expected);
    const WindowsAppPaths paths(std::make_unique<FakePaths>());
    QCOMPARE(paths.folder(AppFolder(which)), expected);
}

void TestFolders::installWrapsTheCurrentService()
{
    testing::TempAppFolders folders; // keeps the fake paths from being created for real
    AppFolders::setOverrideRoot(QString());
    // The real service is kept so that it can be put back. The fake must be in force before
    // install, which wraps whatever service it finds.
    std::unique_ptr<AppPathService> previous = AppFolders::setPathService(std::make_unique<FakePaths>());
    WindowsAppPaths::install();
    // Asked without the override, through the service now in force.
    std::unique_ptr<AppPathService> installed = AppFolders::setPathService(std::move(previous));
    // Asks the service object directly, so no folder is created on the way.
    QCOMPARE(installed->folder(AppFolder::Documents), installed->folder(AppFolder::Cache));
    QCOMPARE(installed->folder(AppFolder::Documents), QStringLiteral("/fake/Local/Zaytunhaus/Sadafiyyah Quran"));
    QCOMPARE(installed->folder(AppFolder::Support), QStringLiteral("/fake/Roaming/Zaytunhaus/Sadafiyyah Quran"));
    AppFolders::setOverrideRoot(folders.root());
}

void TestFolders::atomicWriteReplacesWholeFiles()
{
    testing::TempAppFolders folders;
    // The folder "nested" does not exist yet, so the first write must create it too.
    const QString path = QDir(folders.appSupport()).filePath(QStringLiteral("nested/state.json"));
    QString error;
    QVERIFY2(writeFileAtomically(path, "first", &error), qPrintable(error));
    QCOMPARE(readAll(path), QByteArray("first"));
    // Longer contents and then none: nothing of the earlier text may remain. Writing zero bytes
    // succeeds, because the count written, 0, equals the size.
    QVERIFY(writeFileAtomically(path, "second, longer", &error));
    QCOMPARE(readAll(path), QByteArray("second, longer"));
    QVERIFY(writeFileAtomically(path, QByteArray(), &error));
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));

    QVERIFY(writeFileAtomically(path, "partly", &error, QStringLiteral(".part")));
    QCOMPARE(readAll(path), QByteArray("partly"));
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
}

void TestFolders::atomicWriteFailureKeepsTheTarget()
{
    testing::TempAppFolders folders;
    // A folder where the file should go: the rename fails and the folder stays as it was.
    const QString path = QDir(folders.appSupport()).filePath(QStringLiteral("taken"));
    // The inner folder serves as the witness that the contents of "taken" survive the failed
    // write.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    QString error;
    // Writing "taken.tmp" works; it is the rename that fails, so this covers the clean-up after
    // replaceFile.
    QVERIFY(!writeFileAtomically(path, "data", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
    QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));
}

// Each row holds the codes the scripted writer returns in turn, the expected answer and the
// expected number of writes.
void TestFolders::filesGateProbe_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("attempts");
    QTest::newRow("written") << QList<int>{0} << true << 1;
    // 13 counts as a lock, so the loop tries again; the 0 then ends it with true after two writes.
    QTest::newRow("locked, then written") << QList<int>{13, 0} << true << 2;
    QTest::newRow("locked twice (EACCES)") << QList<int>{13, 13} << false << 2;
    QTest::newRow("locked twice (EPERM)") << QList<int>{1, 1} << false << 2;
    // 1 leads to a second attempt, but 28 is not a lock, so the answer is true although nothing
    // was written.
    QTest::newRow("locked, then another failure") << QList<int>{1, 28} << true << 2;
    // A code that is not a lock ends the loop at once, hence a single write here and in the next
    // row.
    QTest::newRow("disk full") << QList<int>{28} << true << 1;
    QTest::newRow("no such file") << QList<int>{2} << true << 1;
}

void TestFolders::filesGateProbe()
{
    QFETCH(QList<int>, codes);
    QFETCH(bool, readable);
    QFETCH(int, attempts);
    testing::TempAppFolders folders;
    int made = 0;
    QStringList probed;
    const auto write = [&](const QString& probeFile) {
        probed.append(probeFile);
        // Past the end of the list the code is 0, so a surplus write does not read out of range
        // but shows up in made.
        return codes.value(made++, 0);
    };
    // The empty directory makes probe fall back to the support folder, here the temporary one, as
    // the path check below confirms.
    QCOMPARE(AppFilesGate::probe(QString(), true, write), readable);
    QCOMPARE(made, attempts);
    QCOMPARE(probed.first(), QDir(folders.appSupport()).filePath(QStringLiteral(".files_readable")));

    // Off that platform the probe is not even made.
    made = 0;
    QVERIFY(AppFilesGate::probe(QString(), false, write));
    QCOMPARE(made, 0);
}

void TestFolders::filesGateWritesTheProbeFile()
{
    testing::TempAppFolders folders;
    const QString folder = QDir(folders.root()).filePath(QStringLiteral("new/folder"));
    // No writer is given, so the built-in one runs in the worker, and result() blocks until it is
    // done. Both levels of "new/folder" are missing and have to be created.
    QVERIFY(AppFilesGate::readable(folder, true).result());
    QCOMPARE(readAll(folder + QStringLiteral("/.files_readable")), QByteArray("1"));
}

void TestFolders::filesGateWaitsAndRetriesEverySecond()
{
    ManualClock clock;
    // Two refusals and then a yes: the probes fall at 0, 1000 and 2000 ms of the manual clock.
    QList<bool> answers{false, false, true};
    int probes = 0;
    const auto probe = [&] { return QtFuture::makeReadyFuture(answers.value(probes++, true)); };

    // QtTest fails a test whose announced message never arrives, so these two lines also check
    // that the gate logs.
    QTest::ignoreMessage(QtDebugMsg, "[AppFilesGate] files locked until the first unlock: waiting");
    QTest::ignoreMessage(QtDebugMsg, "[AppFilesGate] files readable: starting");
    QFuture<void> gate = AppFilesGate::waitUntilReadable(probe, clock);
    QTRY_COMPARE(probes, 1);
    // Lets pending events run, so that the refusal is handled and the retry is booked before the
    // clock moves. A retry booked later would fall due later.
    QTest::qWait(10);
    QVERIFY(!gate.isFinished());
    // One millisecond short of kProbeRetryMs, so the count stays at 1; the next advance completes
    // the 1000.
    clock.advance(999);
    QCOMPARE(probes, 1);
    clock.advance(1);
    QTRY_COMPARE(probes, 2);
    QTest::qWait(10);
    clock.advance(1000);
    QTRY_VERIFY(gate.isFinished());
    QCOMPARE(probes, 3);
}

void TestFolders::filesGateOpensAtOnceOnTheDesktop()
{
    testing::TempAppFolders folders;
    // The default probe calls readable with isIOS false, which answers true before touching the
    // disk. That is why no probe file may exist afterwards.
    QFuture<void> gate = AppFilesGate::waitUntilReadable();
    QTRY_VERIFY(gate.isFinished());
    QVERIFY(!QFile::exists(QDir(folders.appSupport()).filePath(QStringLiteral(".files_readable"))));
}

// Creates a QCoreApplication without a GUI; the gate needs that object as the context of its
// handler and timer.
QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
