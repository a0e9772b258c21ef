// The build records as the manifest and "installed.json" hold them (every check, the file
// names that could leave or misname the store's folder), and the store of installed builds
// on a temporary application-support folder.

#include "data/mushaf_words/mushaf_word_build.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "data/mushaf_words/tests/word_store_fixture.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::words_test;

namespace {

// Has the shape of a digest, 64 lower-case hex digits, but isn't the digest of any content here.
// The store tests install with it all the same, so they rely on install() not comparing it with
// the bytes.
const QString kStoreSha = QString(64, u'a');

JsonValue storeRecordJson(const QByteArray& text)
{
    return JsonValue::parseOrThrow(text);
}

// Gives a valid record with one member changed. `value` is raw JSON, so text has to bring its own
// quotes; an empty `field` leaves the record as it is.
QByteArray storeBuildText(const QString& field, const QString& value)
{
    QString text = QStringLiteral(R"({"version": 30, "format": 2, "artwork": "00abcdef", "file": "w30.bin.br", "sha256": "%1", "size": 5})")
                       .arg(kStoreSha);
    if (!field.isEmpty()) {
        // Matches the member with its value, either a quoted string or a plain number, so the
        // commas around it stay in place.
        const QRegularExpression member(QStringLiteral("\"%1\": (\"[^\"]*\"|[0-9.]+)").arg(field));
        // A member to be left out is swapped for an unrelated "unused" one, because simply
        // deleting it would leave a stray comma and the text would fail as JSON before the record
        // is checked.
        text.replace(member, value.isEmpty() ? QStringLiteral("\"unused\": 0") : QStringLiteral("\"%1\": %2").arg(field, value));
    }
    return text.toUtf8();
}

// Must return void, since QVERIFY returns from the function on failure. That ends this helper, not
// the test that called it.
void writeStoreFile(const QString& path, const QByteArray& bytes)
{
    // The store's folder may not exist yet when a test plants a file in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened reads as empty bytes, so a comparison with the expected content
// fails rather than the helper.
QByteArray readStoreFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same values as the JSON text above, with the artwork as a number: "00abcdef" is 0xabcdef.
MushafWordBuild storeBuild(qint64 version, const QString& file)
{
    MushafWordBuild build;
    build.version = version;
    build.format = 2;
    build.artwork = 0xabcdef;
    build.file = file;
    build.sha256 = kStoreSha;
    return build;
}

} // namespace

class TestMushafWordStore : public QObject
{
    Q_OBJECT

private slots:
    void buildRecordChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value"); // empty: the member is left out
        QTest::addColumn<bool>("valid");

        // The baseline: if the untouched record weren't valid, every refusal below would mean
        // nothing.
        QTest::newRow("as listed") << QString() << QString() << true;
        // The value is whole, but the way it is written makes it a double, and the version has to
        // be an integer.
        QTest::newRow("version written as a double") << "version" << "30.0" << false;
        QTest::newRow("version missing") << "version" << QString() << false;
        QTest::newRow("version as text") << "version" << "\"30\"" << false;
        QTest::newRow("format missing") << "format" << QString() << false;
        // Hex digits may be in either case for the artwork but must be lower-case for sha256, as a
        // later row shows.
        QTest::newRow("artwork upper-case hex") << "artwork" << "\"00ABCDEF\"" << true;
        QTest::newRow("artwork not hex") << "artwork" << "\"00abcdeg\"" << false;
        QTest::newRow("artwork empty") << "artwork" << "\"\"" << false;
        // One more than ffffffff, the largest 32-bit number, so it is refused, not cut down to 0.
        QTest::newRow("artwork past 32 bits") << "artwork" << "\"100000000\"" << false;
        QTest::newRow("artwork with a prefix") << "artwork" << "\"0xabcdef\"" << false;
        // 11259375 is 0xabcdef in decimal: the right number, refused because it isn't text.
        QTest::newRow("artwork as a number") << "artwork" << "11259375" << false;
        QTest::newRow("sha256 upper-case") << "sha256" << QStringLiteral("\"%1\"").arg(QString(64, u'A')) << false;
        QTest::newRow("sha256 short") << "sha256" << QStringLiteral("\"%1\"").arg(QString(63, u'a')) << false;
        // The size is the one lenient member: missing or not an integer, it becomes 0 and the
        // build still counts.
        QTest::newRow("size missing reads 0") << "size" << QString() << true;
        QTest::newRow("size as a double reads 0") << "size" << "5.5" << true;

