/*
 * Tests the marks store against real database files in a temporary folder, along with the row
 * reader, the palette and the schema upgrades. The upgrade tests write a file at an older version
 * with writeOldFile, open it through QuranNotesRepository so that the migration runs, and compare
 * what readFile then finds. Most tests wait for each future before the next step, so the order of
 * writes, and with it the expected times and revisions, is fixed.
 */
#include "core/async/clock.h"
#include "core/database/database.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/quran_notes/quran_notes_schema.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// One row for writeOldFile. The note is a QVariant so that a test can store NULL as well as text.
struct OldRow
{
    int surah;
    int ayah;
    QVariant note; // invalid: NULL
    qint64 updatedAt;
};

// A file as the older versions wrote it: version 1 without the colour column and with the
// old ayah count, version 2 with the edition's count, still without colours.
void writeOldFile(const QString& path, int version, const QList<OldRow>& rows)
{
    // The rows go in from the create hook, so they and the version number are written together.
    // The hook may capture by reference because result() waits for the open before these locals
    // go.
    OpenOptions options;
    options.version = version;
    options.onCreate = [&](Transaction& t, int) {
        // Note and updated_at may be NULL here, unlike in the table QuranNotesSchema::create
        // makes. The upgrade does not rebuild the table, so a migrated file keeps these looser
        // columns.
        t.execute(QStringLiteral("CREATE TABLE ayah_notes (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, "
                                 "note TEXT DEFAULT '', updated_at INTEGER, PRIMARY KEY (surah, ayah))"));
        for (const OldRow& row : rows)
            t.rawInsert(QStringLiteral("INSERT INTO ayah_notes (surah, ayah, note, updated_at) VALUES (?, ?, ?, ?)"),
                        {row.surah, row.ayah, row.note, row.updatedAt});
    };
    // Waits for the close, so that the next open finds the file complete and released.
    Database::open(path, options).result().close().waitForFinished();
}

// What the file holds, read without touching its version.
struct FileState
{
    int version = 0;
    SqlRows rows;
};

FileState readFile(const QString& path)
{
    const Database db = Database::open(path).result();
    FileState state;
    state.version = int(db.rawQuery(QStringLiteral("PRAGMA user_version")).result().first().at(0).toLongLong());
    // Rowid order is the order of insertion here, which lets the migration tests compare rows by
    // position.
    state.rows = db.rawQuery(QStringLiteral("SELECT * FROM ayah_notes ORDER BY rowid")).result();
    db.close().waitForFinished();
    return state;
}

// Reduces the marks to their keys, so that one comparison checks both which marks are there and
// their order.
QStringList idsOf(const QList<AyahMark>& marks)
{
    QStringList ids;
    for (const AyahMark& mark : marks)
        ids << mark.id();
    return ids;
}

} // namespace

// Qt Test runs each private slot as a test, except init() and cleanup(), which it calls around
// every test, and the slots ending in _data, which supply the rows for the slot of the same name.
class TestQuranNotes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveTrimsTheNoteAndReplacesTheAyahsMark();
    void hasNoteIgnoresWhiteSpace_data();
    void hasNoteIgnoresWhiteSpace();
    void deletingAMissingMarkStillRaisesTheRevision();
    void restoreBringsBackTheMarkWhereItStood();
    void markIndexKeysMarksBySurahAndAyah();
    void unreadableDatabaseGivesAnEmptyIndexAndIsTriedAgain();
    void rowsReadWithDefaults();
    void paletteClampsItsIndex_data();
    void paletteClampsItsIndex();
    void sharedStoreIsOneForEveryCaller();
    void workerSavesRaiseTheRevisionOnTheStoresThread();
    void version1MarksMoveToTheEditionsNumbers();
    void version1MarksMeetingOnOneAyahMerge_data();
    void version1MarksMeetingOnOneAyahMerge();
    void version2GainsTheColourColumn();
    void failedRemapLeavesTheFileAsItWas();
    void version3FileIsNeverRemapped();

private:
    // Made anew for each test, so path() works only between init() and cleanup().
    std::unique_ptr<TempAppFolders> m_folders;
    QString path(const char* name) const { return m_folders->file(QString::fromLatin1(name)); }
};

void TestQuranNotes::init()
{
    m_folders = std::make_unique<TempAppFolders>();
}

void TestQuranNotes::cleanup()
{
    // The shared store goes before the folders its file lies in, and the next test that calls
    // shared() gets a new one with revision 0.
    QuranNotesRepository::installSharedForTesting(nullptr);
    m_folders.reset();
}

