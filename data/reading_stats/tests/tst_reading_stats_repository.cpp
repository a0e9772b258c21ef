/*
 * Exercises the reading log store against real files, with a manual clock fixing the local day. A
 * fresh temporary folder is made before each test, and rows are seeded and checked through
 * separate short-lived connections, beside the one the store holds. Most steps wait for their
 * future before the next begins; the last test runs on the worker and lets its calls overlap on
 * purpose. The time zone is set once, ahead of everything, because the local dates depend on it.
 */
#include "data/reading_stats/reading_stats_repository.h"
#include "data/reading_stats/reading_stats_schema.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <ctime>

using namespace sq;

namespace {

// Epoch milliseconds of a local wall-clock time, the form ManualClock starts from. The default of
// noon keeps a test away from midnight and from the hours that daylight saving shifts.
qint64 readingStatsLocalMs(QDate day, int hour = 12, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
}

// Rows written straight into the file, as an earlier run would have left them.
void seedReadingLog(const QString& path, const QList<DayReading>& rows)
{
    // The schema's own options create the tables when the file is new, so a test may seed before
    // or after the store has opened it.
    Database db = Database::open(path, ReadingStatsSchema::openOptions(DatabaseExecution::Inline)).result();
    // The INSERT is plain and date is the primary key, so a test that seeds twice must bring new
    // dates the second time.
    for (const DayReading& row : rows)
        db.rawInsert(QStringLiteral("INSERT INTO reading_log (date, pages_read) VALUES (?, ?)"), {row.date, row.pagesRead})
            .waitForFinished();
    db.close().waitForFinished();
}

// Reads the day's count past the store, through a second connection. -1 tells a missing row apart
// from a row that holds 0.
int pagesOn(const QString& path, const QString& date)
{
    Database db = Database::open(path, ReadingStatsSchema::openOptions(DatabaseExecution::Inline)).result();
    const SqlRows rows =
        db.rawQuery(QStringLiteral("SELECT pages_read FROM reading_log WHERE date = ?"), {date}).result();
    db.close().waitForFinished();
    return rows.isEmpty() ? -1 : int(rows.first().integer(u"pages_read").value_or(-1));
}

} // namespace

class TestReadingStatsRepository : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aPageCountsOncePerDay();
    void aPageReadAgainAfterARestartIsNotCountedAgain();
    void aVersionOneLogKeepsItsRowsAndCountsOn();
    void aWeekHasSevenDaysEvenWhenEmpty();
    void theBestDayIsTheLatestOnATie();
    void theStreakEndsTodayOrYesterday_data();
    void theStreakEndsTodayOrYesterday();
    void theWeeksListTheCurrentWeekFirst();
    void theLastReadDateIsTheLatestReadingDay();
    void weeksFollowTheCalendarAcrossDaylightSaving();
    void aReadDatabaseFailureGivesNothingOrReachesTheCaller();
    void firstCallersTogetherShareOneOpen();

private:
    QString file() const { return m_dir->filePath(QStringLiteral("reading_stats.db")); }

    // Replaced by init before each test; dropping the former folder deletes its database too.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReadingStatsRepository::initTestCase()
{
    // A zone with daylight saving, so 24-hour steps would land on the wrong day.
    qputenv("TZ", "Europe/Berlin");
    // The C library may still hold the former zone; tzset makes it read TZ again.
    tzset();
}

void TestReadingStatsRepository::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestReadingStatsRepository::aPageCountsOncePerDay()
{
    // Eleven at night, so that the two-hour step below crosses into 8 March. Page 5 twice and page
    // 6 once make 2 pages for the day.
    ManualClock clock(readingStatsLocalMs(QDate(2025, 3, 7), 23, 0));
    ReadingStatsRepository repository(file(), clock);
    repository.logPageRead(5).waitForFinished();
    repository.logPageRead(5).waitForFinished();
    repository.logPageRead(6).waitForFinished();
    QCOMPARE(pagesOn(file(), QStringLiteral("2025-03-07")), 2);

    // 23:00 becomes 01:00 on 8 March, where page 5 is new again. The total is then 2 + 1 = 3
    // pages, although four calls were made.
    clock.advance(2 * 3600 * 1000); // past midnight
    repository.logPageRead(5).waitForFinished();
    QCOMPARE(pagesOn(file(), QStringLiteral("2025-03-08")), 1);
    QCOMPARE(pagesOn(file(), QStringLiteral("2025-03-07")), 2);
    QCOMPARE(repository.getAllTimeTotalPages().result(), 3);
    QCOMPARE(repository.logCalls(), 4);
}

