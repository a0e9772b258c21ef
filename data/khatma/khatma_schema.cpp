/*
 * Lays out the two plan tables and brings older databases up to the same layout. create() builds
 * the newest form in one go, while upgrade() applies the steps that the old version has not yet
 * had; openOptions() hands both to the database open. Columns are added only where missing, so the
 * steps also work on a table that create() has just made. A new column therefore belongs in
 * create(), in an upgrade step and in KhatmaRepository::columns().
 */
#include "data/khatma/khatma_schema.h"

#include "data/khatma/khatma_repository.h"

#include <QtCore/QSet>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QSet<QString> columnsOf(Transaction& t, const QString& table)
{
    QSet<QString> names;
    for (const SqlRow& row : t.rawQuery(u"PRAGMA table_info(%1)"_s.arg(table)))
        names.insert(row.text(u"name").value_or(QString()));
    return names;
}

// `definition` begins with the column's name.
void addColumn(Transaction& t, const QString& table, const QString& definition)
{
    // "uid TEXT" yields "uid". SQLite has no "IF NOT EXISTS" for ADD COLUMN, and adding an
    // existing column is an error, hence the lookup first.
    const QString name = definition.section(u' ', 0, 0);
    if (!columnsOf(t, table).contains(name))
        t.execute(u"ALTER TABLE %1 ADD COLUMN %2"_s.arg(table, definition));
}

} // namespace

void KhatmaSchema::create(Transaction& t)
{
    t.execute(u"CREATE TABLE IF NOT EXISTS khatmas ("
              "id INTEGER PRIMARY KEY AUTOINCREMENT, "
              "title TEXT NOT NULL, "
              "plan_type TEXT NOT NULL, "
              "daily_pages INTEGER NOT NULL, "
              "daily_thumuns INTEGER NOT NULL DEFAULT 0, "
              "duration_days INTEGER NOT NULL, "
              "start_date TEXT NOT NULL, "
              "completed_date TEXT, "
              "current_page INTEGER NOT NULL DEFAULT 1, "
              "is_active INTEGER NOT NULL DEFAULT 1, "
              "created_at TEXT NOT NULL, "
              "is_continuous INTEGER NOT NULL DEFAULT 0, "
              "reminder_mode TEXT DEFAULT 'none', "
              "reminder_prayer TEXT, "
              "reminder_offset_minutes INTEGER NOT NULL DEFAULT -5, "
              "reminder_time TEXT, "
              "uid TEXT, "
              "schema INTEGER NOT NULL DEFAULT 1, "
              "scope_kind TEXT, "
              "scope_from TEXT, "
              "scope_to TEXT, "
              "unit TEXT, "
              "amount INTEGER NOT NULL DEFAULT 0, "
              "snap TEXT, "
              "ward_starts TEXT, "
              "done_wards TEXT, "
              "read_through INTEGER NOT NULL DEFAULT 0, "
              "cycle INTEGER NOT NULL DEFAULT 0, "
              "mushaf_id TEXT, "
              "pages_left INTEGER)"_s);
    // SQLite treats nulls as distinct in a unique index, so several plans without a uid can
    // coexist.
    t.execute(u"CREATE UNIQUE INDEX IF NOT EXISTS khatmas_uid ON khatmas(uid)"_s);
    // The two-column key is what lets recordDay() rely on a single row per plan and day.
    t.execute(u"CREATE TABLE IF NOT EXISTS khatma_days ("
              "khatma_id INTEGER NOT NULL, "
              "date TEXT NOT NULL, "
              "pages_read INTEGER NOT NULL DEFAULT 0, "
              "is_completed INTEGER NOT NULL DEFAULT 0, "
              "wards_done INTEGER NOT NULL DEFAULT 0, "
              "PRIMARY KEY (khatma_id, date))"_s);
}

void KhatmaSchema::upgrade(Transaction& t, int oldVersion)
{
    // Without a plan table the newest layout is created at once. A khatma_days table that already
    // exists is kept, and the steps below still give it any column it lacks.
    if (t.rawQuery(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'khatmas'"_s).isEmpty())
        create(t);
    const QString plans = u"khatmas"_s;
    // The steps are separate ifs, not alternatives: version 1 passes through all four, version 3
    // only through the last two.
    if (oldVersion < 2)
        addColumn(t, plans, u"daily_thumuns INTEGER NOT NULL DEFAULT 0"_s);
    if (oldVersion < 3) {
        // SQLite accepts a NOT NULL column on an existing table only with a non-null default,
        // which existing rows then take.
        for (const QString& definition : {u"is_continuous INTEGER NOT NULL DEFAULT 0"_s, u"reminder_mode TEXT DEFAULT 'none'"_s,
                                          u"reminder_prayer TEXT"_s, u"reminder_offset_minutes INTEGER NOT NULL DEFAULT -5"_s,
                                          u"reminder_time TEXT"_s})
            addColumn(t, plans, definition);
    }
    if (oldVersion < 4) {
        // ADD COLUMN cannot declare a column UNIQUE in SQLite, so uniqueness comes from the index.
        // It can be built before the uids are filled in because nulls do not collide.
        addColumn(t, plans, u"uid TEXT"_s);
        t.execute(u"CREATE UNIQUE INDEX IF NOT EXISTS khatmas_uid ON khatmas(uid)"_s);
        // Only rows without a uid get one, so an identifier already stored is not replaced.
        for (const SqlRow& row : t.rawQuery(u"SELECT id FROM khatmas WHERE uid IS NULL ORDER BY id"_s))
            t.rawUpdate(u"UPDATE khatmas SET uid = ? WHERE id = ?"_s, {KhatmaRepository::newUid(), row.value(u"id")});
    }
    // Existing plans take schema 1 and so stay unscoped, as ward plans begin at schema 2.
    if (oldVersion < 5) {
        for (const QString& definition :
             {u"schema INTEGER NOT NULL DEFAULT 1"_s, u"scope_kind TEXT"_s, u"scope_from TEXT"_s, u"scope_to TEXT"_s,
              u"unit TEXT"_s, u"amount INTEGER NOT NULL DEFAULT 0"_s, u"snap TEXT"_s, u"ward_starts TEXT"_s,
              u"done_wards TEXT"_s, u"read_through INTEGER NOT NULL DEFAULT 0"_s, u"cycle INTEGER NOT NULL DEFAULT 0"_s,
              u"mushaf_id TEXT"_s, u"pages_left INTEGER"_s})
            addColumn(t, plans, definition);
        addColumn(t, u"khatma_days"_s, u"wards_done INTEGER NOT NULL DEFAULT 0"_s);
    }
}

OpenOptions KhatmaSchema::openOptions(DatabaseExecution execution)
{
    OpenOptions options;
    options.version = kVersion;
    // The version arguments are ignored here because create() has just one target, the newest
    // layout; upgrade() needs only the version it starts from.
    options.onCreate = [](Transaction& t, int) { create(t); };
    options.onUpgrade = [](Transaction& t, int oldVersion, int) { upgrade(t, oldVersion); };
    options.execution = execution;
    return options;
}

} // namespace sq
