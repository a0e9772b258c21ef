#pragma once

// The door of the reading-log room: the one shared store of how many distinct mushaf pages
// were read on each day ("reading_stats.db"), and the week, streak, best-day and total
// reads of the statistics screen.

#include "core/async/clock.h"
#include "core/async/memo.h"
#include "core/database/database.h"
#include "data/reading_stats/reading_log_dates.h"

#include <QtCore/QDate>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

// One day of the log.
struct DayReading
{
    QString date; // "2025-03-07"
    int pagesRead = 0;

    // The local date of `date` (invalid when the text is not a date).
    QDate dateTime() const { return readingLogDateOf(date).value_or(QDate()); }
    friend bool operator==(const DayReading&, const DayReading&) = default;
};

// The daily reading log. Days follow the local calendar of the clock. The database opens on
// the first call, once however many calls arrive together (a failed open is tried again by
// the next call). Every read answers on a future.
class ReadingStatsRepository
{
public:
    static constexpr auto kFileName = "reading_stats.db";

    // A store over the file at `path`; empty: defaultPath(), resolved at the first open.
    explicit ReadingStatsRepository(QString path = {}, Clock& clock = Clock::system(),
                                    DatabaseExecution execution = DatabaseExecution::Auto);
    ~ReadingStatsRepository();

    // The process-wide store, created on first use.
    static ReadingStatsRepository& instance();
    // Replaces the process-wide store (null: a new default one on next use).
    static void installForTesting(std::unique_ptr<ReadingStatsRepository> repository);

    // In the documents folder where that folder is the application's own (Windows), else in
    // the application-support folder.
    static QString defaultPath();

    // Counts the page for today unless it was counted today already, also in an earlier run.
    // Never fails: the future always finishes cleanly, after the write.
    QFuture<void> logPageRead(int page);

    // The start day and the six after it, in order, 0 pages where the log has no row.
    // Database failures reach the caller.
    QFuture<QList<DayReading>> getWeekData(QDate start);
    // The day with the most pages, the latest on a tie; none when empty or on failure.
    QFuture<std::optional<DayReading>> getBestDay();
    // Consecutive reading days ending today or yesterday; 0 otherwise or on failure.
    QFuture<int> getCurrentStreak();
    // The sum of the log; 0 on failure.
    QFuture<int> getAllTimeTotalPages();
    // The Saturdays of every week with a row, plus the current week's, newest first; empty
    // when the log has no rows. Database failures reach the caller.
    QFuture<QList<QDate>> getWeeksWithData();
    // The latest day with pages read; none when there is none or on failure.
    QFuture<std::optional<QDate>> lastReadDate();

    // Writes the days as they are, replacing what the log has for them (test screens and
    // benchmarks seed a log with it).
    QFuture<void> putDaysForTesting(const QList<DayReading>& days);

    // How often logPageRead was called (what the reader's tests count).
    int logCalls() const { return m_logCalls; }

private:
    QDate today() const;
    QFuture<Database> database() { return m_database.get(); }

    QString m_path;
    Clock& m_clock;
    DatabaseExecution m_execution;
    Memo<Database> m_database;
    QDate m_countingDay;
    QSet<int> m_countedPages;
    int m_logCalls = 0;
};

} // namespace sq
