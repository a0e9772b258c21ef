/*
 * Checks the recitation history against real database files: the text decoders, the upgrade of
 * older files, the summary reads, the deletions and the sitting writer. Each run gets its own
 * temporary folder and starts in a fixed time zone. Tests mostly seed a file through a raw handle,
 * close it, then open a repository on the same path with a manual clock, so that what counts as
 * today or as a week old is known. The upgrade tests build older layouts by hand, and one of them
 * compares the summaries with the same questions asked through joins.
 */
#include "data/tasmee_history/tasmee_history_repository.h"
#include "data/tasmee_history/tasmee_history_schema.h"
#include "data/tasmee_history/tasmee_sitting_writer.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <ctime>

using namespace sq;

namespace {

// A fixed span of 24 hours, not a calendar day; being 64 bits wide, it keeps products such as 10 *
// kDayMs in 64 bits too.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// The time is read in the process's current zone, so the zone must be set before this is called.
qint64 localNoon(QDate day, int hour = 12)
{
    return QDateTime(day, QTime(hour, 0)).toMSecsSinceEpoch();
}

// The zone belongs to the whole process: tzset() makes the C library take up the changed TZ, and
// the setting lasts until the next call. init() therefore sets it again before each run.
void useZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Opens with the store's own schema options, so a missing file is created at the current version.
// result() waits for the handle and throws if the open failed.
Database openHistory(const QString& path)
{
    return Database::open(path, TasmeeHistorySchema::openOptions(DatabaseExecution::Inline)).result();
}

// A sitting with one unit per ayah given: (ayah, flags, reason) in surah 2.
struct SeedUnit
{
    int ayah;
    // The stored text form: word positions parted by commas, a star after a missed one, as in
    // "0,3*".
    QString flags;
    QString reason = QStringLiteral("recited");
    qint64 clipStart = 0;
    // A length of 0 stands for an ayah without a clip.
    qint64 clipLength = 0;
};

// Writes the rows directly rather than through the writer, so tests of the reads do not depend on
// it. The missed count is not given and stays at its default of 0. Each insert is waited for,
// which keeps the order and lets a failure surface here.
void seedSitting(Database& db, const QString& id, qint64 startedAt, const QList<SeedUnit>& units, qint64 seconds = 60)
{
    db.rawInsert(QStringLiteral("INSERT INTO tasmee_sittings (id, started_at, seconds, title, units) VALUES (?, ?, ?, ?, ?)"),
                 {id, startedAt, seconds, id, qint64(units.size())})
        .waitForFinished();
    for (const SeedUnit& unit : units) {
        // Counted from the text so that the two columns agree: "0,3*" gives 2, an empty text 0.
        const int flagged = int(tasmeeDecodeFlags(unit.flags).flaggedWords.size());
        // The sitting's start is repeated in each ayah row, because the stale and trouble-spot
        // reads group on it without joining the sittings. The page is made up from the ayah: 5
        // gives page 2, 9 gives page 3.
        db.rawInsert(QStringLiteral("INSERT INTO tasmee_units (sitting_id, surah, ayah, label, page, reason, flagged, "
                                    "flags, clip_start, clip_length, sitting_started_at) "
                                    "VALUES (?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, unit.ayah, QString::number(unit.ayah), 2 + unit.ayah / 8, unit.reason, flagged, unit.flags,
                      unit.clipStart, unit.clipLength, startedAt})
            .waitForFinished();
    }
}

// Opens a handle of its own, so the count shows what is in the file. The table name is joined into
// the text because SQL parameters can stand for values, not for names.
int countRows(const QString& path, const QString& table)
{
    Database db = openHistory(path);
    const SqlRows rows = db.rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).result();
    // The rows were already fetched by result(), so they can be read after the handle is closed.
    db.close().waitForFinished();
    return int(rows.first().integer(u"n").value_or(-1));
}

// Lets a set be written inside QCOMPARE: the call's parentheses shield the commas, which in a bare
// braced list would split the macro's arguments.
QSet<int> setOf(std::initializer_list<int> values)
{
    return QSet<int>(values);
}

// The two tables as files before the ayah rows carried their sitting's start wrote them; the
// version's own unit columns are appended, and version 4 files have the summary indexes.
void createOlderTables(Transaction& t, int version, const QString& unitColumns)
{
    t.execute(QStringLiteral("CREATE TABLE tasmee_sittings (id TEXT PRIMARY KEY, started_at INTEGER NOT NULL, "
                             "seconds INTEGER NOT NULL DEFAULT 0, title TEXT NOT NULL DEFAULT '', "
                             "subtitle TEXT NOT NULL DEFAULT '', first_page INTEGER NOT NULL DEFAULT 0, "
                             "last_page INTEGER NOT NULL DEFAULT 0, units INTEGER NOT NULL DEFAULT 0, "
                             "recited INTEGER NOT NULL DEFAULT 0, hints INTEGER NOT NULL DEFAULT 0, "
                             "skipped INTEGER NOT NULL DEFAULT 0, corrections INTEGER NOT NULL DEFAULT 0, "
                             "has_audio INTEGER NOT NULL DEFAULT 0)"));
    // The version's columns go in before the PRIMARY KEY clause, since SQLite wants table
    // constraints after the columns. That is why the fragment passed in begins with a comma, or is
    // empty for version 1.
    t.execute(QStringLiteral("CREATE TABLE tasmee_units (sitting_id TEXT NOT NULL, surah INTEGER NOT NULL, "
                             "ayah INTEGER NOT NULL, label TEXT NOT NULL DEFAULT '', page INTEGER NOT NULL DEFAULT 0, "
                             "reason TEXT NOT NULL DEFAULT 'recited', flagged INTEGER NOT NULL DEFAULT 0, "
                             "missed INTEGER NOT NULL DEFAULT 0, clip_start INTEGER NOT NULL DEFAULT 0, "
                             "clip_length INTEGER NOT NULL DEFAULT 0") +
              unitColumns + QStringLiteral(", PRIMARY KEY (sitting_id, surah, ayah))"));
    t.execute(QStringLiteral("CREATE INDEX idx_units_ayah ON tasmee_units (surah, ayah)"));
    t.execute(QStringLiteral("CREATE INDEX idx_sittings_at ON tasmee_sittings (started_at DESC)"));
    // The upgrade creates these indexes only for files below version 4, so a version 4 file has to
    // bring them along itself.
    if (version >= 4) {
        t.execute(QStringLiteral("CREATE INDEX idx_units_summary "
                                 "ON tasmee_units (surah, ayah, flagged, reason, page, sitting_id)"));
        t.execute(QStringLiteral("CREATE INDEX idx_sittings_id_at ON tasmee_sittings (id, started_at)"));
    }
}

