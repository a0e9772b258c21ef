/*
 * Builds and migrates the two tables of the reading log. openOptions hands create and upgrade to
 * the database as callbacks, and both reach the same helper, so a new file and an upgraded one get
 * an identical page table.
 */
#include "data/reading_stats/reading_stats_schema.h"

namespace sq {

namespace {

void createReadingLogPages(Transaction& t)
{
    t.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS reading_log_pages ("
                             "date TEXT NOT NULL, page INTEGER NOT NULL, PRIMARY KEY (date, page))"));
}

} // namespace

void ReadingStatsSchema::create(Transaction& t, int /*version*/)
{
    t.execute(QStringLiteral("CREATE TABLE reading_log ("
                             "date TEXT PRIMARY KEY, pages_read INTEGER NOT NULL DEFAULT 0)"));
    createReadingLogPages(t);
}

void ReadingStatsSchema::upgrade(Transaction& t, int oldVersion, int /*newVersion*/)
{
    // A version 1 file has reading_log alone; it gains the page table here and keeps its rows.
    if (oldVersion < 2)
        createReadingLogPages(t);
}

OpenOptions ReadingStatsSchema::openOptions(DatabaseExecution execution)
{
    OpenOptions options;
    options.version = kVersion;
    options.onCreate = [](Transaction& t, int version) { create(t, version); };
    options.onUpgrade = [](Transaction& t, int oldVersion, int newVersion) { upgrade(t, oldVersion, newVersion); };
    options.execution = execution;
    return options;
}

} // namespace sq