        // File names: the pattern in ASCII only, and no device name before the first dot.
        const QList<std::pair<const char*, bool>> names{
            {"w30.bin.br", true},       {"words-2_v3.bin.br", true}, {".bin.br", false},
            {"w30.bin", false},         {"w30.bin.br.part", false},  {"a/b.bin.br", false},
            {"..\\\\b.bin.br", false},  {"CON.bin.br", false},       {"con.bin.br", false},
            {"Nul.x.bin.br", false},    {"COM1.bin.br", false},      {"lpt9.bin.br", false},
            {"COM10.bin.br", true},     {"CONS.bin.br", true},       {"w 30.bin.br", false},
            {"\u0643\u0644\u0645\u0627\u062a.bin.br", false},        {"w\u00e9.bin.br", false},
        };
        // The names are UTF-8 bytes, so they are converted with fromUtf8 to reach the check as the
        // real non-ASCII letters.
        for (const auto& [name, ok] : names)
            QTest::addRow("file %s", name) << "file" << QStringLiteral("\"%1\"").arg(QString::fromUtf8(name)) << ok;
    }
    void buildRecordChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        const std::optional<MushafWordBuild> build = MushafWordBuild::fromJson(storeRecordJson(storeBuildText(field, value)));
        QCOMPARE(build.has_value(), valid);
        if (!build)
            return;
        // Holds for the upper-case row too, since both spellings are the same number.
        QCOMPARE(build->artwork, 0xabcdefu);
        if (field == u"size")
            QCOMPARE(build->size, qint64(0));
        // What toJson writes reads back as the same build, the artwork as 8 lower-case digits.
        const JsonObject written = build->toJson();
        QCOMPARE(written.value(u"artwork").toString().value_or(QString()), QStringLiteral("00abcdef"));
        // Six members even when the record that was read had no size, so the 0 is written out.
        QCOMPARE(written.size(), qsizetype(6));
        // The round trip compares whole builds, so a member lost or changed on either side shows
        // up here.
        QVERIFY(MushafWordBuild::fromJson(JsonValue(written)) == build);
    }

    // Valid JSON of the wrong type is answered with no build, not with an exception.
    void notAnObjectIsNoBuild()
    {
        QVERIFY(!MushafWordBuild::fromJson(storeRecordJson("[1, 2]")));
        QVERIFY(!MushafWordBuild::fromJson(storeRecordJson("\"w30.bin.br\"")));
    }

    // Each record is damaged at a different level: the outer type, the syntax, the encoding, or
    // the type of a single member.
    void recordReadsAsEmptyWhenDamaged_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("a list") << QByteArray("[{\"copies\": []}]");
        QTest::newRow("not JSON") << QByteArray("{\"copies\": [");
        // The byte 0xff can't occur anywhere in UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("{\"checked_at\": \"\xff\"}");
        // Both members have the wrong type, so this row tests the two readers at once.
        QTest::newRow("copies not a list") << QByteArray("{\"copies\": {}, \"checked_at\": 5}");
        QTest::newRow("checked_at not a date") << QByteArray("{\"checked_at\": \"yesterday\"}");
    }
    void recordReadsAsEmptyWhenDamaged()
    {
        QFETCH(QByteArray, record);
        testing::TempAppFolders folders;
        const MushafWordStore store = MushafWordStore::appSupport();
        QCOMPARE(store.folder(), QDir(folders.appSupport()).filePath(QStringLiteral("mushaf_words")));
        // Planted by hand under the name the store reads, because the store itself wouldn't write
        // such a record.
        writeStoreFile(QDir(store.folder()).filePath(QStringLiteral("installed.json")), record);
        // A damaged record must not make the future fail; the store behaves as if nothing had been
        // installed or checked.
        QVERIFY(waitFor(store.copies()).isEmpty());
        QVERIFY(!waitFor(store.checkedAt()).has_value());
    }

    void copiesSkipBadEntriesAndSortNewestFirst()
    {
        testing::TempAppFolders folders;
        const MushafWordStore store = MushafWordStore::appSupport();
        JsonArray list;
        list.append(storeBuild(20, QStringLiteral("w20.bin.br")).toJson());
        // Has a version but none of the other members. At 99 it would come first in the list if it
        // were let through.
        list.append(JsonObject{{QStringLiteral("version"), 99}});
        // Starts as a complete, valid build and gets a file name that leads out of the folder, so
        // the name alone is the reason for dropping it.
        JsonObject escaping = storeBuild(50, QStringLiteral("w50.bin.br")).toJson();
        escaping.insert(QStringLiteral("file"), QStringLiteral("../w50.bin.br"));
        list.append(escaping);
        list.append(storeBuild(30, QStringLiteral("w30.bin.br")).toJson());
        writeStoreFile(QDir(store.folder()).filePath(QStringLiteral("installed.json")),
                       JsonValue(JsonObject{{QStringLiteral("copies"), list}}).toJson());

        const QList<MushafWordCopy> copies = waitFor(store.copies());
        // Two of the four entries remain; the bad ones are passed over without losing the good
        // ones after them.
        QCOMPARE(copies.size(), qsizetype(2));
        QCOMPARE(copies[0].build.version, qint64(30));
        // The path is worked out from the store's folder and the file name, as the record holds no
        // path.
        QCOMPARE(copies[0].path, QDir(store.folder()).filePath(QStringLiteral("w30.bin.br")));
        QCOMPARE(copies[1].build.version, qint64(20));
    }

    void installKeepsTwoBuildsAndClearsTheFolder()
    {
        testing::TempAppFolders folders;
        const MushafWordStore store = MushafWordStore::appSupport();
        const QDir dir(store.folder());
        waitFor(store.install("twenty", storeBuild(20, QStringLiteral("w20.bin.br"))));
        waitFor(store.install("thirty", storeBuild(30, QStringLiteral("w30.bin.br"))));
        // Leftovers and strangers at the top of the folder; a subfolder is left alone.
        writeStoreFile(dir.filePath(QStringLiteral("w40.bin.br.part")), "half");
        // A file that no record names.
        writeStoreFile(dir.filePath(QStringLiteral("notes.txt")), "x");
        writeStoreFile(dir.filePath(QStringLiteral("keep/inner.bin")), "y");
        // A key we do not know survives the rewrite.
        JsonValue record = storeRecordJson(readStoreFile(dir.filePath(QStringLiteral("installed.json"))));
        // Adds a member by reading the store's own record and writing it back, so the rest stays
        // just as install() left it.
        JsonObject withExtra = *record.toObject();
        withExtra.insert(QStringLiteral("note"), QStringLiteral("kept"));
        writeStoreFile(dir.filePath(QStringLiteral("installed.json")), JsonValue(withExtra).toJson());

        // This third install does the clearing: 40 and 30 are kept, 20 goes with its file, and the
        // planted leftovers go too.
        waitFor(store.install("forty", storeBuild(40, QStringLiteral("w40.bin.br"))));

        QCOMPARE(readStoreFile(dir.filePath(QStringLiteral("w40.bin.br"))), QByteArray("forty"));
        // Files only, so the "keep" folder isn't in the list and is checked by itself below.
        QStringList files = dir.entryList(QDir::Files);
        files.sort();
        QCOMPARE(files, (QStringList{u"installed.json"_qs, u"w30.bin.br"_qs, u"w40.bin.br"_qs}));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("keep/inner.bin"))));
        record = storeRecordJson(readStoreFile(dir.filePath(QStringLiteral("installed.json"))));
        QCOMPARE(record.stringAt(u"note").value_or(QString()), QStringLiteral("kept"));
        const QList<MushafWordCopy> copies = waitFor(store.copies());
        QCOMPARE(copies.size(), qsizetype(2));
        QCOMPARE(copies[0].build.version, qint64(40));
        QCOMPARE(copies[1].build.version, qint64(30));

        // The same version again replaces its record rather than keeping two of it.
        waitFor(store.install("forty again", storeBuild(40, QStringLiteral("w40b.bin.br"))));
        const QList<MushafWordCopy> after = waitFor(store.copies());
        QCOMPARE(after.size(), qsizetype(2));
        QCOMPARE(after[0].build.file, QStringLiteral("w40b.bin.br"));
        QCOMPARE(after[1].build.version, qint64(30));
        // The replaced build's file no longer has a record, so it is cleared like any other stray.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("w40.bin.br"))));
    }

    void installRefusesAnUnsafeName()
    {
        testing::TempAppFolders folders;
        const MushafWordStore store = MushafWordStore::appSupport();
        // The refusal comes through the future, not from the call itself, so the call needs no
        // guard.
        QFuture<void> done = store.install("x", storeBuild(20, QStringLiteral("../w20.bin.br")));
        // Waits for the end without asking for the result, so that the stored exception is thrown
        // inside the macro below. It gives up after ten seconds.
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 10000));
        QVERIFY_THROWS_EXCEPTION(QException, done.waitForFinished());
        // This is where "../w20.bin.br" would land, one level above the store's folder.
        QVERIFY(!QFile::exists(QDir(folders.appSupport()).filePath(QStringLiteral("w20.bin.br"))));
    }

    void checkedAtIsWrittenInUtc()
    {
        testing::TempAppFolders folders;
        const MushafWordStore store = MushafWordStore::appSupport();
        QVERIFY(!waitFor(store.checkedAt()).has_value());
        // 09:30 at three hours ahead of UTC is 06:30 UTC. The 250 milliseconds are there to show
        // that they are kept.
        const QDateTime at = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0, 250), QTimeZone(3 * 3600));
        waitFor(store.markChecked(at));
        const JsonValue record =
            storeRecordJson(readStoreFile(QDir(store.folder()).filePath(QStringLiteral("installed.json"))));
        QCOMPARE(record.stringAt(u"checked_at").value_or(QString()), QStringLiteral("2026-12-16T06:30:00.250Z"));
        // QDateTime compares instants, so the UTC time that is read equals the original despite
        // the different zone.
        QCOMPARE(waitFor(store.checkedAt()).value_or(QDateTime()), at);
        // Marking keeps the copies.
        waitFor(store.install("twenty", storeBuild(20, QStringLiteral("w20.bin.br"))));
        // Marking rewrites the same "installed.json" that lists the builds, so it has to carry
        // them over.
        waitFor(store.markChecked(at.addDays(1)));
        QCOMPARE(waitFor(store.copies()).size(), qsizetype(1));
    }

    void storeWithoutFolderHoldsNothing()
    {
        // Made without a folder, the store still answers, with nothing, so a caller can use it
        // without asking first.
        const MushafWordStore store;
        QVERIFY(waitFor(store.copies()).isEmpty());
        QVERIFY(!waitFor(store.checkedAt()).has_value());
    }
};

// The store answers through futures, which the tests wait for on an application's event loop; no
// GUI is needed.
QTEST_GUILESS_MAIN(TestMushafWordStore)
#include "tst_mushaf_word_store.moc"