void TestReadingStatsRepository::aPageReadAgainAfterARestartIsNotCountedAgain()
{
    ManualClock clock(readingStatsLocalMs(QDate(2025, 3, 7)));
    {
        // The scope ends the first store and what it remembers in memory, so the second can learn
        // only from the file that page 5 was counted.
        ReadingStatsRepository first(file(), clock);
        first.logPageRead(5).waitForFinished();
    }
    ReadingStatsRepository second(file(), clock);
    second.logPageRead(5).waitForFinished();
    QCOMPARE(pagesOn(file(), QStringLiteral("2025-03-07")), 1);
    // A new page still adds to the row left by the first store: 1 becomes 2.
    second.logPageRead(6).waitForFinished();
    QCOMPARE(pagesOn(file(), QStringLiteral("2025-03-07")), 2);
}

void TestReadingStatsRepository::aVersionOneLogKeepsItsRowsAndCountsOn()
{
    // A version 1 file made by hand, with four pages on 6 March and no page table, so the store's
    // first open has to go through the upgrade step.
    OpenOptions v1;
    v1.version = 1;
    v1.execution = DatabaseExecution::Inline;
    v1.onCreate = [](Transaction& t, int) {
        t.execute(QStringLiteral("CREATE TABLE reading_log (date TEXT PRIMARY KEY, pages_read INTEGER NOT NULL DEFAULT 0)"));
        t.execute(QStringLiteral("INSERT INTO reading_log (date, pages_read) VALUES ('2025-03-06', 4)"));
    };
    Database::open(file(), v1).result().close().waitForFinished();

    ManualClock clock(readingStatsLocalMs(QDate(2025, 3, 7)));
    ReadingStatsRepository repository(file(), clock);
    QCOMPARE(repository.getAllTimeTotalPages().result(), 4);
    repository.logPageRead(9).waitForFinished();
    QCOMPARE(pagesOn(file(), QStringLiteral("2025-03-07")), 1);
    // 6 March comes from the old file and 7 March from the new write, which makes two days in a
    // row.
    QCOMPARE(repository.getCurrentStreak().result(), 2);
}

void TestReadingStatsRepository::aWeekHasSevenDaysEvenWhenEmpty()
{
    ManualClock clock(readingStatsLocalMs(QDate(2025, 3, 7)));
    ReadingStatsRepository repository(file(), clock);
    const QList<DayReading> empty = repository.getWeekData(QDate(2025, 3, 1)).result();
    QCOMPARE(empty.size(), 7);
    QCOMPARE(empty.first().date, QStringLiteral("2025-03-01"));
    QCOMPARE(empty.last().date, QStringLiteral("2025-03-07"));
    for (const DayReading& day : empty)
        QCOMPARE(day.pagesRead, 0);

    // 28 February and 8 March lie one day outside either end of the week. A range off by one would
    // bring a 9 into the total below, which must stay 4.
    seedReadingLog(file(), {{QStringLiteral("2025-02-28"), 9}, {QStringLiteral("2025-03-03"), 4},
                            {QStringLiteral("2025-03-08"), 9}});
    const QList<DayReading> week = repository.getWeekData(QDate(2025, 3, 1)).result();
    // 1 March is at index 0, so 3 March is at index 2.
    QCOMPARE(week.at(2), (DayReading{QStringLiteral("2025-03-03"), 4}));
    QCOMPARE(week.at(2).dateTime(), QDate(2025, 3, 3));
    int total = 0;
    for (const DayReading& day : week)
        total += day.pagesRead;
    QCOMPARE(total, 4);
}

