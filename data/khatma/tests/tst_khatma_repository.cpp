/*
 * Tests the plan repository against real SQLite files in a temporary folder. A repository test
 * builds a KhatmaRepository on file(), waits for its futures with await(), and checks the outcome
 * through the repository's own getters, through separate read-only queries, or both. Upgrade tests
 * first write an older file through openPlain(), which leaves the version alone, and close it
 * before the repository opens it. The tests of derived values and defaults need no database: they
 * build a KhatmaModel from planRow() with a few columns changed. Nothing carries over between
 * tests, because init() replaces the folder that file() points into.
 */
#include "data/khatma/khatma_repository.h"
#include "data/khatma/khatma_schema.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// A plan database as the first version of the app wrote it: only that version's columns.
const char* const kVersionOneFile = R"sql(
CREATE TABLE khatmas (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT NOT NULL,
  plan_type TEXT NOT NULL,
  daily_pages INTEGER NOT NULL,
  duration_days INTEGER NOT NULL,
  start_date TEXT NOT NULL,
  completed_date TEXT,
  current_page INTEGER NOT NULL DEFAULT 1,
  is_active INTEGER NOT NULL DEFAULT 1,
  created_at TEXT NOT NULL);
CREATE TABLE khatma_days (
  khatma_id INTEGER NOT NULL,
  date TEXT NOT NULL,
  pages_read INTEGER NOT NULL DEFAULT 0,
  is_completed INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (khatma_id, date));
INSERT INTO khatmas (title, plan_type, daily_pages, duration_days, start_date, current_page, is_active, created_at)
  VALUES ('ختمة رمضان', 'juz_per_day', 20, 30, '2024-03-11', 41, 1, '2024-03-10T20:00:00.000');
INSERT INTO khatmas (title, plan_type, daily_pages, duration_days, start_date, completed_date, current_page, is_active, created_at)
  VALUES ('ختمة قديمة', 'hizb_per_day', 10, 60, '2023-01-01', '2023-03-01', 603, 0, '2022-12-31T09:00:00.000');
INSERT INTO khatma_days VALUES (1, '2024-03-11', 20, 1);
PRAGMA user_version = 1;
)sql";