const QString kVersion3Columns = QStringLiteral(
    ", flags TEXT NOT NULL DEFAULT '', verified INTEGER NOT NULL DEFAULT 0, word_marks TEXT NOT NULL DEFAULT ''");

// One line per spot, so that a failed comparison shows every value. The part before " | " is what
// a grouped query can give too; the part after it comes from the spot's latest row. A head reads
// like "2:5 p2 x2 at" followed by the milliseconds.
QString describe(const TasmeeTroubleSpot& spot)
{
    // A set has no fixed order, so the positions are sorted; equal sets then give equal lines.
    QList<int> flagged = spot.flags.flaggedWords.values();
    std::sort(flagged.begin(), flagged.end());
    QStringList words;
    // A star marks a missed word, as in the stored form: flagged {0, 3} with missed {3} gives
    // "0,3*".
    for (int word : flagged)
        words.append(QString::number(word) + QLatin1String(spot.flags.missedWords.contains(word) ? "*" : ""));
    return QStringLiteral("%1 p%2 x%3 at %4 | %5 %6+%7 %8 %9 [%10]%11")
        .arg(spot.key())
        .arg(spot.page)
        .arg(spot.occasions)
        .arg(spot.lastAt.toMSecsSinceEpoch())
        .arg(spot.sittingId)
        .arg(spot.clipStart)
        .arg(spot.clipLength)
        .arg(spot.label, tasmeeReasonName(spot.reason), words.join(u','),
             spot.verified ? QStringLiteral(" verified") : QString());
}

// Must keep the form that the stale lines of the joined query are built in, "surah:ayah pN at ms",
// as the two are compared as text.
QString describe(const TasmeeStaleAyah& ayah)
{
    return QStringLiteral("%1 p%2 at %3").arg(ayah.key()).arg(ayah.page).arg(ayah.lastAt.toMSecsSinceEpoch());
}

// The item type picks the describe() overload, and the order of the list is kept, so comparing two
// results also compares their sorting.
template<typename T>
QStringList describeAll(const QList<T>& items)
{
    QStringList lines;
    for (const T& item : items)
        lines.append(describe(item));
    return lines;
}

} // namespace

// The slots ending in _data supply the rows for the slot of the same name. init() and cleanup()
// run around each row, so tests can all use the same file name without meeting each other's data.
class TestTasmeeHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void flagsDecode_data();
    void flagsDecode();
    void wordMarksDecode_data();
    void wordMarksDecode();
    void reasonsAndClips();
    void olderFilesGainTheirColumns_data();
    void olderFilesGainTheirColumns();
    void summariesReadTheSameAfterTheUpgrade();
    void streakCountsCalendarDays_data();
    void streakCountsCalendarDays();
    void statsAcrossADaylightSavingChange_data();
    void statsAcrossADaylightSavingChange();
    void aSpotNeedsTwoSittingsAndTakesTheLaterDetails();
    void staleAyahsAreCleanAndOlderThanAWeek();
    void recentKeepsTheSixtyNewest();
    void aRowLackingARequiredValueIsSkipped();
    void deletionsAreAllOrNothing_data();
    void deletionsAreAllOrNothing();
    void clearAllAnswersTheIdsItRemoved();
    void theWriterKeepsTheRowsConsistent();
    void theWriterRefusesWithoutWriting_data();
    void theWriterRefusesWithoutWriting();

private:
    // Valid only between init() and cleanup(), while the folder exists.
    QString file() const { return m_dir->filePath(QStringLiteral("tasmee_history.db")); }
    // Held by pointer so that each run can replace it; destroying it removes the folder with its
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTasmeeHistory::init()
{
    // Puts back the usual zone after a run that chose another, so the order of the tests does not
    // matter.
    useZone("Europe/Berlin");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTasmeeHistory::cleanup()
{
    // The repositories are locals of the test functions, so they are already destroyed when the
    // folder is removed.
    m_dir.reset();
}

// The rows fix the text format: a star makes a flagged word a missed one as well, so the missed
// set always lies within the flagged one.
void TestTasmeeHistory::flagsDecode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSet<int>>("flagged");
    QTest::addColumn<QSet<int>>("missed");
    QTest::newRow("empty") << QString() << QSet<int>() << QSet<int>();
    QTest::newRow("heard and missed") << QStringLiteral("3,5*,7") << setOf({3, 5, 7}) << setOf({5});
    // The same position with and without a star folds into one flagged word that also counts as
    // missed.
    QTest::newRow("one word twice") << QStringLiteral("4,4*") << setOf({4}) << setOf({4});
    // Pieces that are no number and empty pieces are dropped without harming their neighbours: 3
    // and 7* are still read.
    QTest::newRow("junk and gaps") << QStringLiteral("x,3,,7*") << setOf({3, 7}) << setOf({7});
    // A star needs a number before it; alone it flags nothing.
    QTest::newRow("a lone star") << QStringLiteral("*,2") << setOf({2}) << QSet<int>();
}

void TestTasmeeHistory::flagsDecode()
{
    QFETCH(QString, text);
    QFETCH(QSet<int>, flagged);
    QFETCH(QSet<int>, missed);
    const TasmeeUnitFlags flags = tasmeeDecodeFlags(text);
    QCOMPARE(flags.flaggedWords, flagged);
    QCOMPARE(flags.missedWords, missed);
    // What a sitting writes reads back the same.
    QCOMPARE(tasmeeDecodeFlags(tasmeeEncodeFlags(flags)), flags);
}