void TestReadingStatsRepository::theBestDayIsTheLatestOnATie()
{
    ManualClock clock(readingStatsLocalMs(QDate(2025, 3, 7)));
    ReadingStatsRepository repository(file(), clock);
    // This first read opens the still empty file. The rows below arrive through another connection
    // while the store is open, so the next answer must come from the file and not from a kept
    // result.
    QVERIFY(!repository.getBestDay().result());
    seedReadingLog(file(), {{QStringLiteral("2025-03-01"), 12}, {QStringLiteral("2025-03-04"), 12},
                            {QStringLiteral("2025-03-05"), 3}});
    QCOMPARE(repository.getBestDay().result(), (std::optional<DayReading>(DayReading{QStringLiteral("2025-03-04"), 12})));
}

// Each row gives the reading days as distances back from today, then the streak expected. With 1
// and 2, today has no row yet and the streak still counts from yesterday.
void TestReadingStatsRepository::theStreakEndsTodayOrYesterday_data()
{
    QTest::addColumn<QList<int>>("daysAgo");
    QTest::addColumn<int>("streak");
    QTest::newRow("empty log") << QList<int>{} << 0;
    QTest::newRow("yesterday and the day before") << QList<int>{1, 2} << 2;
    QTest::newRow("only three days ago") << QList<int>{3} << 0;
    QTest::newRow("today alone") << QList<int>{0} << 1;
    // The walk takes 0 and 1 and finds nothing at 2, so days 3 and 4 no longer count.
    QTest::newRow("a gap stops the walk") << QList<int>{0, 1, 3, 4} << 2;
    QTest::newRow("a week on end") << QList<int>{0, 1, 2, 3, 4, 5, 6} << 7;
}

// Runs once for each data row, with init before each, so the seeds never meet in one file.
void TestReadingStatsRepository::theStreakEndsTodayOrYesterday()
{
    QFETCH(QList<int>, daysAgo);
    QFETCH(int, streak);
    const QDate today(2025, 6, 10);
    QList<DayReading> rows;
    for (int ago : daysAgo)
        rows.append({readingLogDateText(today.addDays(-ago)), 3});
    seedReadingLog(file(), rows);
    ManualClock clock(readingStatsLocalMs(today, 9));
    ReadingStatsRepository repository(file(), clock);
    QCOMPARE(repository.getCurrentStreak().result(), streak);
}

void TestReadingStatsRepository::theWeeksListTheCurrentWeekFirst()
{
    ManualClock clock(readingStatsLocalMs(QDate(2025, 6, 10))); // a Tuesday; its week starts 7 June
    ReadingStatsRepository repository(file(), clock);
    // With no rows the current week is not listed either.
    QCOMPARE(repository.getWeeksWithData().result(), QList<QDate>{});

    // A Wednesday and a Friday of the week that starts on Saturday 10 May, so they give one entry.
    // 7 June is listed without having a row.
    seedReadingLog(file(), {{QStringLiteral("2025-05-14"), 2}, {QStringLiteral("2025-05-16"), 1}});
    QCOMPARE(repository.getWeeksWithData().result(), (QList<QDate>{QDate(2025, 6, 7), QDate(2025, 5, 10)}));

    // 7 June falls in the current week and must not list it twice; 31 May is itself a Saturday and
    // so starts its own week.
    seedReadingLog(file(), {{QStringLiteral("2025-06-07"), 2}, {QStringLiteral("2025-05-31"), 1}});
    QCOMPARE(repository.getWeeksWithData().result(),
             (QList<QDate>{QDate(2025, 6, 7), QDate(2025, 5, 31), QDate(2025, 5, 10)}));
}

void TestReadingStatsRepository::theLastReadDateIsTheLatestReadingDay()
{
    ManualClock clock(readingStatsLocalMs(QDate(2025, 6, 10)));
    ReadingStatsRepository repository(file(), clock);
    QVERIFY(!repository.lastReadDate().result());
    seedReadingLog(file(), {{QStringLiteral("2025-05-14"), 2}, {QStringLiteral("2025-06-01"), 1}});
    QCOMPARE(repository.lastReadDate().result(), std::optional<QDate>(QDate(2025, 6, 1)));
}

