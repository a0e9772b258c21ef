/*
 * Counts the distinct pages read on each local day in an SQL database and derives the reading
 * statistics from those counts. logPageRead drops repeats first through a set in memory and then
 * through reading_log_pages, and raises the day's total in reading_log, the table the statistics
 * query. Days are stored as padded date text, so SQL comparison and sorting follow the calendar.
 * Queries run through futures, and the helpers at the top shape their rows. The two week queries
 * pass a failure on to the caller; the other statistics answer it with zero or none.
 */
#include "data/reading_stats/reading_stats_repository.h"

#include "core/folders/app_folders.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/platform_flags.h"
#include "data/reading_stats/reading_stats_schema.h"

#include <QtCore/QDir>
#include <QtCore/QHash>

#include <algorithm>

namespace sq {

namespace {

// Returns the pointer by reference, so that instance() and installForTesting() fill and replace
// the same slot.
ReadingStatsRepository*& readingStatsSlot()
{
    static ReadingStatsRepository* repository = nullptr;
    return repository;
}

// The result has seven entries in date order whatever order the rows come in; a day without a row
// gets 0 pages.
QList<DayReading> weekOf(QDate start, const SqlRows& rows)
{
    QHash<QString, int> pages;
    for (const SqlRow& row : rows)
        pages.insert(row.text(u"date").value_or(QString()), int(row.integer(u"pages_read").value_or(0)));
    QList<DayReading> week;
    week.reserve(7);
    for (int i = 0; i < 7; ++i) {
        const QString date = readingLogDateText(start.addDays(i));
        week.append({date, pages.value(date, 0)});
    }
    return week;
}

// Needs the rows newest first and without days of zero pages, as getCurrentStreak selects them.
// With today the 10th and rows for the 9th, 8th and 6th, the 9th is accepted as yesterday, the 8th
// follows it, and the gap before the 6th ends the count at 2.
int streakOf(const SqlRows& rows, QDate today)
{
    QDate previous;
    int streak = 0;
    for (const SqlRow& row : rows) {
        const std::optional<QDate> day = readingLogDateOf(row.text(u"date").value_or(QString()));
        if (!day)
            break;
        if (streak == 0) {
            // A streak that reached yesterday still stands, since today's reading may be yet to
            // come; anything older gives 0.
            if (*day != today && *day != today.addDays(-1))
                return 0;
        } else if (day->daysTo(previous) != 1) {
            break;
        }
        previous = *day;
        ++streak;
    }
    return streak;
}

// An empty log gives no weeks at all. Otherwise the current week is in the list even if nothing
// was read in it, and each week appears once.
QList<QDate> weeksOf(const SqlRows& rows, QDate today)
{
    if (rows.isEmpty())
        return {};
    QList<QDate> weeks;
    for (const SqlRow& row : rows) {
        const std::optional<QDate> day = readingLogDateOf(row.text(u"date").value_or(QString()));
        if (!day)
            continue;
        const QDate start = readingWeekStart(*day);
        if (!weeks.contains(start))
            weeks.append(start);
    }
    const QDate current = readingWeekStart(today);
    if (!weeks.contains(current))
        weeks.prepend(current);
    // Putting the current week in front is not enough when the log has days later than today, for
    // instance after the clock was set back.
    std::sort(weeks.begin(), weeks.end(), std::greater<QDate>());
    return weeks;
}

} // namespace

ReadingStatsRepository::ReadingStatsRepository(QString path, Clock& clock, DatabaseExecution execution)
    : m_path(std::move(path))
    , m_clock(clock)
    , m_execution(execution)
    , m_database([this] {
        // An empty path stands for the default one, which is looked up when the database is opened
        // and not in the constructor.
        return Database::open(m_path.isEmpty() ? defaultPath() : m_path, ReadingStatsSchema::openOptions(m_execution));
    })
{
}

ReadingStatsRepository::~ReadingStatsRepository() = default;

ReadingStatsRepository& ReadingStatsRepository::instance()
{
    ReadingStatsRepository*& slot = readingStatsSlot();
    // Created at the first call and held by a plain pointer, so it is not destroyed at exit.
    if (!slot)
        slot = new ReadingStatsRepository;
    return *slot;
}

void ReadingStatsRepository::installForTesting(std::unique_ptr<ReadingStatsRepository> repository)
{
    ReadingStatsRepository*& slot = readingStatsSlot();
    // References obtained from instance() earlier are dangling after this. Installing null empties
    // the slot, and the next instance() call creates a default repository.
    delete slot;
    slot = repository.release();
}

QString ReadingStatsRepository::defaultPath()
{
    const QString folder = kIsWindows ? AppFolders::documents() : AppFolders::appSupport();
    return QDir(folder).filePath(QLatin1String(kFileName));
}

QDate ReadingStatsRepository::today() const
{
    // The local date decides, so a page read just after local midnight belongs to the new day
    // whatever the date is in UTC.
    return m_clock.now().toLocalTime().date();
}

QFuture<void> ReadingStatsRepository::logPageRead(int page)
{
    ++m_logCalls;
    const QDate day = today();
    // The set covers a single day; clearing it when the date changes lets the same page count
    // again on the next day.
    if (day != m_countingDay) {
        m_countingDay = day;
        m_countedPages.clear();
    }
    // The set is checked and filled before any waiting, so two reports of one page count
    // once; a page whose write failed is not tried again today.
    if (m_countedPages.contains(page))
        return QtFuture::makeReadyFuture();
    m_countedPages.insert(page);
    const QString date = readingLogDateText(day);
    // The page row and the total change in one transaction, so neither is stored without the
    // other. A failure is logged and the returned future still finishes normally.
    return database()
        .then([date, page](Database db) {
            return db.transaction([date, page](Transaction& t) {
                const int fresh = t.rawUpdate(
                    QStringLiteral("INSERT OR IGNORE INTO reading_log_pages (date, page) VALUES (?, ?)"), {date, page});
                // No new row means that the page was already stored for this day, for instance
                // before a restart emptied the set, so the total stays as it is. Pages 5, 5 and 6
                // give a total of 2.
                if (fresh == 0)
                    return;
                // The update touches no row on the first page of a day; the insert then starts
                // that day at 1.
                if (t.rawUpdate(QStringLiteral("UPDATE reading_log SET pages_read = pages_read + 1 WHERE date = ?"), {date}) == 0)
                    t.rawInsert(QStringLiteral("INSERT INTO reading_log (date, pages_read) VALUES (?, 1)"), {date});
            });
        })
        .unwrap()
        .onFailed([] { debugLog(u"reading log: ", QStringLiteral("a page was not counted")); });
}

QFuture<QList<DayReading>> ReadingStatsRepository::getWeekData(QDate start)
{
    const QString first = readingLogDateText(start);
    // Both ends are included in the query, so six days after the start makes a week of seven.
    const QString last = readingLogDateText(start.addDays(6));
    return database()
        .then([first, last](Database db) {
            return db.rawQuery(QStringLiteral("SELECT date, pages_read FROM reading_log WHERE date >= ? AND date <= ?"),
                               {first, last});
        })
        .unwrap()
        .then([start](const SqlRows& rows) { return weekOf(start, rows); });
}

// Of several days with the same highest count the latest wins. An empty log and a failed query
// both give none.
QFuture<std::optional<DayReading>> ReadingStatsRepository::getBestDay()
{
    return database()
        .then([](Database db) {
            return db.rawQuery(
                QStringLiteral("SELECT date, pages_read FROM reading_log ORDER BY pages_read DESC, date DESC LIMIT 1"));
        })
        .unwrap()
        .then([](const SqlRows& rows) -> std::optional<DayReading> {
            if (rows.isEmpty())
                return std::nullopt;
            return DayReading{rows.first().text(u"date").value_or(QString()), int(rows.first().integer(u"pages_read").value_or(0))};
        })
        .onFailed([] { return std::optional<DayReading>(); });
}

QFuture<int> ReadingStatsRepository::getCurrentStreak()
{
    // Taken before the query starts, so midnight passing meanwhile does not change the day the
    // streak is measured from.
    const QDate day = today();
    return database()
        .then([](Database db) {
            return db.rawQuery(QStringLiteral("SELECT date FROM reading_log WHERE pages_read > 0 ORDER BY date DESC"));
        })
        .unwrap()
        .then([day](const SqlRows& rows) { return streakOf(rows, day); })
        .onFailed([] { return 0; });
}

QFuture<int> ReadingStatsRepository::getAllTimeTotalPages()
{
    return database()
        .then([](Database db) {
            // SUM over no rows is NULL, which COALESCE turns into 0.
            return db.rawQuery(QStringLiteral("SELECT COALESCE(SUM(pages_read), 0) AS total FROM reading_log"));
        })
        .unwrap()
        .then([](const SqlRows& rows) { return rows.isEmpty() ? 0 : int(rows.first().integer(u"total").value_or(0)); })
        .onFailed([] { return 0; });
}

QFuture<QList<QDate>> ReadingStatsRepository::getWeeksWithData()
{
    const QDate day = today();
    // Days logged with zero pages count here too, unlike in the streak.
    return database()
        .then([](Database db) { return db.rawQuery(QStringLiteral("SELECT date FROM reading_log ORDER BY date DESC")); })
        .unwrap()
        .then([day](const SqlRows& rows) { return weeksOf(rows, day); });
}

QFuture<std::optional<QDate>> ReadingStatsRepository::lastReadDate()
{
    return database()
        .then([](Database db) {
            return db.rawQuery(QStringLiteral("SELECT MAX(date) AS d FROM reading_log WHERE pages_read > 0"));
        })
        .unwrap()
        .then([](const SqlRows& rows) -> std::optional<QDate> {
            if (rows.isEmpty())
                return std::nullopt;
            // MAX over no rows still returns one row, holding NULL, so an empty log shows up here
            // and not in the check above.
            const std::optional<QString> text = rows.first().text(u"d");
            return text ? readingLogDateOf(*text) : std::nullopt;
        })
        .onFailed([] { return std::optional<QDate>(); });
}

// Writes totals directly and leaves reading_log_pages alone, so a page logged afterwards on such a
// day still adds to its total. Failures reach the caller.
QFuture<void> ReadingStatsRepository::putDaysForTesting(const QList<DayReading>& days)
{
    return database()
        .then([days](Database db) {
            return db.transaction([days](Transaction& t) {
                for (const DayReading& day : days)
                    t.rawInsert(QStringLiteral("INSERT OR REPLACE INTO reading_log (date, pages_read) VALUES (?, ?)"),
                                {day.date, day.pagesRead});
            });
        })
        .unwrap();
}

} // namespace sq
