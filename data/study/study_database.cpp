/*
 * Opens each packaged study database at most once per object and shares the outcome. database()
 * goes through a memo whose factory, open(), discards a legacy copy, installs the packaged file
 * and opens it read-only. That chain publishes its progress in m_state, an atomic, and m_path,
 * guarded by a mutex, so both can be read while it runs.
 */
#include "data/study/study_database.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QDir>

namespace sq {

// The memo's factory captures `this`, which is why the class cannot be copied. It reads m_packaged
// only when it runs, so the tag set in the body below is already in place.
StudyDatabase::StudyDatabase(PackagedDatabase packaged, QString logTag)
    : m_packaged(std::move(packaged))
    , m_logTag(std::move(logTag))
    , m_memo([this] { return open(); }, MemoFailure::Keep)
{
    m_packaged.writtenLogTag = m_logTag;
}

QFuture<std::optional<Database>> StudyDatabase::database()
{
    return m_memo.get();
}

// The open chain may write the path from another thread, hence the lock. The path is set once the
// copy is installed, so it remains even if the open then fails.
QString StudyDatabase::filePath() const
{
    std::lock_guard lock(m_mutex);
    return m_path;
}

QFuture<std::optional<Database>> StudyDatabase::open()
{
    m_state = State::Opening;
    const PackagedDatabase packaged = m_packaged;
    // The memo outlives every caller (the openers live for the process, or for a test that
    // waits for them), so the chain may come back to `this`.
    return discardLegacyDocumentsCopy(packaged.fileName)
        .then([packaged] { return installPackagedDatabase(packaged); })
        .unwrap()
        .then([this](const QString& path) {
            {
                // The lock covers the assignment only and is released before the open starts.
                std::lock_guard lock(m_mutex);
                m_path = path;
            }
            return Database::openReadOnly(path);
        })
        .unwrap()
        .then([this](QFuture<Database> done) -> std::optional<Database> {
            // Taking the future instead of its value makes this step run after a failure too.
            // result() rethrows an error from any earlier step, so a failed discard, copy or open
            // all end as none, which the memo keeps.
            try {
                Database db = done.result();
                m_state = State::Open;
                if (!m_logTag.isEmpty())
                    debugLog(m_logTag, QStringLiteral("Opened successfully"));
                return db;
            } catch (...) {
                m_state = State::Failed;
                if (!m_logTag.isEmpty())
                    debugLog(m_logTag, QStringLiteral("FAILED to open: ") + exceptionText(std::current_exception()));
                return std::nullopt;
            }
        });
}

namespace {

// The asset key follows from the file name: "irab_full.db" is read from
// "assets/data/irab_full.db".
PackagedDatabase packagedAsset(const char* fileName, const char* markerName, const char* markerText)
{
    PackagedDatabase db;
    db.fileName = QString::fromLatin1(fileName);
    db.assetKey = QStringLiteral("assets/data/") + db.fileName;
    db.markerName = QString::fromLatin1(markerName);
    db.markerText = QString::fromLatin1(markerText);
    return db;
}

} // namespace

VererivoruDb& VererivoruDb::instance()
{
    static VererivoruDb db;
    return db;
}

PackagedDatabase VererivoruDb::packagedDatabase()
{
    PackagedDatabase db = packagedAsset("vererivoru_data.db", "vererivoru_db_v9", "9");
    // The marker name, its text and this upper bound belong together: moving to v10 means listing
    // v1 to v9 here.
    for (int version = 1; version <= 8; ++version)
        db.olderMarkers << QStringLiteral("vererivoru_db_v%1").arg(version);
    return db;
}

VererivoruDb::VererivoruDb()
    : StudyDatabase(packagedDatabase(), QStringLiteral("[VererivoruDb] "))
{
}

IrabClassicDb& IrabClassicDb::instance()
{
    static IrabClassicDb db;
    return db;
}

PackagedDatabase IrabClassicDb::packagedDatabase()
{
    return packagedAsset("irab_full.db", "irab_full_db_v1", "1");
}

IrabClassicDb::IrabClassicDb()
    : StudyDatabase(packagedDatabase())
{
}

QString studyDatabaseStateName(StudyDatabase::State state)
{
    // With no default case, a compiler can warn when a new state is left out; a value outside the
    // enum gives an empty text.
    switch (state) {
    case StudyDatabase::State::Closed: return QStringLiteral("closed");
    case StudyDatabase::State::Opening: return QStringLiteral("opening");
    case StudyDatabase::State::Open: return QStringLiteral("open");
    case StudyDatabase::State::Failed: return QStringLiteral("failed");
    }
    return {};
}

} // namespace sq
