/*
 * Keeps the ayah marks in an SQLite file and answers on futures. Each read or write starts from
 * database(), which opens the file on first use, and continues in a chained step. saveMark,
 * deleteMark and restoreMark go through write(), which runs their work in a transaction and raises
 * the revision once it has succeeded. getMarkIndex turns a database failure into an empty map,
 * while the others pass it on.
 */
#include "data/quran_notes/quran_notes_repository.h"

#include "core/folders/app_folders.h"
#include "core/platform/debug_log.h"
#include "core/platform/platform_flags.h"
#include "data/quran_notes/quran_notes_schema.h"

#include <QtCore/QDir>

namespace sq {

namespace {

const QString kTable = QStringLiteral("ayah_notes");
const QString kAyahWhere = QStringLiteral("surah = ? AND ayah = ?");
// Surah and ayah are the table's primary key, so REPLACE removes the ayah's earlier row. Nothing
// of that row survives, hence every column is given.
const QString kReplace = QStringLiteral(
    "INSERT OR REPLACE INTO ayah_notes (surah, ayah, note, colour, updated_at) VALUES (?, ?, ?, ?, ?)");

// Kept for the whole run once created; never destroyed, as its users are not.
QuranNotesRepository*& sharedSlot()
{
    static QuranNotesRepository* repository = nullptr;
    return repository;
}

QList<AyahMark> marksOf(const SqlRows& rows)
{
    QList<AyahMark> marks;
    marks.reserve(rows.size());
    for (const SqlRow& row : rows)
        marks.append(AyahMark::fromRow(row));
    return marks;
}

} // namespace

QuranNotesRepository::QuranNotesRepository(QString path, Clock& clock, DatabaseExecution execution, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_clock(clock)
    , m_execution(execution)
    , m_database([this] {
        return Database::open(m_path.isEmpty() ? defaultPath() : m_path, QuranNotesSchema::openOptions(m_execution));
    })
{
}

QuranNotesRepository::~QuranNotesRepository() = default;

QuranNotesRepository& QuranNotesRepository::shared()
{
    QuranNotesRepository*& slot = sharedSlot();
    if (!slot)
        slot = new QuranNotesRepository;
    return *slot;
}

void QuranNotesRepository::installSharedForTesting(std::unique_ptr<QuranNotesRepository> repository)
{
    QuranNotesRepository*& slot = sharedSlot();
    // References taken from shared() before this call are dead after it, so a test must not keep
    // one across it.
    delete slot;
    slot = repository.release();
}

QString QuranNotesRepository::defaultPath()
{
    const QString folder = kIsWindows ? AppFolders::documents() : AppFolders::appSupport();
    return QDir(folder).filePath(QLatin1String(kFileName));
}

QFuture<QList<AyahMark>> QuranNotesRepository::getAllMarks()
{
    // The query returns a future of its own; unwrap() flattens the nested pair so that marksOf
    // receives the rows.
    return database()
        .then([](Database db) { return db.query(kTable, {.orderBy = QStringLiteral("updated_at DESC")}); })
        .unwrap()
        .then(marksOf);
}

QFuture<QHash<QString, AyahMark>> QuranNotesRepository::getMarkIndex()
{
    return database()
        .then([](Database db) { return db.query(kTable); })
        .unwrap()
        .then([](const SqlRows& rows) {
            QHash<QString, AyahMark> index;
            index.reserve(rows.size());
            for (const SqlRow& row : rows) {
                AyahMark mark = AyahMark::fromRow(row);
                index.insert(mark.id(), std::move(mark));
            }
            return index;
        })
        .onFailed([](const DatabaseError& error) {
            // The caller sees the same empty map as for a table without marks; this log line tells
            // the two apart.
            debugLog(u"[QuranNotes] ", QStringLiteral("marks not loaded: ") + error.message());
            return QHash<QString, AyahMark>();
        });
}

QFuture<std::optional<AyahMark>> QuranNotesRepository::getMark(int surah, int ayah)
{
    return database()
        .then([surah, ayah](Database db) {
            return db.query(kTable, {.where = kAyahWhere, .whereArgs = {surah, ayah}, .limit = 1});
        })
        .unwrap()
        .then([](const SqlRows& rows) -> std::optional<AyahMark> {
            if (rows.isEmpty())
                return std::nullopt;
            return AyahMark::fromRow(rows.first());
        });
}

QFuture<void> QuranNotesRepository::saveMark(int surah, int ayah, int colour, const QString& note)
{
    // Read at the call and not inside the transaction, so a slow first open does not shift the
    // stamp.
    const qint64 now = m_clock.nowMs();
    const QString trimmed = note.trimmed();
    return write([=](Transaction& t) { t.rawInsert(kReplace, {surah, ayah, trimmed, colour, now}); });
}

QFuture<void> QuranNotesRepository::deleteMark(int surah, int ayah)
{
    return write([=](Transaction& t) { t.deleteRows(kTable, kAyahWhere, {surah, ayah}); });
}

QFuture<void> QuranNotesRepository::restoreMark(const AyahMark& mark)
{
    // The mark is captured by value, as the work may run after the caller's own mark is gone.
    return write([mark](Transaction& t) {
        t.rawInsert(kReplace, {mark.surah, mark.ayah, mark.note, mark.colour, mark.updatedAtMs});
    });
}

// The final step has the store as its context, so it runs on the store's thread and is dropped if
// the store is destroyed first. A failed transaction skips it.
QFuture<void> QuranNotesRepository::write(std::function<void(Transaction&)> work)
{
    return database()
        .then([work = std::move(work)](Database db) { return db.transaction(work); })
        .unwrap()
        .then(this, [this] { bumpRevision(); });
}

void QuranNotesRepository::bumpRevision()
{
    // Counted up before the signal, so that a slot reads the new number.
    ++m_revision;
    emit revisionChanged();
}

} // namespace sq