void TestQuranNotes::saveTrimsTheNoteAndReplacesTheAyahsMark()
{
    // A clock moved by hand makes the stamps exact: the first save is at 5000 ms, the second at
    // 6000.
    ManualClock clock(5'000);
    QuranNotesRepository notes(path("notes.db"), clock);
    QSignalSpy revision(&notes, &QuranNotesRepository::revisionChanged);

    notes.saveMark(2, 255, 3, QStringLiteral("  آية الكرسي \n")).waitForFinished();
    AyahMark mark = *notes.getMark(2, 255).result();
    QCOMPARE(mark.note, QStringLiteral("آية الكرسي"));
    QCOMPARE(mark.colour, 3);
    QCOMPARE(mark.updatedAtMs, 5'000);
    QCOMPARE(mark.updatedAt().toMSecsSinceEpoch(), 5'000);
    // The time is given in local form but still names the same instant, as the line above checks.
    QCOMPARE(mark.updatedAt().timeSpec(), Qt::LocalTime);

    clock.advance(1'000);
    // An empty note is written like any other, so it must wipe the earlier text and not leave it
    // standing.
    notes.saveMark(2, 255, 1, QString()).waitForFinished();
    const QList<AyahMark> all = notes.getAllMarks().result();
    // A single row shows that the second save replaced the first and did not add to it.
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().note, QString());
    QCOMPARE(all.first().colour, 1);
    QCOMPARE(all.first().updatedAtMs, 6'000);
    QVERIFY(!notes.getMark(2, 256).result());
    // Two saves give two signals; the reads in between give none.
    QCOMPARE(revision.count(), 2);
    QCOMPARE(notes.revision(), 2);
}

void TestQuranNotes::hasNoteIgnoresWhiteSpace_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("hasNote");
    QTest::newRow("empty") << QString() << false;
    // Tabs and line breaks must count as white space too, not only blanks.
    QTest::newRow("spaces only") << QStringLiteral("  \t\n ") << false;
    QTest::newRow("text") << QStringLiteral(" تدبر ") << true;
}

void TestQuranNotes::hasNoteIgnoresWhiteSpace()
{
    QFETCH(QString, note);
    QFETCH(bool, hasNote);
    AyahMark mark;
    mark.note = note;
    QCOMPARE(mark.hasNote(), hasNote);
}

void TestQuranNotes::deletingAMissingMarkStillRaisesTheRevision()
{
    QuranNotesRepository notes(path("notes.db"));
    notes.saveMark(1, 1, 0, QStringLiteral("x")).waitForFinished();
    notes.deleteMark(1, 1).waitForFinished();
    QVERIFY(!notes.getMark(1, 1).result());
    // There was never a mark on 9:9, yet this delete counts: one save and two deletes make
    // revision 3.
    notes.deleteMark(9, 9).waitForFinished();
    QCOMPARE(notes.revision(), 3);
}

void TestQuranNotes::restoreBringsBackTheMarkWhereItStood()
{
    ManualClock clock(1'000);
    QuranNotesRepository notes(path("notes.db"), clock);
    // Saves 1:1, 1:2 and 1:3 at 1000, 2000 and 3000 ms, so the list with the latest first reads 3,
    // 2, 1.
    for (int ayah : {1, 2, 3}) {
        notes.saveMark(1, ayah, ayah, QStringLiteral("n")).waitForFinished();
        clock.advance(1'000);
    }
    AyahMark middle = *notes.getMark(1, 2).result();
    // saveMark would trim this padding, so finding it again proves that restoreMark writes the
    // note untouched.
    middle.note = QStringLiteral("  kept as it was  ");
    notes.deleteMark(1, 2).waitForFinished();
    QCOMPARE(idsOf(notes.getAllMarks().result()), (QStringList{"1:3", "1:1"}));

    // The clock now stands at 64000 ms. A restore stamped with the current time would put 1:2 at
    // the head of the list and not back in the middle.
    clock.advance(60'000);
    notes.restoreMark(middle).waitForFinished();
    const QList<AyahMark> all = notes.getAllMarks().result();
    QCOMPARE(idsOf(all), (QStringList{"1:3", "1:2", "1:1"}));
    // Compares every field, the padded note and the old time included.
    QCOMPARE(all.at(1), middle);
    // Three saves, one delete and one restore.
    QCOMPARE(notes.revision(), 5);
}

void TestQuranNotes::markIndexKeysMarksBySurahAndAyah()
{
    QuranNotesRepository notes(path("notes.db"));
    notes.saveMark(2, 255, 0, QStringLiteral("a")).waitForFinished();
    // A mark with a colour but no note is still a mark and must appear in the index.
    notes.saveMark(18, 1, 4, QString()).waitForFinished();
    const QHash<QString, AyahMark> index = notes.getMarkIndex().result();
    QCOMPARE(index.size(), 2);
    QCOMPARE(index.value(QStringLiteral("2:255")).note, QStringLiteral("a"));
    QCOMPARE(index.value(QStringLiteral("18:1")).colour, 4);
}

void TestQuranNotes::unreadableDatabaseGivesAnEmptyIndexAndIsTriedAgain()
{
    const QString file = path("notes.db");
    {
        // The inner scope closes the file, and so flushes the bytes, before the store opens it.
        QFile junk(file);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // These bytes do not begin with the header of an SQLite file, so SQLite rejects the file
        // as no database.
        junk.write(QByteArray(4096, 'x'));
    }
    QuranNotesRepository notes(file);
    // Must be set before the call that logs. It also acts as a check, since Qt Test fails the test
    // when the announced message never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[QuranNotes\\] marks not loaded: ")));
    const QFuture<QHash<QString, AyahMark>> index = notes.getMarkIndex();
    QVERIFY(index.result().isEmpty());
    // Other operations pass the failure on.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, notes.getAllMarks().waitForFinished());

    // With the bad file gone the same store must open a new one. A remembered failure would make
    // the save below fail.
    QVERIFY(QFile::remove(file));
    notes.saveMark(1, 7, 2, QStringLiteral("again")).waitForFinished();
    QCOMPARE(notes.getMarkIndex().result().value(QStringLiteral("1:7")).note, QStringLiteral("again"));
}

void TestQuranNotes::rowsReadWithDefaults()
{
    // Note and colour are present but null, while updated_at is not a column of the row at all;
    // both forms must fall back to the defaults.
    const AyahMark bare = AyahMark::fromRow(SqlRow({"surah", "ayah", "note", "colour"},
                                                   {qint64(3), qint64(4), QVariant(), QVariant()}));
    QCOMPARE(bare.surah, 3);
    QCOMPARE(bare.ayah, 4);
    QCOMPARE(bare.note, QString());
    QCOMPARE(bare.colour, 0);
    QCOMPARE(bare.updatedAtMs, 0);

    // An out-of-palette colour stays as stored.
    QCOMPARE(AyahMark::fromRow(SqlRow({"surah", "ayah", "colour"}, {qint64(1), qint64(1), qint64(9)})).colour, 9);
    QVERIFY_THROWS_EXCEPTION(AyahMarkRowError, AyahMark::fromRow(SqlRow({"surah"}, {qint64(3)})));
    // 4.0 is a whole number but stored as a real, and that does not pass for an integer ayah.
    QVERIFY_THROWS_EXCEPTION(AyahMarkRowError, AyahMark::fromRow(SqlRow({"surah", "ayah"}, {qint64(3), 4.0})));
}

void TestQuranNotes::paletteClampsItsIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // The columns are uint because QRgb is an unsigned int. The u suffix on the values keeps one
    // like 0x33C9A34A from being an int, which would not match the column's type.
    QTest::addColumn<uint>("solid");
    QTest::addColumn<uint>("wash");
    // -1 and 9 lie outside 0 to 5 and must give the same colours as the nearest end.
    QTest::newRow("-1 is gold") << -1 << "ذهبي" << 0xFFB8912Fu << 0x33C9A34Au;
    QTest::newRow("0 gold") << 0 << "ذهبي" << 0xFFB8912Fu << 0x33C9A34Au;
    QTest::newRow("1 green") << 1 << "أخضر" << 0xFF3E8E5Au << 0x333E8E5Au;
    QTest::newRow("2 blue") << 2 << "أزرق" << 0xFF3C74B4u << 0x333C74B4u;
    QTest::newRow("3 pink") << 3 << "وردي" << 0xFFC2557Eu << 0x33C2557Eu;
    QTest::newRow("4 violet") << 4 << "بنفسجي" << 0xFF7A5AA8u << 0x337A5AA8u;
    QTest::newRow("5 orange") << 5 << "برتقالي" << 0xFFC8703Au << 0x33C8703Au;
    QTest::newRow("9 is orange") << 9 << "برتقالي" << 0xFFC8703Au << 0x33C8703Au;
}

void TestQuranNotes::paletteClampsItsIndex()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(uint, solid);
    QFETCH(uint, wash);
    const AyahMarkColour& colour = AyahMarkPalette::at(index);
    QCOMPARE(colour.name, name);
    QCOMPARE(colour.solid, solid);
    QCOMPARE(colour.wash, wash);
}

void TestQuranNotes::sharedStoreIsOneForEveryCaller()
{
    QuranNotesRepository& shared = QuranNotesRepository::shared();
    // Compares addresses, as two stores over one file would each have a revision of their own.
    QCOMPARE(&QuranNotesRepository::shared(), &shared);
    // Its file lies in the application-support folder here.
    QCOMPARE(QuranNotesRepository::defaultPath(), QDir(m_folders->appSupport()).filePath("quran_notes.db"));
    // The store was made without a path, so this first write creates the file at defaultPath(),
    // inside the temporary folders.
    shared.saveMark(1, 2, 0, QStringLiteral("x")).waitForFinished();
    QVERIFY(QFile::exists(QuranNotesRepository::defaultPath()));
    // Read through a fresh shared() call, so the save made through the earlier reference must have
    // counted on the same object. The 1 also needs a store that no earlier test has used.
    QCOMPARE(QuranNotesRepository::shared().revision(), 1);
}

void TestQuranNotes::workerSavesRaiseTheRevisionOnTheStoresThread()
{
    QuranNotesRepository notes(path("notes.db"), Clock::system(), DatabaseExecution::Worker);
    int seenOnThisThread = 0;
    connect(&notes, &QuranNotesRepository::revisionChanged, this, [&] {
        if (QThread::currentThread() == thread())
            ++seenOnThisThread;
    });
    // Both first calls wait for the same open.
    QFuture<QHash<QString, AyahMark>> before = notes.getMarkIndex();
    QFuture<void> saved = notes.saveMark(4, 5, 1, QStringLiteral("w"));
    // Runs the event loop while waiting. The revision step is delivered to this thread as an
    // event, so blocking in waitForFinished() would keep it from ever running.
    QTRY_VERIFY(saved.isFinished());
    // The index was asked for before the save, so it shows the table while still empty.
    QVERIFY(before.result().isEmpty());
    QCOMPARE(seenOnThisThread, 1);
    QCOMPARE(notes.getMarkIndex().result().value(QStringLiteral("4:5")).note, QStringLiteral("w"));
}

void TestQuranNotes::version1MarksMoveToTheEditionsNumbers()
{
    // Old ayah numbers at the edges of the moved ranges, with their new numbers.
    struct RemapCase
    {
        // The old number goes into the file, the new one is what the migration must make of it.
        int surah, oldAyah, newAyah;
    };
    // For example, 2:179 is the first of a range moved by -1 and becomes 178, 73:17 moves by +2 to
    // 19, and 2:286 lies past the last listed range of its surah and stays.
    static const QList<RemapCase> cases = {
        {2, 1, 1}, {2, 178, 178}, {2, 179, 178}, {2, 199, 198}, {2, 200, 200}, {2, 253, 253}, {2, 254, 253},
        {2, 256, 255}, {2, 257, 257}, {2, 285, 285}, {2, 286, 286},
        {11, 81, 81}, {11, 82, 81}, {11, 83, 83}, {11, 120, 120}, {11, 121, 122},
        {14, 22, 22}, {14, 23, 24}, {14, 26, 27}, {14, 27, 27},
        {18, 22, 22}, {18, 23, 22}, {18, 24, 23}, {18, 33, 32}, {18, 35, 34}, {18, 36, 36}, {18, 84, 83},
        {18, 85, 85}, {18, 105, 105},
        {19, 40, 40}, {19, 41, 40}, {19, 99, 98},
        {20, 86, 86}, {20, 87, 88}, {20, 88, 88},
        {26, 210, 210}, {26, 211, 212}, {26, 226, 227},
        {30, 1, 1}, {30, 2, 3}, {30, 3, 3}, {30, 54, 54}, {30, 55, 56}, {30, 59, 60},
        {35, 43, 43}, {35, 44, 43}, {35, 46, 45},
        {37, 167, 167}, {37, 168, 167}, {37, 182, 181},
        {39, 16, 16}, {39, 17, 16}, {39, 19, 18}, {39, 20, 20},
        {40, 53, 53}, {40, 54, 55}, {40, 57, 58}, {40, 58, 58}, {40, 72, 71}, {40, 73, 73},
        {44, 41, 41}, {44, 42, 43}, {44, 43, 43},
        {56, 20, 20}, {56, 21, 20}, {56, 25, 24}, {56, 26, 26}, {56, 28, 27}, {56, 29, 28}, {56, 30, 30},
        {58, 20, 20}, {58, 21, 22},
        {65, 2, 2}, {65, 3, 2}, {65, 10, 9}, {65, 11, 11},
        {67, 9, 9}, {67, 10, 9}, {67, 31, 30},
        {71, 24, 24}, {71, 25, 24}, {71, 26, 26},
        {73, 1, 1}, {73, 2, 3}, {73, 16, 17}, {73, 17, 19}, {73, 18, 20},
        {74, 40, 40}, {74, 41, 42}, {74, 55, 56},
        {80, 24, 24}, {80, 25, 24}, {80, 42, 41},
        {81, 26, 26}, {81, 27, 26}, {81, 29, 28},
        {86, 15, 15}, {86, 16, 15}, {86, 17, 16},
        {91, 14, 14}, {91, 15, 16},
        {99, 6, 6}, {99, 7, 6}, {99, 9, 8},
        {103, 1, 1}, {103, 2, 3}, {103, 3, 3},
        // Unlisted surahs keep every number.
        {1, 7, 7}, {114, 6, 6},
    };

    // Cases that land on different ayahs share a file (each file costs its writes), so no
    // two marks of a file merge; rows come back in the order they were written.
    QList<QList<RemapCase>> files;
    for (const RemapCase& c : cases) {
        // Within a surah a file may hold neither the same old ayah twice, which the primary key
        // forbids, nor the same new one, which would merge. So 2:178 and 2:179, both ending at
        // 178, go to different files.
        auto fits = [&](const QList<RemapCase>& file) {
            return std::none_of(file.begin(), file.end(), [&](const RemapCase& other) {
                return other.surah == c.surah && (other.newAyah == c.newAyah || other.oldAyah == c.oldAyah);
            });
        };
        // Takes the first file with room for the case and starts another only when none fits.
        auto file = std::find_if(files.begin(), files.end(), fits);
        if (file == files.end())
            files.append({c});
        else
            file->append(c);
    }
    // Bounds the number of files the grouping may need; a list of cases that collide more often
    // fails here.
    QVERIFY(files.size() <= 3);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString file = m_folders->file(QStringLiteral("v1_%1.db").arg(i));
        QList<OldRow> rows;
        // The note records the old address, such as "2:179", so that each row can still be traced
        // to its case after the move.
        for (const RemapCase& c : files.at(i))
            rows.append({c.surah, c.oldAyah, QStringLiteral("%1:%2").arg(c.surah).arg(c.oldAyah), 7});
        writeOldFile(file, 1, rows);
        // The index itself is not used: asking for it is what opens the file and so runs the
        // upgrade. The temporary store lives until the wait is over.
        QuranNotesRepository(file).getMarkIndex().waitForFinished();

        const FileState state = readFile(file);
        QCOMPARE(state.version, 3);
        // An equal count shows that no two marks merged, which the comparison by position below
        // depends on.
        QCOMPARE(state.rows.size(), files.at(i).size());
        for (qsizetype r = 0; r < state.rows.size(); ++r) {
            const RemapCase& c = files.at(i).at(r);
            const AyahMark mark = AyahMark::fromRow(state.rows.at(r));
            QCOMPARE(mark.note, QStringLiteral("%1:%2").arg(c.surah).arg(c.oldAyah));
            // The note still names the old ayah while the key must name the new one.
            QCOMPARE(mark.id(), AyahMark::idOf(c.surah, c.newAyah));
            QCOMPARE(mark.colour, 0);
            QCOMPARE(mark.updatedAtMs, 7);
        }
    }
}

void TestQuranNotes::version1MarksMeetingOnOneAyahMerge_data()
{
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<QString>("merged");

    // The part met first in the file comes first in the joined text.
    QTest::newRow("both notes, a blank line between") << QVariant("a") << QVariant("b") << "a\n\nb";
    QTest::newRow("only the first") << QVariant("a") << QVariant("") << "a";
    QTest::newRow("only the second") << QVariant("") << QVariant("b") << "b";
    // A default QVariant is stored as NULL, which the older table allows.
    QTest::newRow("a null note is empty") << QVariant() << QVariant("b") << "b";
}

void TestQuranNotes::version1MarksMeetingOnOneAyahMerge()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QString, merged);
    const QString file = path("notes.db");
    // Rows in this order: 2:178 at time 5, 2:179 (which becomes 178) at time 9, and one
    // unmoved mark between them to show the first-met order.
    writeOldFile(file, 1, {{2, 178, first, 5}, {3, 1, QStringLiteral("c"), 1}, {2, 179, second, 9}});

    QuranNotesRepository notes(file);
    notes.getMarkIndex().waitForFinished();
    const FileState state = readFile(file);
    QCOMPARE(state.version, 3);
    // Three rows went in; the two that met on 2:178 came out as one.
    QCOMPARE(state.rows.size(), 2);
    const AyahMark mark = AyahMark::fromRow(state.rows.at(0));
    QCOMPARE(mark.id(), QStringLiteral("2:178"));
    QCOMPARE(mark.note, merged);
    // The later of the times 5 and 9 is kept.
    QCOMPARE(mark.updatedAtMs, 9);
    // The merged row holds the place of 2:178, which was met first, so 3:1 comes second although
    // it stood before 2:179.
    QCOMPARE(AyahMark::fromRow(state.rows.at(1)).id(), QStringLiteral("3:1"));
}

void TestQuranNotes::version2GainsTheColourColumn()
{
    const QString file = path("notes.db");
    // The version-1 remap would move both of these, 2:179 to 178 and 18:84 to 83. From version 2
    // they must keep their numbers.
    writeOldFile(file, 2, {{2, 179, QStringLiteral("a"), 5}, {18, 84, QStringLiteral("b"), 6}});

    QuranNotesRepository notes(file);
    const QHash<QString, AyahMark> index = notes.getMarkIndex().result();
    QCOMPARE(index.keys().size(), 2);
    QCOMPARE(index.value(QStringLiteral("2:179")).colour, 0);
    QCOMPARE(index.value(QStringLiteral("18:84")).note, QStringLiteral("b"));
    const FileState state = readFile(file);
    QCOMPARE(state.version, 3);
    // Looks at the column names of the stored row, as a missing colour would also read as 0
    // through AyahMark.
    QVERIFY(state.rows.first().columns().contains(QStringLiteral("colour")));
    // The new column takes colours from now on.
    notes.saveMark(2, 179, 5, QStringLiteral("a")).waitForFinished();
    QCOMPARE(notes.getMark(2, 179).result()->colour, 5);
}

void TestQuranNotes::failedRemapLeavesTheFileAsItWas()
{
    const QString file = path("notes.db");
    writeOldFile(file, 1, {{2, 179, QStringLiteral("a"), 5}, {19, 41, QStringLiteral("b"), 6}});
    // Taken before the failing upgrade, as the state that the file must return to.
    const FileState before = readFile(file);

    OpenOptions failing = QuranNotesSchema::openOptions();
    failing.onUpgrade = [](Transaction& t, int oldVersion, int newVersion) {
        // Throws when the old rows are deleted and the new ones not yet written, so only a
        // rollback of the whole transaction can bring them back.
        QuranNotesSchema::upgrade(t, oldVersion, newVersion, [] { throw DatabaseError(1, QStringLiteral("fails")); });
    };
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Database::open(file, failing).waitForFinished());
    const FileState after = readFile(file);
    // The version must stay at 1 as well; otherwise the next open would take the marks as already
    // moved.
    QCOMPARE(after.version, 1);
    QCOMPARE(after.rows, before.rows);

    // The next open migrates, once: 2:179 becomes 178, not 177.
    QuranNotesRepository notes(file);
    // 19:41 becomes 19:40 and leads the list because its time, 6, is later than 5.
    QCOMPARE(idsOf(notes.getAllMarks().result()), (QStringList{"19:40", "2:178"}));
    // A second store opens the file at version 3 and must find the same marks, with nothing moved
    // again.
    QuranNotesRepository again(file);
    QCOMPARE(idsOf(again.getAllMarks().result()), (QStringList{"19:40", "2:178"}));
}

void TestQuranNotes::version3FileIsNeverRemapped()
{
    const QString file = path("notes.db");
    {
        // This store makes the file at the current version, and the scope ends it before the file
        // is opened again.
        QuranNotesRepository notes(file);
        notes.saveMark(2, 179, 1, QStringLiteral("a")).waitForFinished();
    }
    QuranNotesRepository reopened(file);
    // An upgrade run by mistake would show 2:178 here.
    QCOMPARE(idsOf(reopened.getAllMarks().result()), QStringList{"2:179"});
}

// Runs the tests under a QCoreApplication, so no display is needed. The include below brings in
// the meta-object code, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestQuranNotes)
#include "tst_quran_notes.moc"
