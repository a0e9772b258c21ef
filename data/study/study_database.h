#pragma once

// The packaged study databases: the study database "vererivoru_data.db" and the classic i'rab
// database "irab_full.db". A packaged asset cannot be opened in place, so each is copied once
// per version into the folder "db" of the cache folder beside a version marker, and opened
// read-only from there. One open per process: concurrent first callers share it, and a
// failure answers none for the rest of the process (the next start tries again). Nothing is
// ever written to either database.

#include "core/async/memo.h"
#include "core/database/database.h"
#include "data/database_assets/database_assets.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <optional>

namespace sq {

class StudyDatabase
{
public:
    enum class State { Closed, Opening, Open, Failed };

    // `logTag` ("[VererivoruDb] "): when set, the copy, the open and a failure are logged.
    StudyDatabase(PackagedDatabase packaged, QString logTag = {});
    StudyDatabase(const StudyDatabase&) = delete;
    StudyDatabase& operator=(const StudyDatabase&) = delete;

    // The open handle, or none when the database cannot be opened. Never fails.
    QFuture<std::optional<Database>> database();

    State state() const { return m_state.load(); }
    const PackagedDatabase& packaged() const { return m_packaged; }
    // The working copy's path once the folder is known (after the first open), else empty.
    QString filePath() const;

private:
    QFuture<std::optional<Database>> open();

    PackagedDatabase m_packaged;
    QString m_logTag;
    std::atomic<State> m_state{State::Closed};
    mutable std::mutex m_mutex;
    QString m_path;
    Memo<std::optional<Database>> m_memo;
};

// The study database: every study repository's handle.
class VererivoruDb : public StudyDatabase
{
public:
    static VererivoruDb& instance();
    // The packaged database and its marker ("vererivoru_db_v9"; a rewrite deletes v1..v8).
    static PackagedDatabase packagedDatabase();
    VererivoruDb();
};

// The classic i'rab database, the one IrabClassicRepository reads.
class IrabClassicDb : public StudyDatabase
{
public:
    static IrabClassicDb& instance();
    static PackagedDatabase packagedDatabase();
    IrabClassicDb();
};

QString studyDatabaseStateName(StudyDatabase::State state);

} // namespace sq
