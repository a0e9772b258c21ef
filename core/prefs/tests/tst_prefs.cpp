/*
 * Exercises the preference stores against real files in temporary folders. Many tests write
 * through one store, let a scope end so that its destructor flushes, then open a second store or
 * call readFile() to see what reached the disk. Timing tests drive a ManualClock instead of
 * waiting for the real delays, and use QTRY checks where the pool thread finishes the work.
 * Expected log lines are registered before the call that logs them. The last two tests swap the
 * process-wide store and must put it back.
 */
#include "core/prefs/file_preference_store.h"
#include "core/prefs/preferences.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <limits>

using namespace sq;

// Lets QtTest carry the variant through its data tables, in addColumn() and QFETCH.
Q_DECLARE_METATYPE(sq::PreferenceValue)

namespace {

// A file that cannot be opened reads as empty, so comparisons with non-empty bytes still fail as
// they should.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns only from this helper, so after a failed open the failure is recorded but the
// calling test runs on. The file is closed when the helper returns, before a store reads it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Builds the path without Preferences::defaultPath(), which gives processStoreLivesInAppSupport()
// something independent to compare that with.
QString prefsPath(const testing::TempAppFolders& folders)
{
    return QDir(folders.appSupport()).filePath(QStringLiteral("preferences.json"));
}

} // namespace

// Each slot runs as a test of its own; one ending in _data fills the rows for the slot of the same
// name.
class TestPrefs : public QObject
{
    Q_OBJECT

private slots:
    void valuesSurviveARoundTrip_data();
    void valuesSurviveARoundTrip();
    void integersAndDoublesStayApart();
    void typedReadOfAnotherKindGivesNone_data();
    void typedReadOfAnotherKindGivesNone();
    void equalValueNotifiesNobody();
    void nonFiniteDoubleIsRefused();

    void corruptFileIsKeptAside_data();
    void corruptFileIsKeptAside();
    void malformedEntriesAreDroppedWithACopyAside();
    void unreadableFileIsNotOverwritten();

    void writesAreDebounced();
    void steadyWritesLandByTheMaximumDelay();
    void flushAndDestructionWritePendingChanges();
    void removeAndClearArePersisted();

    void processStoreLivesInAppSupport();
    void memoryStoreKeepsValuesInMemory();
};

void TestPrefs::valuesSurviveARoundTrip_data()
{
    QTest::addColumn<PreferenceValue>("value");
    // Quotes, a backslash, a newline and non-Latin letters all have to survive JSON escaping and
    // encoding.
    QTest::newRow("string") << PreferenceValue(QStringLiteral("مصحف \"quoted\" \\ \n"));
    QTest::newRow("empty string") << PreferenceValue(QString());
    QTest::newRow("true") << PreferenceValue(true);
    QTest::newRow("false") << PreferenceValue(false);
    QTest::newRow("int") << PreferenceValue(qint64(602));
    QTest::newRow("negative int") << PreferenceValue(qint64(-1));
    QTest::newRow("large int") << PreferenceValue(qint64(1) << 62);
    // The lowest value a qint64 can hold; together with 1 << 62 above, it checks that large
    // magnitudes keep both their value and their integer kind.
    QTest::newRow("min int") << PreferenceValue(std::numeric_limits<qint64>::min());
    QTest::newRow("instant") << PreferenceValue(qint64(1717171717171));
    QTest::newRow("double") << PreferenceValue(1.3);
    // JSON does not tell 2.0 from 2, so only the "double" kind name brings this back as a double.
    QTest::newRow("whole double") << PreferenceValue(2.0);
    // The smallest positive double: written with too few digits it would come back as a different
    // number or as zero.
    QTest::newRow("tiny double") << PreferenceValue(5e-324);
    QTest::newRow("string list") << PreferenceValue(QStringList{QStringLiteral("1:1"), QString(), QStringLiteral("ب")});
    QTest::newRow("empty list") << PreferenceValue(QStringList());
}