// An item is two numbers joined by a dot and followed by a mark letter. The rows show m as 1, h as
// 2, u as 3 and d as 0, the values of the decoded enumeration.
void TestTasmeeHistory::wordMarksDecode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "a.b=mark" items, sorted
    QTest::newRow("empty") << QString() << QString();
    // Three of the four items fall out: q is no known mark, 5.6.7 has a number too many and 12 has
    // no second one.
    QTest::newRow("only the well-formed item")
        << QStringLiteral("1.2m,3.4q,5.6.7d,12d") << QStringLiteral("1.2=1");
    // The second 1.2 overwrites the first, so its mark ends as 3 (u) and not 1 (m).
    QTest::newRow("a later pair replaces") << QStringLiteral("1.2m,1.2u,10.0h") << QStringLiteral("1.2=3,10.0=2");
    // The last item is kept although its first number is negative: the decoder asks for numbers,
    // not for a range.
    QTest::newRow("numbers must parse") << QStringLiteral("a.2d,1.bd,-1.3d") << QStringLiteral("-1.3=0");
}

void TestTasmeeHistory::wordMarksDecode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const TasmeeWordMarks marks = tasmeeDecodeWordMarks(text);
    QStringList items;
    for (auto it = marks.begin(); it != marks.end(); ++it)
        items.append(QStringLiteral("%1.%2=%3").arg(it.key().first).arg(it.key().second).arg(int(it.value())));
    // Sorted as text, so the expected strings must be in text order too: "1.2=3" comes before
    // "10.0=2" because a dot sorts before a 0.
    items.sort();
    QCOMPARE(items.join(u','), expected);
}

void TestTasmeeHistory::reasonsAndClips()
{
    QCOMPARE(tasmeeReasonOf(QStringLiteral("hint")), TasmeeRevealReason::Hint);
    QCOMPARE(tasmeeReasonOf(QStringLiteral("skipped")), TasmeeRevealReason::Skipped);
    // The names match by exact case; an unknown or empty name falls back to Recited rather than
    // failing.
    QCOMPARE(tasmeeReasonOf(QStringLiteral("Hint")), TasmeeRevealReason::Recited);
    QCOMPARE(tasmeeReasonOf(QString()), TasmeeRevealReason::Recited);
    QCOMPARE(tasmeeReasonName(TasmeeRevealReason::Skipped), QStringLiteral("skipped"));

    // Start and length are in bytes, 32 of them to a millisecond: 16000 / 32 = 500. The extra
    // parentheses keep the commas of the braces from splitting the macro's arguments.
    QCOMPARE((TasmeeVoiceClip{QStringLiteral("2:255"), 0, 16000}).durationMs(), 500);
    // Whole milliseconds only: 7999 / 32 is just under 250 and is cut to 249.
    QCOMPARE((TasmeeVoiceClip{QStringLiteral("2:255"), 0, 7999}).durationMs(), 249);
    // An empty length or a negative start gives no clip at all, so the stored default of 0 and 0
    // reads back as none.
    QVERIFY(!tasmeeClipOf(2, 255, 0, 0));
    QVERIFY(!tasmeeClipOf(2, 255, -1, 10));
    const TasmeeVoiceClip clip = *tasmeeClipOf(2, 255, 64, 32000);
    QCOMPARE(clip.key, QStringLiteral("2:255"));
    // The short names k, s and n are the JSON form for key, start and length; renaming one would
    // break reading back what was stored with it.
    const QJsonObject json = clip.toJson();
    QCOMPARE(json.value(QStringLiteral("k")).toString(), QStringLiteral("2:255"));
    QCOMPARE(json.value(QStringLiteral("s")).toInteger(), 64);
    QCOMPARE(json.value(QStringLiteral("n")).toInteger(), 32000);
    QCOMPARE(TasmeeVoiceClip::fromJson(json), clip);
}

// Each row pairs a file version with the unit columns it had, so each starting point takes a
// different path through the upgrade steps.
void TestTasmeeHistory::olderFilesGainTheirColumns_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("unitColumns");
    QTest::newRow("version 1") << 1 << QString();
    QTest::newRow("version 2") << 2 << QStringLiteral(", flags TEXT NOT NULL DEFAULT '', verified INTEGER NOT NULL DEFAULT 0");
    // A file an earlier build half upgraded: its column stays as it is.
    QTest::newRow("version 1 with flags already")
        << 1 << QStringLiteral(", flags TEXT NOT NULL DEFAULT ''");
    QTest::newRow("version 3") << 3 << kVersion3Columns;
    // The columns are those of version 3; what differs are the two summary indexes, so only the
    // last upgrade step has work to do.
    QTest::newRow("version 4") << 4 << kVersion3Columns;
}

