#pragma once

// The packaged corpus database "quran_corpus.db": copied once per install into the folder "db"
// of the cache folder beside its marker "quran_corpus_v1" (both present: used as they are;
// else the copy is made again and the marker written with "1"), then opened read-only and
// kept open for the process. Concurrent first callers share one open; a failed copy or open
// is logged ("[CorpusDb] failed: " and the error), answers none and is tried again by the
// next call. Nothing is ever written to the database.

#include "core/async/memo.h"
#include "core/database/database.h"
#include "data/database_assets/database_assets.h"

#include <QtCore/QFuture>

#include <optional>

namespace sq {

class CorpusDb
{
public:
    static CorpusDb& instance();
    // The packaged database and its marker.
    static PackagedDatabase packagedDatabase();

    explicit CorpusDb(PackagedDatabase packaged = packagedDatabase());
    CorpusDb(const CorpusDb&) = delete;
    CorpusDb& operator=(const CorpusDb&) = delete;

    // The open database, or none when it cannot be copied or opened. Never fails.
    QFuture<std::optional<Database>> database();

private:
    PackagedDatabase m_packaged;
    Memo<Database> m_memo;
};

} // namespace sq