void TestPrefs::valuesSurviveARoundTrip()
{
    QFETCH(PreferenceValue, value);
    // Declared before the stores so that it outlives them, since a store's destructor may still
    // write into the folder.
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    {
        // The scope matters: leaving it destroys the store, which writes the pending values before
        // the file is opened again.
        FilePreferenceStore store(path);
        store.setValue(QStringLiteral("key"), value);
        store.setString(QStringLiteral("other"), QStringLiteral("kept"));
    }
    FilePreferenceStore reopened(path);
    QCOMPARE(reopened.value(QStringLiteral("key")), std::optional<PreferenceValue>(value));
    QCOMPARE(reopened.getString(QStringLiteral("other")), std::optional<QString>(QStringLiteral("kept")));
    // No .bad shows that the reader accepted everything the writer produced, and no .tmp that the
    // atomic write left nothing behind.
    QVERIFY(!QFile::exists(path + QStringLiteral(".bad")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));
}

void TestPrefs::integersAndDoublesStayApart()
{
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    {
        FilePreferenceStore store(path);
        store.setInt(QStringLiteral("page"), 3);
        // The same number as "page" but of the other kind, so the checks below fail if either is
        // read back by its digits alone.
        store.setDouble(QStringLiteral("zoom"), 3.0);
    }
    FilePreferenceStore reopened(path);
    QCOMPARE(reopened.getInt(QStringLiteral("page")), std::optional<qint64>(3));
    QCOMPARE(reopened.getDouble(QStringLiteral("page")), std::nullopt);
    QCOMPARE(reopened.getDouble(QStringLiteral("zoom")), std::optional<double>(3.0));
    QCOMPARE(reopened.getInt(QStringLiteral("zoom")), std::nullopt);

    // A hand-edited 3.5 under "int" is not an integer.
    writeAll(path, R"({"format":1,"values":{"page":{"int":3.5},"ok":{"int":4}}})");
    // Registered first because the constructor reads the file and logs at once. The pattern
    // expects "page" to be the whole list of dropped keys, so it would not match if "ok" were
    // dropped too. The reopened store above has no changes, so its destructor will not write over
    // the edited file.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^preferences: dropped malformed entries .*: page;")));
    FilePreferenceStore edited(path);
    QCOMPARE(edited.getInt(QStringLiteral("page")), std::nullopt);
    QCOMPARE(edited.getInt(QStringLiteral("ok")), std::optional<qint64>(4));
}

void TestPrefs::typedReadOfAnotherKindGivesNone_data()
{
    // The rows look alike on purpose: "true" and true, or 1, 1.0 and a list with "1", would pass
    // for each other if a typed read converted.
    QTest::addColumn<PreferenceValue>("stored");
    QTest::newRow("string") << PreferenceValue(QStringLiteral("true"));
    QTest::newRow("bool") << PreferenceValue(true);
    QTest::newRow("int") << PreferenceValue(qint64(1));
    QTest::newRow("double") << PreferenceValue(1.0);
    QTest::newRow("list") << PreferenceValue(QStringList{QStringLiteral("1")});
}

void TestPrefs::typedReadOfAnotherKindGivesNone()
{
    QFETCH(PreferenceValue, stored);
    MemoryPreferenceStore store;
    const QString key = QStringLiteral("k");
    store.setValue(key, stored);
    // The numbers below are positions in the PreferenceValue variant: string 0, bool 1, int 2,
    // double 3, list 4. Reordering the alternatives means changing them here as well.
    const std::size_t kind = stored.index();
    QCOMPARE(store.getString(key).has_value(), kind == 0);
    QCOMPARE(store.getBool(key).has_value(), kind == 1);
    QCOMPARE(store.getInt(key).has_value(), kind == 2);
    QCOMPARE(store.getDouble(key).has_value(), kind == 3);
    QCOMPARE(store.getStringList(key).has_value(), kind == 4);
    QVERIFY(!store.getString(QStringLiteral("missing")).has_value());
}