// Builds a file of the given version by hand, then lets a repository open it. The data must come
// through the upgrade, and the columns that were missing must read as their defaults.
void TestTasmeeHistory::olderFilesGainTheirColumns()
{
    QFETCH(int, version);
    QFETCH(QString, unitColumns);
    OpenOptions old;
    old.version = version;
    old.execution = DatabaseExecution::Inline;
    old.onCreate = [version, unitColumns](Transaction& t, int) {
        createOlderTables(t, version, unitColumns);
        t.execute(QStringLiteral("INSERT INTO tasmee_sittings (id, started_at, seconds) VALUES ('old', 1000, 30)"));
        // A row whose sitting is gone (written before deletions were one transaction).
        t.execute(QStringLiteral("INSERT INTO tasmee_units (sitting_id, surah, ayah, flagged) "
                                 "VALUES ('old', 1, 2, 1), ('gone', 1, 3, 1)"));
    };
    // The file is closed before the repository opens it, so the upgrade meets a finished file of
    // the old version. result() would throw here if building it had failed.
    Database::open(file(), old).result().close().waitForFinished();

    ManualClock clock(localNoon(QDate(2025, 3, 7)));
    TasmeeHistoryRepository repository(file(), clock);
    // This read needs the repository's handle, so the file has been upgraded by the time the rows
    // are answered.
    const QList<TasmeeUnitRecord> units = repository.unitsFor(QStringLiteral("old")).result();
    QCOMPARE(units.size(), 1);
    // The old row has a flagged count of 1 but never said which words. The new column is therefore
    // empty, while the count below is kept as it was stored.
    QVERIFY(units.first().flags.flaggedWords.isEmpty());
    QVERIFY(units.first().wordMarks.isEmpty());
    QVERIFY(!units.first().verified);
    QCOMPARE(units.first().flagged, 1);
    QCOMPARE(repository.database().result().version(), TasmeeHistorySchema::kVersion);
    QCOMPARE(repository.recent().result().first().seconds, 30);
    // The summary reads' indexes come with the upgrade, and the reads answer over them.
    const SqlRows indexes = repository.database().result().rawQuery(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' "
        "AND name IN ('idx_units_summary', 'idx_sittings_id_at', 'idx_units_ayah_started')")).result();
    // Two summary indexes and the one over the sittings' starts. For a version 4 file the first
    // two were there before and must still be there.
    QCOMPARE(indexes.size(), 3);
    // Counts both 1:2 and 1:3, since the number of distinct ayahs does not ask whether the sitting
    // still exists.
    QCOMPARE(repository.stats().result().distinctAyahs, 2);
    // Each ayah row gains its sitting's start; the one without a sitting gains none.
    const SqlRows starts = repository.database().result().rawQuery(QStringLiteral(
        "SELECT sitting_id, sitting_started_at FROM tasmee_units ORDER BY sitting_id")).result();
    // The order by sitting id puts 'gone' first and 'old' second. The lookup of a start finds no
    // sitting for 'gone' and leaves NULL.
    QCOMPARE(starts.size(), 2);
    QVERIFY(!starts[0].integer(u"sitting_started_at"));
    QCOMPARE(starts[1].integer(u"sitting_started_at"), std::optional<qint64>(1000));
}

