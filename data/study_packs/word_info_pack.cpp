/*
 * Answers a word lookup by waiting for the pack's database, running one joined query on it and
 * turning the first row into a `WordInfo`. Download, state and storage are left to the wrapped
 * `StudyPack`, whose state signal is passed on. The two column helpers throw `DatabaseError` on an
 * unexpected type, and the end of the lookup chain turns a failure into a logged empty answer.
 */
#include "data/study_packs/word_info_pack.h"

#include "core/async/ready_future.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"


namespace sq {

using namespace Qt::StringLiterals;

namespace {

// A text column, or the empty text for null; another type fails the read.
QString wordInfoText(const SqlRow& row, QStringView column)
{
    const QVariant value = row.value(column);
    switch (sqlTypeOf(value)) {
    case SqlType::Null: return {};
    case SqlType::Text: return value.toString();
    default: throw DatabaseError(0, u"column "_s + column.toString() + u" is not text"_s);
    }
}

// Checks only: the value is dropped, so the call serves to fail the read of a malformed row.
void wordInfoInteger(const SqlRow& row, QStringView column)
{
    if (!row.integer(column))
        throw DatabaseError(0, u"column "_s + column.toString() + u" is not an integer"_s);
}

} // namespace

StudyPackSpec wordInfoPackSpec()
{
    StudyPackSpec spec;
    spec.name = u"word_info"_s;
    spec.databaseName = u"word_info.db"_s;
    spec.logTag = u"[WordInfoPack] "_s;
    // The query in `word` reads these same tables and columns by name, so the two must change
    // together.
    spec.tables = {{u"words"_s, {u"surah"_s, u"ayah"_s, u"word"_s, u"hafs_ayah"_s, u"hafs_word"_s, u"hafs_text"_s,
                                 u"meaning"_s, u"irab"_s, u"sarf"_s}},
                   {u"texts"_s, {u"id"_s, u"text"_s}}};
    return spec;
}

DownloadableWordInfoPack::DownloadableWordInfoPack(StudyPack::Ports ports, QObject* parent)
    : WordInfoPack(parent)
    , m_pack(wordInfoPackSpec(), std::move(ports))
{
    connect(&m_pack, &StudyPack::stateChanged, this, &WordInfoPack::stateChanged);
}

QFuture<std::optional<WordInfo>> DownloadableWordInfoPack::word(int surah, int ayah, int word)
{
    // Copied by value for the failure handler, so that the chain captures no `this` and does not
    // depend on this object while it waits.
    const QString tag = m_pack.spec().logTag;
    return m_pack.database()
        .then([surah, ayah, word](const std::optional<Database>& db) -> QFuture<std::optional<WordInfo>> {
            if (!db)
                return readyFuture(std::optional<WordInfo>());
            // `meaning`, `irab` and `sarf` in `words` are ids into `texts`. The left joins keep
            // the word's row when an id is null or unmatched; that text then reads as null and
            // becomes empty. The aliases are the names the row is read by below.
            return db->rawQuery(u"SELECT w.hafs_ayah, w.hafs_word, w.hafs_text, m.text AS meaning, i.text AS irab, "
                                "s.text AS sarf\n"
                                "FROM words w\n"
                                "LEFT JOIN texts m ON m.id = w.meaning\n"
                                "LEFT JOIN texts i ON i.id = w.irab\n"
                                "LEFT JOIN texts s ON s.id = w.sarf\n"
                                "WHERE w.surah = ? AND w.ayah = ? AND w.word = ?"_s,
                                {surah, ayah, word})
                .then([](const SqlRows& rows) -> std::optional<WordInfo> {
                    if (rows.isEmpty())
                        return std::nullopt;
                    const SqlRow& row = rows.first();
                    wordInfoInteger(row, u"hafs_ayah");
                    wordInfoInteger(row, u"hafs_word");
                    return WordInfo{wordInfoText(row, u"meaning"), wordInfoText(row, u"irab"), wordInfoText(row, u"sarf"),
                                    wordInfoText(row, u"hafs_text")};
                });
        })
        .unwrap()
        .onFailed([tag] {
            // Placed after `unwrap`, so it receives a failure of the database future, of the query
            // or of the column checks alike.
            debugLog(tag, u"read failed: "_s + exceptionText(std::current_exception()));
            return std::optional<WordInfo>();
        });
}

DownloadableWordInfoPack& DownloadableWordInfoPack::instance()
{
    // Allocated once and not deleted here, so no static destructor runs for it at exit.
    static DownloadableWordInfoPack* pack = new DownloadableWordInfoPack(studyPackAppPorts());
    return *pack;
}

} // namespace sq
