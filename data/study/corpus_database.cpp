/*
 * Installs, opens and then shares one read-only database through a memoised future. The
 * constructor only hands the memo its recipe; database() asks the memo for the result and turns a
 * failure into an empty optional, so callers test for a value instead of catching.
 */
#include "data/study/corpus_database.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

namespace sq {

CorpusDb& CorpusDb::instance()
{
    static CorpusDb db;
    return db;
}

PackagedDatabase CorpusDb::packagedDatabase()
{
    PackagedDatabase db;
    db.assetKey = QStringLiteral("assets/data/quran_corpus.db");
    db.fileName = QStringLiteral("quran_corpus.db");
    db.markerName = QStringLiteral("quran_corpus_v1");
    db.markerText = QStringLiteral("1");
    return db;
}

CorpusDb::CorpusDb(PackagedDatabase packaged)
    : m_packaged(std::move(packaged))
    // A failed open is logged once and forgotten, so the next caller copies and opens again.
    , m_memo(
          [this] {
              return installPackagedDatabase(m_packaged)
                  .then([](const QString& path) { return Database::openReadOnly(path); })
                  .unwrap()
                  .then([](QFuture<Database> done) {
                      // Taking the finished future rather than its value lets this step run after
                      // a failure too. The rethrow keeps the result failed, which the Retry policy
                      // needs.
                      try {
                          return done.result();
                      } catch (...) {
                          debugLog(u"[CorpusDb] ", QStringLiteral("failed: ") + exceptionText(std::current_exception()));
                          throw;
                      }
                  });
          },
          MemoFailure::Retry)
{
}

QFuture<std::optional<Database>> CorpusDb::database()
{
    return m_memo.get()
        .then([](const Database& db) { return std::optional<Database>(db); })
        .onFailed([] { return std::optional<Database>(); });
}

} // namespace sq