void TestTasmeeHistory::summariesReadTheSameAfterTheUpgrade()
{
    // One history three ways: a version 4 file read through the joins it was read with, the
    // same file upgraded, and a fresh store written by the writer. Starts are distinct, so each
    // spot's latest row is one row.
    const qint64 now = localNoon(QDate(2025, 3, 20));
    QList<TasmeeSittingDraft> sittings;
    // A fixed seed makes the mixed data the same on each run. The unsigned 32-bit arithmetic below
    // wraps around, which is well defined.
    quint32 noise = 4;
    for (int s = 0; s < 40; ++s) {
        TasmeeSittingDraft sitting;
        sitting.id = QStringLiteral("s%1").arg(s);
        // Each sitting starts 13 hours and 61 seconds before the one above it in the list. Sitting
        // 12 is some 156 hours old and sitting 13 over 169, so the week of 168 hours ends between
        // them.
        sitting.startedAtMs = now - qint64(s) * 13 * 3600 * 1000 - s * 61000;
        sitting.seconds = 60 + s;
        // 1048576 bytes, more than the end of the last clip (at most 5 * 32000 + 20095 = 180095),
        // so the writer cuts none of them and both stores hold equal clips.
        sitting.keptVoiceBytes = 1 << 20;
        // Sitting s covers ayahs 2s+1 to 2s+6, so neighbours share four and an ayah can come up in
        // as many as three sittings. From ayah 31 on, the latest sitting is number 13 or older.
        const int first = 1 + s * 2; // older sittings reach further, so the oldest ayahs go stale
        for (int u = 0; u < 6; ++u) {
            noise = noise * 1664525u + 1013904223u;
            // The surah goes by turns with u. As the first ayah is odd, odd ayahs fall in surah 2
            // and even ones in surah 3 in each sitting, so overlapping sittings really repeat the
            // same ayah.
            TasmeeUnitDraft unit{2 + u % 2, first + u, QString::number(first + u), 1 + (first + u) / 5};
            // Two words are flagged, one of 0 to 8 and the word 11, which is also missed. Missed
            // stays within flagged, so the writer's trimming changes nothing here.
            if (noise % 3 == 0)
                unit.flags = {setOf({int(noise >> 8) % 9, 11}), setOf({11})};
            if (noise % 7 == 0)
                unit.reason = (noise >> 4) % 2 ? TasmeeRevealReason::Hint : TasmeeRevealReason::Skipped;
            unit.verified = noise % 11 == 0;
            // Clips begin 32000 bytes apart and are at most 20095 long, so they do not overlap
            // within a sitting.
            unit.clip = TasmeeVoiceClip{unit.label, qint64(u) * 32000, 16000 + (noise >> 20)};
            sitting.units.append(unit);
        }
        sittings.append(sitting);
    }

    const QString olderFile = m_dir->filePath(QStringLiteral("older.db"));
    OpenOptions older;
    older.version = 4;
    older.execution = DatabaseExecution::Inline;
    // Capturing by reference is fine because result() below waits for the open, while the list is
    // still in scope.
    older.onCreate = [&sittings](Transaction& t, int) {
        createOlderTables(t, 4, kVersion3Columns);
        for (const TasmeeSittingDraft& sitting : sittings) {
            t.rawInsert(QStringLiteral("INSERT INTO tasmee_sittings (id, started_at, seconds, has_audio) VALUES (?, ?, ?, 1)"),
                        {sitting.id, sitting.startedAtMs, sitting.seconds});
            for (const TasmeeUnitDraft& unit : sitting.units)
                t.rawInsert(QStringLiteral("INSERT INTO tasmee_units (sitting_id, surah, ayah, label, page, reason, "
                                           "flagged, missed, flags, verified, clip_start, clip_length) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {sitting.id, unit.surah, unit.ayah, unit.label, unit.page, tasmeeReasonName(unit.reason),
                             qint64(unit.flags.flaggedWords.size()), qint64(unit.flags.missedWords.size()),
                             tasmeeEncodeFlags(unit.flags), unit.verified ? 1 : 0, unit.clip->start,
                             unit.clip->length});
        }
        // Rows of sittings that are gone: troubled more often than any other, clean and long ago; the joins
        // never saw them.
        t.execute(QStringLiteral("INSERT INTO tasmee_units (sitting_id, surah, ayah, flagged, reason) VALUES "
                                 "('gone', 2, 90, 1, 'recited'), ('gone', 3, 90, 0, 'hint'), ('gone', 2, 91, 0, 'recited')"));
        t.execute(QStringLiteral("INSERT INTO tasmee_units (sitting_id, surah, ayah, flagged) VALUES "
                                 "('gone too', 2, 90, 2), ('gone 3', 2, 90, 1), ('gone 4', 2, 90, 1)"));
    };
    // The joined queries have to run before a repository touches this file, since its first read
    // upgrades it.
    Database olderDb = Database::open(olderFile, older).result();
    const qint64 cutOff = now - TasmeeHistoryRepository::kStaleAfterMs;
    // The inner join drops rows without a sitting. Surah and ayah close the ordering, so equal
    // counts and times still give one fixed order that can be compared line by line.
    const SqlRows joinedSpots = olderDb.rawQuery(QStringLiteral(
        "SELECT u.surah AS surah, u.ayah AS ayah, MAX(u.page) AS page, COUNT(*) AS occasions, MAX(s.started_at) AS last_at "
        "FROM tasmee_units u JOIN tasmee_sittings s ON s.id = u.sitting_id "
        "WHERE u.flagged > 0 OR u.reason <> 'recited' GROUP BY u.surah, u.ayah HAVING COUNT(*) >= ? "
        "ORDER BY occasions DESC, last_at DESC, u.surah, u.ayah LIMIT ?"),
        {TasmeeHistoryRepository::kSpotMinimumOccasions, TasmeeHistoryRepository::kSpotLimit}).result();
    // An ayah qualifies if its latest sitting is before the limit and at least one of its
    // recitations was clean. The latest one itself need not be clean.
    const SqlRows joinedStale = olderDb.rawQuery(QStringLiteral(
        "SELECT u.surah AS surah, u.ayah AS ayah, MAX(u.page) AS page, MAX(s.started_at) AS last_at "
        "FROM tasmee_units u JOIN tasmee_sittings s ON s.id = u.sitting_id GROUP BY u.surah, u.ayah "
        "HAVING MAX(s.started_at) < ? AND SUM(CASE WHEN u.flagged = 0 AND u.reason = 'recited' THEN 1 ELSE 0 END) > 0 "
        "ORDER BY last_at ASC, u.surah, u.ayah LIMIT ?"),
        {cutOff, TasmeeHistoryRepository::kStaleLimit}).result();
    olderDb.close().waitForFinished();
    // Each row in the form describe() gives, its columns filling the numbered places in turn.
    const auto linesOf = [](const SqlRows& rows, const QString& form, const QStringList& columns) {
        QStringList lines;
        for (const SqlRow& row : rows) {
            QString line = form;
            // arg() fills the lowest numbered place left, so the columns must be listed in the
            // order of the places. The values are there for each row: they come from NOT NULL
            // columns or from aggregates over them.
            for (const QString& column : columns)
                line = line.arg(*row.integer(column));
            lines.append(line);
        }
        return lines;
    };
    const QStringList expectedSpots =
        linesOf(joinedSpots, QStringLiteral("%1:%2 p%3 x%4 at %5"),
                {QStringLiteral("surah"), QStringLiteral("ayah"), QStringLiteral("page"), QStringLiteral("occasions"),
                 QStringLiteral("last_at")});
    const QStringList expectedStale =
        linesOf(joinedStale, QStringLiteral("%1:%2 p%3 at %4"),
                {QStringLiteral("surah"), QStringLiteral("ayah"), QStringLiteral("page"), QStringLiteral("last_at")});
    // A full list shows that the limit cuts both ways of reading at the same place, and the next
    // check keeps the stale comparison from passing on next to nothing.
    QCOMPARE(expectedSpots.size(), TasmeeHistoryRepository::kSpotLimit);
    QVERIFY(expectedStale.size() >= 3);

    ManualClock clock(now);
    TasmeeHistoryRepository upgraded(olderFile, clock);
    // Both repositories share one clock, so they use the same limit for stale ayahs and the same
    // day for the streak.
    TasmeeHistoryRepository fresh(file(), clock);
    TasmeeSittingWriter writer(fresh);
    for (const TasmeeSittingDraft& sitting : sittings)
        writer.write(sitting).waitForFinished();

    // The first read on this repository, hence the one that brings the version 4 file up to date.
    const QStringList upgradedSpots = describeAll(upgraded.troubleSpots().result());
    QStringList spotHeads;
    // Only the head can be compared with the joined query, which does not select the details after
    // " | ".
    for (const QString& line : upgradedSpots)
        spotHeads.append(line.section(QStringLiteral(" | "), 0, 0));
    QCOMPARE(spotHeads, expectedSpots);
    QCOMPARE(describeAll(upgraded.stale().result()), expectedStale);
    // Here whole lines are compared, so the sitting, clip, label, reason, words and verified mark
    // must agree between upgraded and freshly written rows.
    QCOMPARE(describeAll(fresh.troubleSpots().result()), upgradedSpots);
    QCOMPARE(describeAll(fresh.stale().result()), expectedStale);
    const TasmeeStats upgradedStats = upgraded.stats().result();
    // The sittings are counted from their own table, so the ids found only in ayah rows add
    // nothing.
    QCOMPARE(upgradedStats.sittings, 40);
    // The rows without a sitting count among the ayahs ever recited, as they always did.
    QCOMPARE(upgradedStats.distinctAyahs, fresh.stats().result().distinctAyahs + 3);
    QCOMPARE(upgradedStats.totalSeconds, fresh.stats().result().totalSeconds);
    QCOMPARE(upgradedStats.streakDays, fresh.stats().result().streakDays);
}

void TestTasmeeHistory::streakCountsCalendarDays_data()
{
    QTest::addColumn<QList<int>>("daysBack");
    QTest::addColumn<int>("streak");
    // A day that has no sitting yet does not break the streak: counting may begin at yesterday.
    QTest::newRow("three days ending yesterday") << QList<int>{1, 2, 3} << 3;
    // With both today and yesterday missing, the three days in a row further back count for
    // nothing.
    QTest::newRow("none today or yesterday") << QList<int>{2, 3, 4} << 0;
    QTest::newRow("only today") << QList<int>{0} << 1;
    // Today and yesterday count; the missing day two days back stops the walk before it reaches
    // days 3 and 4.
    QTest::newRow("a gap ends it") << QList<int>{0, 1, 3, 4} << 2;
    QTest::newRow("nothing") << QList<int>{} << 0;
}