void TestPrefs::equalValueNotifiesNobody()
{
    MemoryPreferenceStore store;
    QSignalSpy changed(&store, &PreferenceStore::changed);
    store.setInt(QStringLiteral("quran_last_page"), 5);
    store.setInt(QStringLiteral("quran_last_page"), 5);
    // Two calls but one signal, as the second found the same int 5 already stored.
    QCOMPARE(changed.size(), 1);
    // The same digits as another kind is a different value.
    store.setString(QStringLiteral("quran_last_page"), QStringLiteral("5"));
    QCOMPARE(changed.size(), 2);
    // Removing a key that is not there is no change either, so the count stays at 2.
    store.remove(QStringLiteral("absent"));
    QCOMPARE(changed.size(), 2);
}

void TestPrefs::nonFiniteDoubleIsRefused()
{
    MemoryPreferenceStore store;
    store.setDouble(QStringLiteral("zoom"), 1.5);
    // One registration covers one message, so each refused call needs its own.
    QTest::ignoreMessage(QtDebugMsg, "preferences: refused a non-finite double for zoom");
    QVERIFY(!store.setDouble(QStringLiteral("zoom"), std::numeric_limits<double>::quiet_NaN()));
    QTest::ignoreMessage(QtDebugMsg, "preferences: refused a non-finite double for zoom");
    QVERIFY(!store.setDouble(QStringLiteral("zoom"), std::numeric_limits<double>::infinity()));
    // A refusal leaves the earlier value in place instead of removing the key.
    QCOMPARE(store.getDouble(QStringLiteral("zoom")), std::optional<double>(1.5));
}

// Garbage, the empty file and the truncated text fail in the parser. The array parses but is no
// object, format 2 differs from kFormat, and the last two rows have no object under "values".
void TestPrefs::corruptFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("garbage") << QByteArray("\x1f\x8b not json");
    QTest::newRow("empty file") << QByteArray();
    // Three braces are opened and only one is closed.
    QTest::newRow("truncated") << QByteArray(R"({"format":1,"values":{"a":{"int":1})");
    QTest::newRow("array") << QByteArray("[1,2]");
    QTest::newRow("unknown format") << QByteArray(R"({"format":2,"values":{}})");
    QTest::newRow("no values") << QByteArray(R"({"format":1})");
    QTest::newRow("values not an object") << QByteArray(R"({"format":1,"values":[]})");
}

void TestPrefs::corruptFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    // An older .bad is already there, so the test also shows that it gets replaced rather than
    // blocking the rename.
    writeAll(path + QStringLiteral(".bad"), "an older bad file");
    writeAll(path, bytes);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^preferences: corrupt file .*kept aside as .bad$")));
    {
        FilePreferenceStore store(path);
        QVERIFY(store.keys().isEmpty());
        QCOMPARE(readAll(path + QStringLiteral(".bad")), bytes);
        // The corrupt file was moved, not copied, which leaves the path free for the write made
        // when this scope ends.
        QVERIFY(!QFile::exists(path));
        store.setBool(QStringLiteral("onboarding_complete"), true);
    }
    // The fresh file is sound and the corrupt one is still aside.
    FilePreferenceStore reopened(path);
    QCOMPARE(reopened.getBool(QStringLiteral("onboarding_complete")), std::optional<bool>(true));
    // Reading the fresh file found nothing wrong, so the copy kept aside was not touched a second
    // time.
    QCOMPARE(readAll(path + QStringLiteral(".bad")), bytes);
}

