/*
 * Creates the ayah_notes table in a new file and brings older files up to the current version.
 * openOptions() hands create and upgrade to the database layer as hooks. An upgrade adds the
 * colour column where it is lacking and, from version 1, rewrites the rows under their remapped
 * ayah numbers. The remap must run once only: a second pass would take 2:180, already moved to
 * 179, on to 178.
 */
#include "data/quran_notes/quran_notes_schema.h"

#include "data/quran_notes/ayah_mark.h"

#include <QtCore/QHash>
#include <QtCore/QList>

namespace sq {

namespace {

// Old ayah numbers that moved: within a surah the first range holding the ayah applies;
// other ayahs and unlisted surahs keep their numbers.
struct RemapRange
{
    int surah;
    // Both ends of the range are inclusive.
    int first;
    int last;
    int offset;
};

// Rows with offset 0 give the same result as no row. Two old ayahs can land on one new number:
// 2:178 stays and 2:179 becomes 178, which is why the remap has to merge.
constexpr RemapRange kVersion1Remap[] = {
    {2, 1, 178, 0}, {2, 179, 199, -1}, {2, 200, 253, 0}, {2, 254, 256, -1}, {2, 257, 285, 0},
    {11, 1, 81, 0}, {11, 82, 82, -1}, {11, 83, 120, 0}, {11, 121, 121, +1},
    {14, 1, 22, 0}, {14, 23, 26, +1}, {14, 27, 54, 0},
    {18, 1, 22, 0}, {18, 23, 24, -1}, {18, 25, 32, 0}, {18, 33, 35, -1}, {18, 36, 83, 0}, {18, 84, 84, -1},
    {18, 85, 105, 0},
    {19, 1, 40, 0}, {19, 41, 99, -1},
    {20, 1, 86, 0}, {20, 87, 87, +1}, {20, 88, 134, 0},
    {26, 1, 210, 0}, {26, 211, 226, +1},
    {30, 1, 1, 0}, {30, 2, 2, +1}, {30, 3, 54, 0}, {30, 55, 59, +1},
    {35, 1, 43, 0}, {35, 44, 46, -1},
    {37, 1, 167, 0}, {37, 168, 182, -1},
    {39, 1, 16, 0}, {39, 17, 19, -1}, {39, 20, 72, 0},
    {40, 1, 53, 0}, {40, 54, 57, +1}, {40, 58, 71, 0}, {40, 72, 72, -1}, {40, 73, 84, 0},
    {44, 1, 41, 0}, {44, 42, 42, +1}, {44, 43, 56, 0},
    {56, 1, 20, 0}, {56, 21, 25, -1}, {56, 26, 27, 0}, {56, 28, 29, -1}, {56, 30, 99, 0},
    {58, 1, 20, 0}, {58, 21, 21, +1},
    {65, 1, 2, 0}, {65, 3, 10, -1}, {65, 11, 12, 0},
    {67, 1, 9, 0}, {67, 10, 31, -1},
    {71, 1, 24, 0}, {71, 25, 25, -1}, {71, 26, 30, 0},
    {73, 1, 1, 0}, {73, 2, 16, +1}, {73, 17, 18, +2},
    {74, 1, 40, 0}, {74, 41, 55, +1},
    {80, 1, 24, 0}, {80, 25, 42, -1},
    {81, 1, 26, 0}, {81, 27, 29, -1},
    {86, 1, 15, 0}, {86, 16, 17, -1},
    {91, 1, 14, 0}, {91, 15, 15, +1},
    {99, 1, 6, 0}, {99, 7, 9, -1},
    {103, 1, 1, 0}, {103, 2, 2, +1}, {103, 3, 3, 0},
};

// Looks before adding, as SQLite refuses to add a column that exists. A NOT NULL column added to a
// filled table needs a default, so older marks take colour 0.
void addColourColumn(Transaction& t)
{
    const SqlRows columns = t.rawQuery(QStringLiteral("PRAGMA table_info(ayah_notes)"));
    for (const SqlRow& column : columns)
        if (column.text(u"name") == QStringLiteral("colour"))
            return;
    t.execute(QStringLiteral("ALTER TABLE ayah_notes ADD COLUMN colour INTEGER NOT NULL DEFAULT 0"));
}

// A row under its new number, held in memory between the delete and the reinsert.
struct MergedNote
{
    int surah;
    int ayah;
    QString note;
    qint64 updatedAt;
};

// Reads the rows, empties the table and inserts again, as moving rows in place could hit the
// primary key: 2:254 becomes 253 while an old 2:253 may still stand there.
void remapFromVersion1(Transaction& t, const std::function<void()>& afterDelete)
{
    // In rowid order, so that the notes of merged ayahs join the same way every time.
    const SqlRows rows =
        t.rawQuery(QStringLiteral("SELECT surah, ayah, note, updated_at FROM ayah_notes ORDER BY rowid"));
    QList<MergedNote> merged; // in the order the new keys were first met
    QHash<QString, qsizetype> byKey;
    for (const SqlRow& row : rows) {
        // Reads a null note as empty; a row without an integer surah and ayah throws and so fails
        // the upgrade.
        const AyahMark old = AyahMark::fromRow(row);
        const int ayah = QuranNotesSchema::remapVersion1Ayah(old.surah, old.ayah);
        const qint64 time = old.updatedAtMs;
        const QString key = AyahMark::idOf(old.surah, ayah);
        const auto found = byKey.constFind(key);
        if (found == byKey.cend()) {
            // The size before the append is the index the new entry will get, so this line must
            // come first.
            byKey.insert(key, merged.size());
            merged.append({old.surah, ayah, old.note, time});
            continue;
        }
        MergedNote& earlier = merged[*found];
        // "a" and "b" join with a blank line between; when one is empty the other stands alone,
        // with no stray break.
        if (!earlier.note.isEmpty() && !old.note.isEmpty())
            earlier.note += QStringLiteral("\n\n") + old.note;
        else if (earlier.note.isEmpty())
            earlier.note = old.note;
        // The merged mark counts as changed when the later of its parts was: 5 and 9 give 9.
        earlier.updatedAt = std::max(earlier.updatedAt, time);
    }
    t.execute(QStringLiteral("DELETE FROM ayah_notes"));
    if (afterDelete)
        afterDelete();
    for (const MergedNote& m : std::as_const(merged))
        t.rawInsert(QStringLiteral("INSERT INTO ayah_notes (surah, ayah, note, updated_at) VALUES (?, ?, ?, ?)"),
                    {m.surah, m.ayah, m.note, m.updatedAt});
}

} // namespace

void QuranNotesSchema::create(Transaction& t, int)
{
    t.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ayah_notes ("
                             "surah INTEGER NOT NULL, "
                             "ayah INTEGER NOT NULL, "
                             "note TEXT NOT NULL DEFAULT '', "
                             "colour INTEGER NOT NULL DEFAULT 0, "
                             "updated_at INTEGER NOT NULL, "
                             "PRIMARY KEY (surah, ayah))"));
}

void QuranNotesSchema::upgrade(Transaction& t, int oldVersion, int newVersion,
                               const std::function<void()>& afterRemapDelete)
{
    // A version-1 file takes both steps, a version-2 file only this one.
    if (oldVersion < 3 && newVersion > 2)
        addColourColumn(t);
    if (oldVersion < 2)
        remapFromVersion1(t, afterRemapDelete);
}

int QuranNotesSchema::remapVersion1Ayah(int surah, int ayah)
{
    // 73:17 falls in the range 17 to 18 with offset +2 and gives 19.
    for (const RemapRange& range : kVersion1Remap)
        if (range.surah == surah && ayah >= range.first && ayah <= range.last)
            return ayah + range.offset;
    return ayah;
}

OpenOptions QuranNotesSchema::openOptions(DatabaseExecution execution)
{
    OpenOptions options;
    options.version = kVersion;
    options.onCreate = [](Transaction& t, int version) { create(t, version); };
    options.onUpgrade = [](Transaction& t, int oldVersion, int newVersion) { upgrade(t, oldVersion, newVersion); };
    options.execution = execution;
    return options;
}

} // namespace sq