// Works on plain dates, so neither the clock nor the time zone plays a part in it.
void TestTasmeeHistory::streakCountsCalendarDays()
{
    QFETCH(QList<int>, daysBack);
    QFETCH(int, streak);
    const QDate today(2025, 3, 7);
    QSet<QDate> days;
    for (int back : daysBack)
        days.insert(today.addDays(-back));
    QCOMPARE(tasmeeStreakOf(days, today), streak);
}

// In both rows the day of the change lies one day before today, in the middle of the four days
// seeded. Stepping back by 24 hours would miss it: midnight of 31 March in Berlin less 24 hours is
// 23:00 on 29 March.
void TestTasmeeHistory::statsAcrossADaylightSavingChange_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("today");
    // Berlin springs forward at 02:00 on 30 March; Santiago's midnight of 7 September 2025
    // does not exist (00:00 became 01:00).
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << QDate(2025, 3, 31);
    QTest::newRow("Santiago") << QByteArray("America/Santiago") << QDate(2025, 9, 8);
}

void TestTasmeeHistory::statsAcrossADaylightSavingChange()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, today);
    // Has to come before any local time is built below, or the times would be those of the zone
    // set by init().
    useZone(zone);
    {
        Database db = openHistory(file());
        // Sittings just after midnight on four days in a row, the change among them.
        for (int back = 0; back < 4; ++back) {
            const QDate day = today.addDays(-back);
            // 01:30 exists on each of these days in both zones: Berlin's gap begins at 02:00 and
            // Santiago's ends at 01:00.
            const qint64 at = QDateTime(day, QTime(1, 30)).toMSecsSinceEpoch();
            // Each sitting has another ayah, 1 to 4, and lasts 100 seconds, which gives the 4
            // ayahs and 400 seconds expected below.
            seedSitting(db, QStringLiteral("s%1").arg(back), at, {{back + 1, {}}}, 100);
        }
        db.close().waitForFinished();
    }
    ManualClock clock(QDateTime(today, QTime(23, 0)).toMSecsSinceEpoch());
    TasmeeHistoryRepository repository(file(), clock);
    const TasmeeStats stats = repository.stats().result();
    QCOMPARE(stats.sittings, 4);
    QCOMPARE(stats.distinctAyahs, 4);
    QCOMPARE(stats.totalSeconds, 400);
    // Four different local days; losing the day of the change would end the streak too early.
    QCOMPARE(stats.streakDays, 4);
}

// Two sittings share three ayahs. The count must come from both sittings, while the words, the
// reason and the clip come from the later one alone.
void TestTasmeeHistory::aSpotNeedsTwoSittingsAndTakesTheLaterDetails()
{
    const qint64 now = localNoon(QDate(2025, 3, 20));
    {
        Database db = openHistory(file());
        seedSitting(db, QStringLiteral("early"), now - 3 * kDayMs,
                    {{5, QStringLiteral("1")}, {6, QStringLiteral("2*")}, {9, {}, QStringLiteral("hint")}});
        // Ayah 6 is clean this time, which leaves it at one troubled sitting, under the minimum of
        // two. Ayah 9 has no flagged words in either sitting; its hint and its skip are what count
        // as trouble.
        seedSitting(db, QStringLiteral("late"), now - kDayMs,
                    {{5, QStringLiteral("0,3*"), QStringLiteral("recited"), 3200, 16000},
                     {9, {}, QStringLiteral("skipped")}, {6, {}}});
        db.close().waitForFinished();
    }
    ManualClock clock(now);
    TasmeeHistoryRepository repository(file(), clock);
    const QList<TasmeeTroubleSpot> spots = repository.troubleSpots().result();
    // Ayah 6 was troubled once only; 5 and 9 twice, the later sitting for both, 5 is lower.
    QCOMPARE(spots.size(), 2);
    // Picked by ayah, so the checks below hold whichever of the two comes first; they tie on count
    // and time.
    const TasmeeTroubleSpot& five = spots[0].ayah == 5 ? spots[0] : spots[1];
    const TasmeeTroubleSpot& nine = spots[0].ayah == 5 ? spots[1] : spots[0];
    QCOMPARE(five.occasions, 2);
    QCOMPARE(five.sittingId, QStringLiteral("late"));
    // The words of the later row replace the earlier ones: word 1 of the first sitting is not
    // merged in.
    QCOMPARE(five.flags.flaggedWords, setOf({0, 3}));
    QCOMPARE(five.flags.missedWords, setOf({3}));
    QCOMPARE(five.clip()->length, 16000);
    QCOMPARE(five.lastAt.toMSecsSinceEpoch(), now - kDayMs);
    QCOMPARE(nine.reason, TasmeeRevealReason::Skipped);
    // Its row has a clip length of 0, which reads as no clip.
    QVERIFY(!nine.clip());
}

// Sittings of 10, 8, 6 and 1 days ago put ayahs on both sides of the week, and two ayahs carry a
// slip to tell apart "never clean" from "clean once but heard lately".
void TestTasmeeHistory::staleAyahsAreCleanAndOlderThanAWeek()
{
    const qint64 now = localNoon(QDate(2025, 3, 20));
    {
        Database db = openHistory(file());
        // Ayahs 1, 2 and 4 are clean and 3 has a flagged word; at eight days all four are past the
        // limit by time.
        seedSitting(db, QStringLiteral("old"), now - 8 * kDayMs,
                    {{1, {}}, {2, {}}, {3, QStringLiteral("1")}, {4, {}}});
        seedSitting(db, QStringLiteral("older"), now - 10 * kDayMs, {{7, {}}});
        // Ayah 2 was recited again yesterday (with a slip), so it is not stale.
        seedSitting(db, QStringLiteral("yesterday"), now - kDayMs, {{2, QStringLiteral("4")}});
        seedSitting(db, QStringLiteral("six days"), now - 6 * kDayMs, {{9, {}}});
        db.close().waitForFinished();
    }
    ManualClock clock(now);
    TasmeeHistoryRepository repository(file(), clock);
    const QList<TasmeeStaleAyah> stale = repository.stale().result();
    QStringList keys;
    for (const TasmeeStaleAyah& ayah : stale)
        keys.append(ayah.key());
    // Oldest first; ayah 3 was only ever troubled, ayah 9 is six days old.
    QCOMPARE(keys, (QStringList{QStringLiteral("2:7"), QStringLiteral("2:1"), QStringLiteral("2:4")}));
    // Ayah 7 leads the list, from the sitting ten days back.
    QCOMPARE(stale.first().daysSince(clock.now()), 10);
}

