#include "data/tasmee_history/tasmee_history_schema.h"

namespace sq {

namespace {

bool hasUnitColumn(Transaction& t, const QString& name)
{
    for (const SqlRow& row : t.rawQuery(QStringLiteral("PRAGMA table_info(tasmee_units)"))) {
        if (row.text(u"name") == name)
            return true;
    }
    return false;
}

// The names and definitions are constants of this file, never data; a column that is there
// already (a file an earlier build half upgraded) is left as it is.
void addUnitColumn(Transaction& t, const char* name, const char* definition)
{
    const QString column = QString::fromLatin1(name);
    if (hasUnitColumn(t, column))
        return;
    t.execute(QStringLiteral("ALTER TABLE tasmee_units ADD COLUMN ") + column + u' ' + QString::fromLatin1(definition));
}

// The summary reads (stats, trouble spots, stale ayahs) group every ayah row by its ayah and join
// its sitting's start: these two indexes hold every column they read, so neither table is
// visited row by row.
void createSummaryIndexes(Transaction& t)
{
    t.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_units_summary "
                             "ON tasmee_units (surah, ayah, flagged, reason, page, sitting_id)"));
    t.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sittings_id_at ON tasmee_sittings (id, started_at)"));
}

// Each ayah row carries its sitting's start, so the stale and trouble-spot groupings read one
// index in ayah order and never join the sittings. A row whose sitting is gone keeps none and
// stays out of them, as it did when they joined.
void createStartIndex(Transaction& t)
{
    t.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_units_ayah_started "
                             "ON tasmee_units (surah, ayah, sitting_started_at, flagged, reason, page)"));
}

void addSittingStart(Transaction& t)
{
    addUnitColumn(t, "sitting_started_at", "INTEGER");
    t.execute(QStringLiteral("UPDATE tasmee_units SET sitting_started_at = "
                             "(SELECT s.started_at FROM tasmee_sittings s WHERE s.id = tasmee_units.sitting_id)"));
    createStartIndex(t);
}

} // namespace

void TasmeeHistorySchema::create(Transaction& t, int /*version*/)
{
    t.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tasmee_sittings ("
                             "id TEXT PRIMARY KEY, "
                             "started_at INTEGER NOT NULL, "
                             "seconds INTEGER NOT NULL DEFAULT 0, "
                             "title TEXT NOT NULL DEFAULT '', "
                             "subtitle TEXT NOT NULL DEFAULT '', "
                             "first_page INTEGER NOT NULL DEFAULT 0, "
                             "last_page INTEGER NOT NULL DEFAULT 0, "
                             "units INTEGER NOT NULL DEFAULT 0, "
                             "recited INTEGER NOT NULL DEFAULT 0, "
                             "hints INTEGER NOT NULL DEFAULT 0, "
                             "skipped INTEGER NOT NULL DEFAULT 0, "
                             "corrections INTEGER NOT NULL DEFAULT 0, "
                             "has_audio INTEGER NOT NULL DEFAULT 0)"));
    t.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tasmee_units ("
                             "sitting_id TEXT NOT NULL, "
                             "surah INTEGER NOT NULL, "
                             "ayah INTEGER NOT NULL, "
                             "label TEXT NOT NULL DEFAULT '', "
                             "page INTEGER NOT NULL DEFAULT 0, "
                             "reason TEXT NOT NULL DEFAULT 'recited', "
                             "flagged INTEGER NOT NULL DEFAULT 0, "
                             "missed INTEGER NOT NULL DEFAULT 0, "
                             "flags TEXT NOT NULL DEFAULT '', "
                             "verified INTEGER NOT NULL DEFAULT 0, "
                             "word_marks TEXT NOT NULL DEFAULT '', "
                             "clip_start INTEGER NOT NULL DEFAULT 0, "
                             "clip_length INTEGER NOT NULL DEFAULT 0, "
                             "sitting_started_at INTEGER, "
                             "PRIMARY KEY (sitting_id, surah, ayah))"));
    t.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_units_ayah ON tasmee_units (surah, ayah)"));
    t.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_sittings_at ON tasmee_sittings (started_at DESC)"));
    createSummaryIndexes(t);
    createStartIndex(t);
}

void TasmeeHistorySchema::upgrade(Transaction& t, int oldVersion, int /*newVersion*/)
{
    if (oldVersion < 2) {
        addUnitColumn(t, "flags", "TEXT NOT NULL DEFAULT ''");
        addUnitColumn(t, "verified", "INTEGER NOT NULL DEFAULT 0");
    }
    if (oldVersion < 3)
        addUnitColumn(t, "word_marks", "TEXT NOT NULL DEFAULT ''");
    if (oldVersion < 4)
        createSummaryIndexes(t);
    if (oldVersion < 5)
        addSittingStart(t);
}

OpenOptions TasmeeHistorySchema::openOptions(DatabaseExecution execution)
{
    OpenOptions options;
    options.version = kVersion;
    options.onCreate = [](Transaction& t, int version) { create(t, version); };
    options.onUpgrade = [](Transaction& t, int oldVersion, int newVersion) { upgrade(t, oldVersion, newVersion); };
    options.execution = execution;
    return options;
}

} // namespace sq