// Turns a future into its value, or into the exception the work ended with. The tests of failing
// calls depend on that rethrow, from result() as well as from waitForFinished().
template <class T>
T await(QFuture<T> future)
{
    // qWaitFor keeps the event loop running, so work that needs this thread's events can finish; a
    // plain block would hold it up. After 20 seconds the wait ends in an exception instead of a
    // hang.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        throw std::runtime_error("timed out");
    // A void future has no result to return, but it still has to be waited on here so that a
    // stored exception is thrown.
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// Noon is far from both ends of the day, so a clock set to it can move by minutes and still give
// the same local date.
QDateTime localNoon(QDate day)
{
    return QDateTime(day, QTime(12, 0));
}

// Reads through a connection of its own, so a check sees what was written to the file and not what
// a repository or model holds in memory.
SqlRows rowsOf(const QString& path, const QString& sql)
{
    Database db = Database::openReadOnly(path).result();
    const SqlRows rows = db.rawQuery(sql).result();
    db.close().waitForFinished();
    return rows;
}

// A file opened as it is, its version left alone.
Database openPlain(const QString& path)
{
    OpenOptions options;
    options.execution = DatabaseExecution::Inline;
    return Database::open(path, options).result();
}

// Column names in table order, one row of table_info for each. A table that does not exist gives
// an empty list, not an error. The table name is put into the SQL text, so pass only fixed names.
QStringList columnNames(const QString& path, const QString& table)
{
    QStringList names;
    for (const SqlRow& row : rowsOf(path, u"PRAGMA table_info(%1)"_s.arg(table)))
        names.append(row.text(u"name").value_or(QString()));
    return names;
}

// A plan of three wards, the last one ending at 2:286. The optional is dereferenced unchecked, so
// these two strings must stay decodable. Tests count on the number three, for instance in
// wardCount() and durationDays.
KhatmaWards threeWards()
{
    return *KhatmaWards::decode(u"1:1,2:142,2:253"_s, u"2:286"_s);
}

// The columns of a plan row as they would be read back.
QVariantMap planRow(qint64 id, const QVariantMap& changes = {})
{
    // A scoped plan of schema 2 that is active and has its three ward starts. Columns such as
    // done_wards, pages_left and the reminder ones are left out, so a test that does not add them
    // sees how a model reads their absence.
    QVariantMap row{{u"id"_s, id},
                    {u"title"_s, u"خطة"_s},
                    {u"plan_type"_s, u"scoped"_s},
                    {u"daily_pages"_s, qint64(0)},
                    {u"duration_days"_s, qint64(3)},
                    {u"start_date"_s, u"2024-03-01"_s},
                    {u"current_page"_s, qint64(1)},
                    {u"is_active"_s, qint64(1)},
                    {u"created_at"_s, u"2024-03-01T08:00:00.000"_s},
                    {u"schema"_s, qint64(2)},
                    {u"ward_starts"_s, u"1:1,2:142,2:253"_s},
                    {u"scope_to"_s, u"2:286"_s}};
    // insert() replaces a value already there, so a change can override a column or add one but
    // cannot take one away; a test that needs a column gone removes it from the returned map.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace

// QtTest runs the private slots as tests, except init() and the slots ending in _data, which
// supply rows to the test of the same name. A new slot is picked up without being registered.
class TestKhatmaRepository : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and before each data row of a test. Assigning the new folder deletes
    // the previous one with its database, which is why a data row can expect exactly one row in
    // khatma_days.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Follows a version 1 file through the whole upgrade: write it, let the repository open it,
    // compare the plans and then the raw tables, and last run the upgrade a second time.
    void aVersionOneFileUpgradesToFive()
    {
        {
            // The inner block ends this connection before the repository opens the same file. The
            // script's last statement sets user_version to 1, which is what makes the later open
            // an upgrade.
            Database db = openPlain(file());
            db.execute(QString::fromUtf8(kVersionOneFile)).waitForFinished();
            db.close().waitForFinished();
        }
        {
            KhatmaRepository repo(file(), Clock::system(), DatabaseExecution::Inline);
            const QList<KhatmaModel> plans = await(repo.getAllKhatmas());
            QCOMPARE(plans.size(), 2);
            // The active plan comes first in the list, so this is the row inserted first and the
            // completed one is at index 1.
            const KhatmaModel& active = plans.first();
            QCOMPARE(active.title, u"ختمة رمضان"_s);
            // Version 1 had none of these columns, so the values checked from here on are the
            // defaults an old plan gets. Schema 1 keeps it unscoped: it goes on being counted in
            // pages and days, not in wards.
            QCOMPARE(active.dailyThumuns, 0);
            QCOMPARE(active.isContinuous, false);
            QCOMPARE(active.reminderMode, KhatmaReminderMode::None);
            QCOMPARE(active.reminderOffsetMinutes, -5);
            QCOMPARE(active.schema, 1);
            QCOMPARE(active.readThrough, 0);
            QVERIFY(!active.isScoped());
            QCOMPARE(active.uid->size(), 16);
            // The uid index is unique, so the upgrade must give each old row its own value; one
            // shared default would not do.
            QVERIFY(plans.at(1).uid && plans.at(1).uid != active.uid);
        }
        // Every later column, added after the first version's (a new file has them in table order).
        const QStringList upgraded = columnNames(file(), u"khatmas"_s);
        QCOMPARE(upgraded.size(), KhatmaRepository::columns().size());
        QCOMPARE(QSet<QString>(upgraded.begin(), upgraded.end()),
                 QSet<QString>(KhatmaRepository::columns().begin(), KhatmaRepository::columns().end()));
        QCOMPARE(columnNames(file(), u"khatma_days"_s),
                 (QStringList{u"khatma_id"_s, u"date"_s, u"pages_read"_s, u"is_completed"_s, u"wards_done"_s}));
        QCOMPARE(rowsOf(file(), u"SELECT name FROM sqlite_master WHERE name = 'khatmas_uid'"_s).size(), 1);
        QCOMPARE(rowsOf(file(), u"PRAGMA user_version"_s).first().integer(u"user_version"), std::optional<qint64>(5));
        // The old day row was completed with 20 pages, yet its ward count starts at 0: the upgrade
        // does not work out a count from is_completed.
        QCOMPARE(rowsOf(file(), u"SELECT wards_done FROM khatma_days"_s).first().integer(u"wards_done"),
                 std::optional<qint64>(0));

        // The upgrade run again (an interrupted one) adds nothing twice and keeps the uids.
        const QString uid = rowsOf(file(), u"SELECT uid FROM khatmas WHERE id = 1"_s).first().text(u"uid").value();
        {
            Database db = openPlain(file());
            // Calls the upgrade with old version 1 on tables that already have every later column.
            // SQLite refuses to add a column twice, so this passes only while each step looks
            // before it adds.
            db.transaction([](Transaction& t) { KhatmaSchema::upgrade(t, 1); }).waitForFinished();
            db.close().waitForFinished();
        }
        QCOMPARE(columnNames(file(), u"khatmas"_s), upgraded);
        QCOMPARE(rowsOf(file(), u"SELECT uid FROM khatmas WHERE id = 1"_s).first().text(u"uid"), std::optional(uid));
    }

    // The file claims version 3 but has no plan tables, so adding the later columns would have
    // nothing to work on. The upgrade has to go by the tables it finds, not by the number alone.
    void aFileWithoutPlansGetsItsTables()
    {
        {
            Database db = openPlain(file());
            db.execute(u"CREATE TABLE other (x INTEGER); PRAGMA user_version = 3;"_s).waitForFinished();
            db.close().waitForFinished();
        }
        KhatmaRepository repo(file(), Clock::system(), DatabaseExecution::Inline);
        QVERIFY(await(repo.getActiveKhatmas()).isEmpty());
        // Here the order matters too: tables made in one go list their columns exactly as
        // columns() does, unlike those of an upgraded file.
        QCOMPARE(columnNames(file(), u"khatmas"_s), KhatmaRepository::columns());
        QCOMPARE(columnNames(file(), u"khatma_days"_s).size(), 5);
        QCOMPARE(rowsOf(file(), u"SELECT name FROM sqlite_master WHERE name = 'other'"_s).size(), 1);
    }

    void aCreatedPlanReadsBackAsWritten()
    {
        // A fixed local time with milliseconds, so that startDate and createdAt can be compared as
        // exact text: 21:05:07.250 on 10 March must come back with all three decimals.
        ManualClock clock(QDateTime(QDate(2024, 3, 10), QTime(21, 5, 7, 250)).toMSecsSinceEpoch());
        KhatmaRepository repo(file(), clock, DatabaseExecution::Inline);
        // The spy has to be connected before the plan is created, or the one signal it expects
        // would be missed.
        QSignalSpy revisions(&repo, &KhatmaRepository::revisionChanged);
        KhatmaCreation plan;
        plan.title = u"البقرة"_s;
        plan.scopeKind = KhatmaScopeKind::Surah;
        plan.unit = KhatmaUnit::Days;
        plan.amount = 3;
        plan.snap = KhatmaSnap::Hizb;
        plan.continuous = true;
        plan.readThrough = 1;
        plan.pagesLeft = 48;
        plan.reminderMode = KhatmaReminderMode::Prayer;
        plan.reminderPrayer = KhatmaReminderPrayer::Maghrib;
        plan.reminderOffsetMinutes = 10;
        const KhatmaModel made = await(repo.createScopedKhatma(threeWards(), plan));
        QCOMPARE(revisions.count(), 1);
        QCOMPARE(repo.revision(), 1);
        QVERIFY(made.id > 0);
        QCOMPARE(made.startDate, u"2024-03-10"_s);
        QCOMPARE(made.createdAt, u"2024-03-10T21:05:07.250"_s);
        QCOMPARE(made.durationDays, 3);
        QCOMPARE(made.currentPage, 2);
        QCOMPARE(made.schema, 2);
        QCOMPARE(made.scopeFrom, std::optional(u"1:1"_s));
        QCOMPARE(made.scopeTo, std::optional(u"2:286"_s));
        QCOMPARE(made.wardStarts, std::optional(u"1:1,2:142,2:253"_s));
        QCOMPARE(made.doneWards, std::optional(u"AA=="_s));
        QCOMPARE(made.mushafId, std::optional(u"libya-sadafiyyah-qaloon"_s));
        QCOMPARE(made.reminderPrayer, std::optional(KhatmaReminderPrayer::Maghrib));
        QCOMPARE(made.wardCount(), 3);
        QVERIFY(QRegularExpression(u"^[0-9a-f]{16}$"_s).match(*made.uid).hasMatch());
        const std::optional<KhatmaModel> read = await(repo.getKhatma(made.id));
        QVERIFY(read);
        // Compares whole models: what createScopedKhatma() returns must equal the stored row read
        // back, so a field that is set but not saved, or saved in another form, shows up here.
        QCOMPARE(*read, made);
        // The file is new and holds one plan, so the next id is free. An unknown id gives an empty
        // optional, not an exception.
        QVERIFY(!await(repo.getKhatma(made.id + 1)));
    }

    // The keys of an update name columns and the values are plain data. A title full of quotes and
    // SQL must therefore come back character for character, while a bad key is refused.
    void onlyPlanColumnsAreUpdated()
    {
        KhatmaRepository repo(file(), Clock::system(), DatabaseExecution::Inline);
        const KhatmaModel made = await(repo.createScopedKhatma(threeWards(), {.title = u"أ"_s}));
        await(repo.updateKhatma(made.id, {{u"title"_s, u"'); DROP TABLE khatmas; --"_s}, {u"read_through"_s, qint64(7)}}));
        KhatmaModel read = *await(repo.getKhatma(made.id));
        QCOMPARE(read.title, u"'); DROP TABLE khatmas; --"_s);
        QCOMPARE(read.readThrough, 7);
        // A key that is not a column, or carries SQL, fails the whole call and writes nothing.
        for (const QString& key : {u"title = 'x', read_through"_s, u"no_such_column"_s, u"id"_s}) {
            bool failed = false;
            try {
                // Each bad key travels with a valid one, cycle = 9. The later check that cycle is
                // still 0 shows that the valid half was not written either.
                await(repo.updateKhatma(made.id, {{key, qint64(1)}, {u"cycle"_s, qint64(9)}}));
            } catch (const KhatmaRowError&) {
                failed = true;
            }
            QVERIFY2(failed, qPrintable(key));
        }
        read = *await(repo.getKhatma(made.id));
        QCOMPARE(read.cycle, 0);
        // The first bad key would have set read_through to 1 had it reached the database as SQL; 7
        // is the value from the update that succeeded.
        QCOMPARE(read.readThrough, 7);
    }

    // Plans 0 to 3 are created in turn and 0 and 2 are then completed. Active plans come newest
    // first (3, 1), completed ones by latest completion (2, 0), and the full list puts the active
    // ones ahead of the others (3, 1, 2, 0).
    void theListsKeepTheirOrders()
    {
        ManualClock clock(localNoon(QDate(2024, 3, 1)).toMSecsSinceEpoch());
        KhatmaRepository repo(file(), clock, DatabaseExecution::Inline);
        QList<qint64> ids;
        for (int i = 0; i < 4; ++i) {
            ids.append(await(repo.createScopedKhatma(threeWards(), {.title = QString::number(i)})).id);
            // One minute between plans gives each its own created_at; with equal times the order
            // would not be decided by creation time.
            clock.advance(60'000);
        }
        await(repo.updateKhatma(ids[0], {{u"is_active"_s, qint64(0)}, {u"completed_date"_s, u"2024-02-01"_s}}));
        await(repo.updateKhatma(ids[2], {{u"is_active"_s, qint64(0)}, {u"completed_date"_s, u"2024-02-20"_s}}));
        const auto idsOf = [](const QList<KhatmaModel>& plans) {
            QList<qint64> out;
            for (const KhatmaModel& p : plans)
                out.append(p.id);
            return out;
        };
        QCOMPARE(idsOf(await(repo.getActiveKhatmas())), (QList<qint64>{ids[3], ids[1]}));
        QCOMPARE(idsOf(await(repo.getCompletedKhatmas())), (QList<qint64>{ids[2], ids[0]}));
        QCOMPARE(idsOf(await(repo.getAllKhatmas())), (QList<qint64>{ids[3], ids[1], ids[2], ids[0]}));
    }

    // Each entry of recordedWards is one recordDay() call with 3 pages. Pages add up and stay when
    // a ward is taken back; wards go up and down, and the day counts as completed while at least
    // one is left.
    void daysAreRecordedAndTakenBack_data()
    {
        QTest::addColumn<QList<int>>("recordedWards");
        QTest::addColumn<int>("takenBack");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("wardsDone");
        QTest::addColumn<bool>("completed");
        using L = QList<int>;
        QTest::newRow("0 then 1 ward") << L{0, 1} << 0 << 6 << 1 << true;
        QTest::newRow("0 wards") << L{0} << 0 << 3 << 0 << false;
        QTest::newRow("1 ward taken back") << L{1} << 1 << 3 << 0 << false;
        // Two calls give 6 pages and 2 wards; taking one back leaves 6 pages and 1 ward, so the
        // day stays completed.
        QTest::newRow("2 wards, one taken back") << L{1, 1} << 1 << 6 << 1 << true;
        // Taking back from a day with 0 wards leaves 0, not -1.
        QTest::newRow("0 wards, one taken back") << L{0} << 1 << 3 << 0 << false;
    }
    void daysAreRecordedAndTakenBack()
    {
        QFETCH(QList<int>, recordedWards);
        QFETCH(int, takenBack);
        QFETCH(int, pages);
        QFETCH(int, wardsDone);
        QFETCH(bool, completed);
        // Plan 4 is never created: days can be recorded under an id that has no plan row.
        KhatmaRepository repo(file(), Clock::system(), DatabaseExecution::Inline);
        for (const int wards : recordedWards)
            await(repo.recordDay(4, u"2024-03-05"_s, wards, 3));
        for (int i = 0; i < takenBack; ++i)
            await(repo.unrecordDayWard(4, u"2024-03-05"_s));
        // Repeated calls for the same plan and date must merge into one row, since those two
        // columns are the table's key.
        const SqlRows rows = rowsOf(file(), u"SELECT * FROM khatma_days"_s);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().integer(u"pages_read"), std::optional<qint64>(pages));
        QCOMPARE(rows.first().integer(u"wards_done"), std::optional<qint64>(wardsDone));
        QCOMPARE(rows.first().integer(u"is_completed"), std::optional<qint64>(completed ? 1 : 0));
        QCOMPARE(await(repo.getDayEntry(4, u"2024-03-05"_s)), std::optional(KhatmaDayEntry{u"2024-03-05"_s, pages, completed}));
        // Taking back a day with no row makes none.
        await(repo.unrecordDayWard(4, u"2024-03-06"_s));
        QVERIFY(!await(repo.getDayEntry(4, u"2024-03-06"_s)));
    }

    // Today is 12 March. The days sit around a month's end and a gap, so the same rows test both
    // the month filter and the streak.
    void monthsAndStreaks()
    {
        ManualClock clock(localNoon(QDate(2024, 3, 12)).toMSecsSinceEpoch());
        KhatmaRepository repo(file(), clock, DatabaseExecution::Inline);
        QCOMPARE(await(repo.getStreak(1)), 0);
        for (const QString& date : {u"2024-02-29"_s, u"2024-03-01"_s, u"2024-03-10"_s, u"2024-03-11"_s})
            await(repo.recordDay(1, date, 1, 2));
        // A day with 0 wards has an entry but is not completed: it appears in the month, yet it
        // ends plan 1's streak after 11 and 10 March.
        await(repo.recordDay(1, u"2024-03-09"_s, 0, 2));
        // Completed today, but for plan 2. Its streak is 1, and plan 1's must stay 2 and not
        // become 3.
        await(repo.recordDay(2, u"2024-03-12"_s, 1, 2));
        const QMap<QString, KhatmaDayEntry> march = await(repo.getMonthEntries(1, 2024, 3));
        QCOMPARE(march.keys(), (QStringList{u"2024-03-01"_s, u"2024-03-09"_s, u"2024-03-10"_s, u"2024-03-11"_s}));
        QVERIFY(!march.value(u"2024-03-09"_s).completed);
        // The one entry is 29 February, a leap day, which a month cut off at 28 days would lose.
        QCOMPARE(await(repo.getMonthEntries(1, 2024, 2)).size(), 1);
        // Yesterday and the day before; today is not completed yet.
        QCOMPARE(await(repo.getStreak(1)), 2);
        QCOMPARE(await(repo.getStreak(2)), 1);
    }

    // Both plans have a day on the same date, so the delete has to match the plan and not the
    // date. The one row left must be b's.
    void deletingTakesTheDaysWithIt()
    {
        KhatmaRepository repo(file(), Clock::system(), DatabaseExecution::Inline);
        const KhatmaModel a = await(repo.createScopedKhatma(threeWards(), {.title = u"a"_s}));
        const KhatmaModel b = await(repo.createScopedKhatma(threeWards(), {.title = u"b"_s}));
        await(repo.recordDay(a.id, u"2024-03-05"_s, 1, 3));
        await(repo.recordDay(b.id, u"2024-03-05"_s, 1, 3));
        await(repo.deleteKhatma(a.id));
        QVERIFY(!await(repo.getKhatma(a.id)));
        QCOMPARE(rowsOf(file(), u"SELECT khatma_id FROM khatma_days"_s).size(), 1);
        QVERIFY(await(repo.getDayEntry(b.id, u"2024-03-05"_s)));
    }

    void derivedValues_data()
    {
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<bool>("scoped");
        QTest::addColumn<int>("wardCount");
        QTest::addColumn<int>("wardNumber");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("pagesRemaining");
        QTest::addColumn<int>("daysRemaining");
        // Today is 2024-03-05: day 5 of a plan started on 2024-03-01.
        QTest::newRow("unscoped at page 302")
            << QVariantMap{{u"schema"_s, qint64(1)}, {u"current_page"_s, qint64(302)}, {u"duration_days"_s, qint64(30)}}
            << false << 30 << 5 << 302.0 / 602 << 300 << 26;
        // Schema 2 alone does not make a plan scoped; with empty ward starts it counts like the
        // row above: 602 - 1 = 601 pages and 12 - 5 + 1 = 8 days.
        QTest::newRow("schema 2 without ward starts")
            << QVariantMap{{u"ward_starts"_s, u""_s}, {u"duration_days"_s, qint64(12)}} << false << 12 << 5 << 1.0 / 602
            << 601 << 8;
        // Scoped plans count by wards done, not by date: one of three done makes ward 2 the
        // current one and leaves 2 days, though day 5 is already past a plan of 3 days. The pages
        // come from pages_left.
        QTest::newRow("scoped, one ward done")
            << QVariantMap{{u"done_wards"_s, u"AQ=="_s}, {u"pages_left"_s, qint64(40)}} << true << 3 << 2 << 1.0 / 3 << 40
            << 2;
        // With all three done the ward number stops at 3 instead of moving on to 4.
        QTest::newRow("scoped, all done")
            << QVariantMap{{u"done_wards"_s, u"Bw=="_s}} << true << 3 << 3 << 1.0 << 0 << 0;
        // Values outside the range are held at its ends: page 700 gives progress 1.0 and 0 pages
        // left, not -98, and a duration of 0 still gives ward 1.
        QTest::newRow("unscoped, no duration")
            << QVariantMap{{u"schema"_s, qint64(1)}, {u"duration_days"_s, qint64(0)}, {u"current_page"_s, qint64(700)}}
            << false << 0 << 1 << 1.0 << 0 << 0;
    }
    void derivedValues()
    {
        QFETCH(QVariantMap, changes);
        QFETCH(bool, scoped);
        QFETCH(int, wardCount);
        QFETCH(int, wardNumber);
        QFETCH(double, progress);
        QFETCH(int, pagesRemaining);
        QFETCH(int, daysRemaining);
        const KhatmaModel plan = KhatmaModel::fromMap(planRow(1, changes));
        const QDate today(2024, 3, 5);
        QCOMPARE(plan.isScoped(), scoped);
        QCOMPARE(plan.wardCount(), wardCount);
        QCOMPARE(plan.wardNumber(today), wardNumber);
        QCOMPARE(plan.progress(), progress);
        QCOMPARE(plan.pagesRemaining(), pagesRemaining);
        QCOMPARE(plan.daysRemaining(today), daysRemaining);
        // The start day is day 1, so 5 March is day 5 in all rows, even where the plan has only 3
        // days or none.
        QCOMPARE(plan.dayNumberFor(today), 5);
        QCOMPARE(plan.startDateTime(), QDate(2024, 3, 1));
        QCOMPARE(plan.copyWith(false).isActive, false);
    }

    // Unknown words in a row do not fail it; each falls back to a fixed value, or to none for the
    // unit. For is_active, the value 2 reads as inactive.
    void rowsReadTheirDefaults()
    {
        const KhatmaModel plan = KhatmaModel::fromMap(planRow(1, {{u"reminder_mode"_s, u"sometimes"_s},
                                                                  {u"reminder_prayer"_s, u"midnight"_s},
                                                                  {u"unit"_s, u"week"_s},
                                                                  {u"snap"_s, u"moon"_s},
                                                                  {u"scope_kind"_s, u"chapter"_s},
                                                                  {u"is_active"_s, qint64(2)}}));
        QCOMPARE(plan.reminderMode, KhatmaReminderMode::None);
        QCOMPARE(plan.reminderPrayer, std::optional(KhatmaReminderPrayer::Fajr));
        QVERIFY(!plan.unit);
        QCOMPARE(plan.snap, KhatmaSnap::None);
        QCOMPARE(plan.scopeKind, KhatmaScopeKind::Quran);
        QVERIFY(!plan.isActive);
        QVERIFY(!plan.pagesLeft);
        QCOMPARE(khatmaPlanTypeFromKey(u"hizb_per_day"_s), KhatmaPlanType::HizbPerDay);
        QCOMPARE(khatmaPlanTypeLabel(khatmaPlanTypeFromKey(u"nonsense"_s)), u"مخصص"_s);
        QCOMPARE(khatmaReminderPrayerName(KhatmaReminderPrayer::Isha), u"العشاء"_s);
        // A required column missing fails the row.
        QVariantMap broken = planRow(1);
        broken.remove(u"start_date"_s);
        QVERIFY_THROWS_EXCEPTION(KhatmaRowError, KhatmaModel::fromMap(broken));
    }

    // Sixteen hex digits hold 64 bits, so a repeat among 50 values is practically impossible by
    // chance and would point to the generator.
    void uidsAreSixteenHexDigits()
    {
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString uid = KhatmaRepository::newUid();
            QVERIFY(QRegularExpression(u"^[0-9a-f]{16}$"_s).match(uid).hasMatch());
            seen.insert(uid);
        }
        QCOMPARE(seen.size(), 50);
    }

    void aFailedOpenIsTriedAgain()
    {
        // A file stands where the database's folder should be: the open fails, and once it is
        // gone the next call opens.
        KhatmaRepository broken(m_dir->filePath(u"missing/dir/that/is/a/file"_s), Clock::system(), DatabaseExecution::Inline);
        // Created after the repository on purpose: constructing one does not open the database, so
        // the blocker is in place before the first call tries to.
        QFile blocker(m_dir->filePath(u"missing"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(sq::Error, await(broken.getActiveKhatmas()));
        QVERIFY(QFile::remove(m_dir->filePath(u"missing"_s)));
        // The same object is asked again, so the failed open must not have been kept. This call
        // also has to create the folders above the file, as nothing else in the test does.
        QVERIFY(await(broken.getActiveKhatmas()).isEmpty());
    }

private:
    // Worked out on each call, so it follows the folder that init() has just made.
    QString file() const { return m_dir->filePath(u"khatma.db"_s); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs with a core application only, which gives qWaitFor its event loop without a display. The
// class is declared in a source file, so its generated moc code has to be included below it.
QTEST_GUILESS_MAIN(TestKhatmaRepository)
#include "tst_khatma_repository.moc"