void TestTasmeeHistory::recentKeepsTheSixtyNewest()
{
    const qint64 now = localNoon(QDate(2025, 3, 20));
    {
        Database db = openHistory(file());
        // One sitting an hour with s0 the newest, so s60 is the one that falls outside the limit
        // of 60.
        for (int i = 0; i < 61; ++i)
            seedSitting(db, QStringLiteral("s%1").arg(i), now - i * 3600 * 1000, {});
        db.close().waitForFinished();
    }
    ManualClock clock(now);
    TasmeeHistoryRepository repository(file(), clock);
    const QList<TasmeeSittingRecord> recent = repository.recent().result();
    QCOMPARE(recent.size(), 60);
    QCOMPARE(recent.first().id, QStringLiteral("s0"));
    QCOMPARE(recent.last().id, QStringLiteral("s59"));
    // The limit belongs to the list alone; the count still takes in the oldest sitting.
    QCOMPARE(repository.stats().result().sittings, 61);
}

void TestTasmeeHistory::aRowLackingARequiredValueIsSkipped()
{
    // A file written by another program with looser columns, already at the current version.
    OpenOptions loose;
    // With the current version set, the repository neither creates nor upgrades anything and has
    // to read these tables as they are.
    loose.version = TasmeeHistorySchema::kVersion;
    loose.execution = DatabaseExecution::Inline;
    loose.onCreate = [](Transaction& t, int) {
        // Without NOT NULL and defaults, missing values stay NULL. The page columns are left out
        // altogether, and the read must still answer.
        t.execute(QStringLiteral("CREATE TABLE tasmee_sittings (id TEXT, started_at INTEGER, seconds INTEGER, "
                                 "title TEXT, subtitle TEXT, units INTEGER, recited INTEGER, hints INTEGER, "
                                 "skipped INTEGER, corrections INTEGER, has_audio INTEGER)"));
        t.execute(QStringLiteral("CREATE TABLE tasmee_units (sitting_id TEXT, surah INTEGER, ayah INTEGER, label TEXT, "
                                 "page INTEGER, reason TEXT, flagged INTEGER, missed INTEGER, flags TEXT, "
                                 "verified INTEGER, word_marks TEXT, clip_start INTEGER, clip_length INTEGER)"));
        // One complete row, one without an id and one without a start: the last two cannot be
        // listed.
        t.execute(QStringLiteral("INSERT INTO tasmee_sittings (id, started_at) VALUES ('good', 2000), (NULL, 3000), "
                                 "('no start', NULL)"));
        t.execute(QStringLiteral("INSERT INTO tasmee_units (sitting_id, surah, ayah, reason) VALUES "
                                 "('good', 1, 1, 'nonsense'), ('good', NULL, 2, NULL), ('good', 1, 3, NULL)"));
    };
    Database::open(file(), loose).result().close().waitForFinished();

    TasmeeHistoryRepository repository(file());
    // One expected message for each of the two skipped sittings. They must be announced before the
    // read, and one that does not appear fails the test, so this also checks that the skipping is
    // logged.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[TasmeeHistory\\] skipped row")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[TasmeeHistory\\] skipped row")));
    const QList<TasmeeSittingRecord> recent = repository.recent().result();
    QCOMPARE(recent.size(), 1);
    QCOMPARE(recent.first().id, QStringLiteral("good"));
    // An optional value that is NULL takes its default instead of costing the row.
    QVERIFY(!recent.first().hasAudio);
    // Just one this time, for the ayah row whose surah is NULL.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^\\[TasmeeHistory\\] skipped row")));
    const QList<TasmeeUnitRecord> units = repository.unitsFor(QStringLiteral("good")).result();
    QCOMPARE(units.size(), 2);
    // A reason the code does not know, here 'nonsense', reads as Recited and the row is kept.
    QCOMPARE(units.first().reason, TasmeeRevealReason::Recited);
    QCOMPARE(units.last().ayah, 3);
}

// The same refusal is tried on both ways of deleting, as each runs a transaction of its own.
void TestTasmeeHistory::deletionsAreAllOrNothing_data()
{
    QTest::addColumn<bool>("clearing");
    QTest::newRow("one sitting") << false;
    QTest::newRow("everything") << true;
}

void TestTasmeeHistory::deletionsAreAllOrNothing()
{
    QFETCH(bool, clearing);
    {
        Database db = openHistory(file());
        seedSitting(db, QStringLiteral("a"), 1000, {{1, {}}, {2, {}}});
        seedSitting(db, QStringLiteral("b"), 2000, {{1, {}}});
        // The second statement of either deletion fails.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tasmee_sittings "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            .waitForFinished();
        db.close().waitForFinished();
    }
    {
        TasmeeHistoryRepository repository(file());
        // The two calls return different future types, so the result list is dropped by converting
        // to QFuture<void>, giving both branches one type.
        QFuture<void> done = clearing ? QFuture<void>(repository.clearAll()) : repository.deleteSitting(QStringLiteral("a"));
        // A failure inside the future is thrown again by waitForFinished(), which is how the error
        // reaches the caller.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, done.waitForFinished());
        // Closes the shared handle before countRows() opens the file anew.
        repository.database().result().close().waitForFinished();
    }
    // All three ayah rows are back. Without the rollback, deleting "a" would leave 1 and clearing
    // would leave 0.
    QCOMPARE(countRows(file(), QStringLiteral("tasmee_units")), 3);
    QCOMPARE(countRows(file(), QStringLiteral("tasmee_sittings")), 2);
}

