#pragma once

#include "core/database/database.h"

#include <functional>

namespace sq {

// The schema of "quran_notes.db" and its upgrades. Every step runs inside the transaction
// the database layer opens around the hook and the version bump, so an upgrade that fails
// part-way leaves the file as it was and runs again, once, at the next open.
class QuranNotesSchema
{
public:
    static constexpr int kVersion = 3;

    QuranNotesSchema() = delete;

    static void create(Transaction& t, int version);
    // Version 2 gained the colour column; version 1 counted ayahs the old way, and its marks
    // move to the edition's numbers (marks meeting on one ayah merge). `afterRemapDelete`
    // runs between the delete and the reinsert of the remap (tests make it fail there).
    static void upgrade(Transaction& t, int oldVersion, int newVersion,
                        const std::function<void()>& afterRemapDelete = {});

    // The edition's number of an ayah numbered the version-1 way.
    static int remapVersion1Ayah(int surah, int ayah);

    // Version 3 with the create and upgrade hooks.
    static OpenOptions openOptions(DatabaseExecution execution = DatabaseExecution::Auto);
};

} // namespace sq
