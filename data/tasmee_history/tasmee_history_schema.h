#pragma once

#include "core/database/database.h"

namespace sq {

// The schema of "tasmee_history.db": tasmee_sittings (one row a sitting) and tasmee_units (one
// row an ayah of a sitting, keyed by sitting, surah and ayah).
// 1: the two tables and their indexes.
// 2: tasmee_units gains flags (the flagged word positions) and verified.
// 3: tasmee_units gains word_marks.
// 4: covering indexes for the summary reads (idx_units_summary, idx_sittings_id_at).
// 5: tasmee_units gains sitting_started_at (its sitting's started_at, filled on upgrade, written
//    with every row) and idx_units_ayah_started over it.
struct TasmeeHistorySchema
{
    static constexpr int kVersion = 5;

    static void create(Transaction& t, int version);
    static void upgrade(Transaction& t, int oldVersion, int newVersion);
    static OpenOptions openOptions(DatabaseExecution execution);
};

} // namespace sq
