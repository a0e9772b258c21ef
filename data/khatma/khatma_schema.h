#pragma once

// The plan database's tables at version 5, and the steps that bring an older file there.

#include "core/database/database.h"

namespace sq {

struct KhatmaSchema
{
    static constexpr int kVersion = 5;

    // Both tables and the unique uid index, each only when missing.
    static void create(Transaction& t);
    // From `oldVersion`: the tables when the file has no `khatmas`, then each later version's
    // columns, each added only when the table lacks it (an interrupted upgrade runs again),
    // and the uids of rows without one at version 4.
    static void upgrade(Transaction& t, int oldVersion);
    static OpenOptions openOptions(DatabaseExecution execution);
};

} // namespace sq