void TestPrefs::malformedEntriesAreDroppedWithACopyAside()
{
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    // Seven entries, each bad one stopped at a different point: a string under "bool", two kinds
    // at once, a number inside a list, a bare 5 that is no object, and a kind nobody knows. Only
    // the two good ones remain.
    const QByteArray bytes = R"({"format":1,"values":{
        "good":{"string":"x"},
        "wrong kind":{"bool":"yes"},
        "two kinds":{"int":1,"double":1.0},
        "bad list":{"stringList":["a",1]},
        "not an entry":5,
        "unknown kind":{"colour":3},
        "also good":{"stringList":["a","b"]}}})";
    writeAll(path, bytes);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^preferences: dropped malformed entries")));
    FilePreferenceStore store(path);
    QCOMPARE(store.keys().size(), 2);
    QCOMPARE(store.getString(QStringLiteral("good")), std::optional<QString>(QStringLiteral("x")));
    QCOMPARE(store.getStringList(QStringLiteral("also good")), std::optional<QStringList>({"a", "b"}));
    QCOMPARE(readAll(path + QStringLiteral(".bad")), bytes);
    QCOMPARE(readAll(path), bytes); // nothing rewritten until something changes
}

void TestPrefs::unreadableFileIsNotOverwritten()
{
    testing::TempAppFolders folders;
    // A folder in the file's place cannot be read as a file; it must not be written over.
    const QString path = prefsPath(folders);
    // The path exists, so it is not taken for a missing file, yet opening it for reading fails.
    // That leads to the branch that moves it aside.
    QVERIFY(QDir().mkpath(path));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^preferences: cannot read ")));
    FilePreferenceStore store(path);
    QVERIFY(store.keys().isEmpty());
    // Still a folder under the new name: it was renamed as a whole.
    QVERIFY(QFileInfo(path + QStringLiteral(".bad")).isDir());
}

void TestPrefs::writesAreDebounced()
{
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    // Declared before the store, which is given a reference to it and so must be destroyed first.
    ManualClock clock;
    FilePreferenceStore store(path, clock);
    store.setInt(QStringLiteral("a"), 1);
    clock.advance(FilePreferenceStore::kWriteDelayMs - 1);
    store.setInt(QStringLiteral("b"), 2); // restarts the delay
    // Time stands at 498 ms, but only 249 ms have passed since "b" was set, one short of the 250
    // ms delay.
    clock.advance(FilePreferenceStore::kWriteDelayMs - 1);
    // Real time, not clock time: a write started too early would run on the pool thread and needs
    // a moment to show up.
    QTest::qWait(20);
    QVERIFY(!QFile::exists(path));
    QVERIFY(store.hasPendingWrite());
    // At 499 ms the delay since "b" is complete and the write is handed to the pool, hence the
    // retrying checks that follow.
    clock.advance(1);
    QTRY_VERIFY(QFile::exists(path));
    QTRY_VERIFY(FilePreferenceStore::readFile(path).values.size() == 2);
    QVERIFY(!store.hasPendingWrite());
}

void TestPrefs::steadyWritesLandByTheMaximumDelay()
{
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    ManualClock clock;
    FilePreferenceStore store(path, clock);
    // Each change comes 100 ms after the last and restarts the 250 ms delay, so only the 2000 ms
    // maximum can bring about a write. The loop covers 40 x 100 = 4000 ms, well past it.
    for (int i = 0; i < 40; ++i) {
        store.setInt(QStringLiteral("reader_scroll"), i);
        clock.advance(100);
    }
    // 4 seconds of changes 100 ms apart: written at least once, never quiet for 250 ms.
    QTRY_VERIFY(QFile::exists(path));
}