void TestTasmeeHistory::clearAllAnswersTheIdsItRemoved()
{
    TasmeeHistoryRepository repository(file());
    // Clearing an empty store is no error; it answers an empty list.
    QCOMPARE(repository.clearAll().result(), QStringList());
    {
        // Seeds through the repository's own shared handle, which therefore must not be closed
        // here: the calls below still use it.
        Database db = repository.database().result();
        seedSitting(db, QStringLiteral("a"), 1000, {{1, {}}});
        seedSitting(db, QStringLiteral("b"), 2000, {{1, {}}, {2, {}}});
    }
    repository.deleteSitting(QStringLiteral("a")).waitForFinished();
    QCOMPARE(repository.unitsFor(QStringLiteral("a")).result().size(), 0);
    QCOMPARE(repository.unitsFor(QStringLiteral("b")).result().size(), 2);
    // "a" was deleted before, so its id is not reported a second time.
    QCOMPARE(repository.clearAll().result(), QStringList{QStringLiteral("b")});
    QCOMPARE(repository.recent().result().size(), 0);
    QCOMPARE(repository.stats().result(), TasmeeStats());
}

// One draft holds an untouched clip, one to be cut and one to be dropped, along with the three
// reasons, so that the counts and the cutting are checked together.
void TestTasmeeHistory::theWriterKeepsTheRowsConsistent()
{
    TasmeeHistoryRepository repository(file());
    TasmeeSittingWriter writer(repository);
    TasmeeSittingDraft sitting;
    // Dots and dashes are allowed in an id as long as it does not begin with a dot.
    sitting.id = QStringLiteral("2025-03-07T10-00-00.a1");
    sitting.startedAtMs = 5000;
    sitting.seconds = 95;
    sitting.title = QStringLiteral("عيّنة: سورة البقرة");
    sitting.keptVoiceBytes = 40000;
    TasmeeUnitDraft clean{2, 1, QStringLiteral("١"), 2};
    clean.clip = TasmeeVoiceClip{QStringLiteral("2:1"), 0, 12000};
    TasmeeUnitDraft slipped{2, 2, QStringLiteral("٢"), 2, TasmeeRevealReason::Hint};
    slipped.flags = {setOf({1, 4}), setOf({4, 9})}; // a missed word outside the flagged ones
    slipped.clip = TasmeeVoiceClip{QStringLiteral("2:2"), 30000, 20000}; // runs past the file
    TasmeeUnitDraft skipped{2, 3, QStringLiteral("٣"), 2, TasmeeRevealReason::Skipped};
    skipped.clip = TasmeeVoiceClip{QStringLiteral("2:3"), 40000, 100}; // starts at its end
    sitting.units = {clean, slipped, skipped};
    writer.write(sitting).waitForFinished();

    const TasmeeSittingRecord record = repository.recent().result().first();
    QCOMPARE(record.units, 3);
    // The counts are not part of the draft: they come from the reasons of the three ayahs, one of
    // each kind.
    QCOMPARE(record.recited, 1);
    QCOMPARE(record.hints, 1);
    QCOMPARE(record.skipped, 1);
    QVERIFY(record.hasAudio);
    const QList<TasmeeUnitRecord> units = repository.unitsFor(sitting.id).result();
    QCOMPARE(units.size(), 3);
    QCOMPARE(units[0].clip()->length, 12000);
    // Flagged {1, 4} stays at 2. Missed {4, 9} is cut to {4}, so its count is 1 and not 2.
    QCOMPARE(units[1].flagged, 2);
    QCOMPARE(units[1].missed, 1);
    QCOMPARE(units[1].flags.missedWords, setOf({4}));
    // 40000 - 30000 = 10000 bytes are left of the 20000 asked for.
    QCOMPARE(units[1].clipLength, 10000);
    QVERIFY(!units[2].clip());

    // Without a kept voice nothing points into a file.
    sitting.id = QStringLiteral("b");
    // Later than the first sitting, so that this one comes first in recent().
    sitting.startedAtMs = 6000;
    // The ayahs still carry their clips in the draft; with no kept size the writer must drop them
    // and store the sitting as having no audio.
    sitting.keptVoiceBytes.reset();
    writer.write(sitting).waitForFinished();
    QVERIFY(!repository.recent().result().first().hasAudio);
    for (const TasmeeUnitRecord& unit : repository.unitsFor(QStringLiteral("b")).result())
        QVERIFY(!unit.clip());
}

// The first two ids are refused before the database is asked for anything, while the third draft
// gets as far as the inserts.
void TestTasmeeHistory::theWriterRefusesWithoutWriting_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("sameAyahTwice");
    QTest::newRow("a path for an id") << QStringLiteral("../x") << false;
    QTest::newRow("a hidden name") << QStringLiteral(".x") << false;
    // The id is fine here; the second row breaks the key of sitting, surah and ayah after the
    // sitting and its first ayah were inserted, so those two have to be taken back.
    QTest::newRow("an ayah twice") << QStringLiteral("twice") << true;
}

void TestTasmeeHistory::theWriterRefusesWithoutWriting()
{
    QFETCH(QString, id);
    QFETCH(bool, sameAyahTwice);
    TasmeeHistoryRepository repository(file());
    TasmeeSittingDraft sitting;
    sitting.id = id;
    sitting.units = {TasmeeUnitDraft{1, 1}};
    if (sameAyahTwice)
        sitting.units.append(TasmeeUnitDraft{1, 1});
    // The writer is a temporary that ends with this statement. That works because the work it
    // leaves behind holds copies of the draft and does not refer to the writer.
    QFuture<void> written = TasmeeSittingWriter(repository).write(sitting);
    // Caught by the common base, since a refused id and a failing statement raise different error
    // types.
    QVERIFY_THROWS_EXCEPTION(std::exception, written.waitForFinished());
    // Neither table may keep anything: a sitting without its ayahs would be as wrong as ayahs
    // without their sitting.
    QCOMPARE(repository.recent().result().size(), 0);
    QCOMPARE(repository.unitsFor(id).result().size(), 0);
}

// Runs the tests with a core application and no display. The include after it brings in the code
// generated for the Q_OBJECT class, which is needed here because the class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestTasmeeHistory)
#include "tst_tasmee_history.moc"