void TestReadingStatsRepository::weeksFollowTheCalendarAcrossDaylightSaving()
{
    // Summer time ends on 26 October 2025 and begins on 30 March 2025 in this zone.
    QCOMPARE(readingWeekStart(QDate(2025, 10, 25)), QDate(2025, 10, 25));
    // A Friday, six calendar days after its Saturday, with the 25-hour 26 October in between.
    QCOMPARE(readingWeekStart(QDate(2025, 10, 31)), QDate(2025, 10, 25));
    // 30 March has 23 hours: going back 6 x 24 hours from midnight on 4 April would reach 23:00 on
    // 28 March, a day too early.
    QCOMPARE(readingWeekStart(QDate(2025, 4, 4)), QDate(2025, 3, 29));

    // Half past midnight is chosen because 24 hours earlier is 23:30 on 29 March, which would skip
    // 30 March in the streak below.
    ManualClock clock(readingStatsLocalMs(QDate(2025, 3, 31), 0, 30));
    ReadingStatsRepository repository(file(), clock);
    const QList<DayReading> week = repository.getWeekData(QDate(2025, 10, 25)).result();
    QStringList dates;
    for (const DayReading& day : week)
        dates.append(day.date);
    QCOMPARE(dates, (QStringList{"2025-10-25", "2025-10-26", "2025-10-27", "2025-10-28", "2025-10-29", "2025-10-30",
                                 "2025-10-31"}));

    seedReadingLog(file(), {{QStringLiteral("2025-03-29"), 2}, {QStringLiteral("2025-03-30"), 1}});
    // Just after midnight on 31 March, a day after the change: yesterday is 30 March.
    QCOMPARE(repository.getCurrentStreak().result(), 2);
    // 4 April is later than the clock's today but in the same week as the other rows, so a single
    // Saturday remains.
    seedReadingLog(file(), {{QStringLiteral("2025-04-04"), 1}});
    QCOMPARE(repository.getWeeksWithData().result(), QList<QDate>{QDate(2025, 3, 29)});
}

void TestReadingStatsRepository::aReadDatabaseFailureGivesNothingOrReachesTheCaller()
{
    // A folder where the file should be: every open fails.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reading_stats.db")));
    ManualClock clock(readingStatsLocalMs(QDate(2025, 6, 10)));
    ReadingStatsRepository repository(file(), clock);
    QCOMPARE(repository.getAllTimeTotalPages().result(), 0);
    QCOMPARE(repository.getCurrentStreak().result(), 0);
    QVERIFY(!repository.getBestDay().result());
    QVERIFY(!repository.lastReadDate().result());
    // A future that ends with an exception reports itself as canceled, so the check below proves
    // that the failed write was not passed on.
    QFuture<void> logged = repository.logPageRead(4);
    logged.waitForFinished();
    QVERIFY(!logged.isCanceled());
    // The two list reads do pass the failure on, and result() rethrows it here.
    QVERIFY_THROWS_EXCEPTION(QException, repository.getWeeksWithData().result());
    QVERIFY_THROWS_EXCEPTION(QException, repository.getWeekData(QDate(2025, 6, 7)).result());
}

void TestReadingStatsRepository::firstCallersTogetherShareOneOpen()
{
    // On the worker, every call below is asked for before the new file is created: opened
    // twice, the second open's create step would meet the first one's table.
    ManualClock clock(readingStatsLocalMs(QDate(2025, 6, 10)));
    // The calls below are not waited for one by one, so they all meet a database that is still
    // being opened.
    ReadingStatsRepository repository(file(), clock, DatabaseExecution::Worker);
    QFuture<void> first = repository.logPageRead(1);
    QFuture<QList<QDate>> weeks = repository.getWeeksWithData();
    QFuture<void> second = repository.logPageRead(2);
    QFuture<int> total = repository.getAllTimeTotalPages();
    first.waitForFinished();
    second.waitForFinished();
    // The read may see the log before or after the first write: no week, or the current one alone.
    QCOMPARE(weeks.result().size() <= 1, true);
    // Both writes were asked for before this total, so it has to include pages 1 and 2.
    QCOMPARE(total.result(), 2);
    QCOMPARE(repository.getAllTimeTotalPages().result(), 2);
}

QTEST_GUILESS_MAIN(TestReadingStatsRepository)
#include "tst_reading_stats_repository.moc"