void TestPrefs::flushAndDestructionWritePendingChanges()
{
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    ManualClock clock; // never advanced: only flush and destruction write
    {
        FilePreferenceStore store(path, clock);
        store.setString(QStringLiteral("theme"), QStringLiteral("dark"));
        store.flush();
        // Reads the disk rather than the store, which would return "dark" even if nothing had been
        // written.
        QCOMPARE(FilePreferenceStore::readFile(path).values.value(QStringLiteral("theme")),
                 PreferenceValue(QStringLiteral("dark")));
        // Left pending on purpose, so that "sepia" can reach the file only through the destructor.
        store.setString(QStringLiteral("theme"), QStringLiteral("sepia"));
    }
    QCOMPARE(FilePreferenceStore::readFile(path).values.value(QStringLiteral("theme")),
             PreferenceValue(QStringLiteral("sepia")));

    // The shutdown signal flushes too.
    FilePreferenceStore store(path, clock);
    store.setInt(QStringLiteral("quran_last_page"), 77);
    // The signal is private to QCoreApplication and is therefore raised by name. The direct
    // connection runs flush() before the call returns, so the file can be checked at once.
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    QCOMPARE(FilePreferenceStore::readFile(path).values.value(QStringLiteral("quran_last_page")),
             PreferenceValue(qint64(77)));
}

void TestPrefs::removeAndClearArePersisted()
{
    testing::TempAppFolders folders;
    const QString path = prefsPath(folders);
    {
        FilePreferenceStore store(path);
        store.setInt(QStringLiteral("a"), 1);
        store.setInt(QStringLiteral("b"), 2);
        // Puts both keys on disk first; the removal then has to rewrite a file that holds "a", not
        // merely leave it out of a first write.
        store.flush();
        store.remove(QStringLiteral("a"));
    }
    QCOMPARE(FilePreferenceStore(path).keys(), QStringList{QStringLiteral("b")});
    {
        FilePreferenceStore store(path);
        store.clear();
    }
    // An emptied store is written as well; had clear() not marked it dirty, "b" would still be in
    // the file.
    QVERIFY(FilePreferenceStore(path).keys().isEmpty());
}

void TestPrefs::processStoreLivesInAppSupport()
{
    testing::TempAppFolders folders;
    // Drops any store left by an earlier test, so ready() has to start a read instead of returning
    // a finished future.
    Preferences::installForTesting(nullptr);
    QFuture<PreferenceStore*> future = Preferences::ready();
    // Every caller that waits for the first read gets the store, not only the last.
    PreferenceStore* first = nullptr;
    PreferenceStore* second = nullptr;
    // Asked for while the first read is still pending: its result is delivered through the event
    // loop, which does not run before the QTRY check below.
    Preferences::ready().then(qApp, [&first](PreferenceStore* store) { first = store; });
    Preferences::ready().then(qApp, [&second](PreferenceStore* store) { second = store; });
    QTRY_VERIFY(future.isFinished());
    PreferenceStore* ready = future.result();
    QVERIFY(ready);
    QTRY_COMPARE(first, ready);
    QTRY_COMPARE(second, ready);
    // instance() must return the store that ready() made, not open a second one on the same file.
    QCOMPARE(&Preferences::instance(), ready);
    ready->setString(QStringLiteral("k"), QStringLiteral("v"));
    ready->flush();
    QCOMPARE(Preferences::defaultPath(), prefsPath(folders));
    QVERIFY(QFile::exists(prefsPath(folders)));
    // Destroys the file store while the temporary folder still exists and leaves no process-wide
    // store to later tests.
    Preferences::installForTesting(nullptr);
}

void TestPrefs::memoryStoreKeepsValuesInMemory()
{
    testing::TempAppFolders folders;
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    Preferences::instance().setBool(QStringLiteral("x"), true);
    // The memory store inherits the empty flush(), so this must leave the folder untouched, as
    // checked below.
    Preferences::instance().flush();
    QCOMPARE(Preferences::instance().getBool(QStringLiteral("x")), std::optional<bool>(true));
    QVERIFY(QDir(folders.appSupport()).isEmpty());
    Preferences::installForTesting(nullptr);
}

// No GUI is needed, but a QCoreApplication is: ready() delivers its result on it, and the shutdown
// test raises its signal.
QTEST_GUILESS_MAIN(TestPrefs)
#include "tst_prefs.moc"
