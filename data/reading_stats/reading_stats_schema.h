#pragma once

#include "core/database/database.h"

namespace sq {

// The schema of "reading_stats.db".
// 1: reading_log(date TEXT PRIMARY KEY, pages_read INTEGER NOT NULL DEFAULT 0), one row per
//    day with reading.
// 2: adds reading_log_pages(date, page), the pages already counted on each day, so a page
//    read again after a restart is not counted twice. reading_log keeps its shape for the
//    readers that only know it.
struct ReadingStatsSchema
{
    static constexpr int kVersion = 2;

    static void create(Transaction& t, int version);
    static void upgrade(Transaction& t, int oldVersion, int newVersion);
    static OpenOptions openOptions(DatabaseExecution execution);
};

} // namespace sq
