/*
 * Reads the corpus tables and turns their rows into records, with Arabic display text cleaned on
 * the way out. Lookups of roots, names and chapters go through readCorpusList, while places and
 * words go through readStudy. The place queries share placesWithRows, which counts raw rows as
 * well as kept places so that paging stays exact. words() is the one read that starts from the
 * edition's numbering: it converts to Hafs ayahs, loads words and relations separately and joins
 * them in memory.
 */
#include "data/study/quran_corpus_repository.h"

#include "data/study/corpus_database.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The list reads pass a query error (or a row of the wrong type) on to the caller; without a
// database they answer their empty value.
template <class R>
QFuture<R> readCorpusList(const StudyHandle& handle, std::function<R(Transaction&)> work)
{
    // Both branches of the step return a future, a ready one when there is no database, so unwrap
    // is needed to give callers a single level.
    return handle()
        .then([work = std::move(work)](const std::optional<Database>& db) -> QFuture<R> {
            if (!db)
                return readyFuture(R());
            return db->transaction(work);
        })
        .unwrap();
}

int corpusInt(const SqlRow& row, QStringView column)
{
    // A required number is not allowed to fall back to 0. The exception leaves the work function,
    // so one bad row fails the whole read and not just its own record.
    const std::optional<int> value = optionalInt(row, column);
    if (!value)
        throw StudyRowError(u"column "_s + column.toString() + u" is not a required integer"_s);
    return *value;
}

// The root is kept as stored, without cleaning, because root(), rootForms() and rootPlaces()
// compare it with the stored column; a cleaned spelling might no longer match.
CorpusRoot corpusRootOf(const SqlRow& row)
{
    return {requiredText(row, u"root"), corpusInt(row, u"occurrences"), corpusInt(row, u"ayahs"),
            corpusInt(row, u"surahs")};
}

NahwChapter nahwChapterOf(const SqlRow& row)
{
    return {corpusInt(row, u"id"), requiredText(row, u"title"), optionalText(row, u"definition"),
            optionalText(row, u"explanation"), corpusInt(row, u"occurrences")};
}

std::optional<QString> cleanedCorpusColumn(const SqlRow& row, QStringView column)
{
    // None stays none, so a missing lemma is not turned into an empty one.
    const std::optional<QString> text = optionalText(row, column);
    return text ? std::optional<QString>(cleanCorpusText(*text)) : std::nullopt;
}

// A JSON member that is a text, none when null or missing; another type fails the segment list.
std::optional<QString> segmentText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if (!value.isString())
        throw StudyRowError(u"segment member "_s + key + u" is not text"_s);
    return value.toString();
}

} // namespace

StudyHandle corpusHandle()
{
    // The shared instance is reached when the handle is called, not when it is made, so building a
    // repository does not open the database.
    return [] { return CorpusDb::instance().database(); };
}

const QString& QuranCorpusRepository::letterOrder()
{
    // A letter's position here is its sort rank, and the four alef forms take the first places.
    // sortedLetters looks up single characters, so each letter must stay one UTF-16 unit.
    static const QString order = u"اأإآبتثجحخدذرزسشصضطظعغفقكلمنهوي"_s;
    return order;
}

QuranCorpusRepository::QuranCorpusRepository(StudyHandle handle)
    : m_handle(std::move(handle))
{
}

QStringList QuranCorpusRepository::sortedLetters(QStringList letters)
{
    const QString& order = letterOrder();
    // ا ranks 0 and ب ranks 4. A letter that is missing from the order, or a text that is not
    // exactly one character, ranks as the order's size, 31, and so lands after the known letters.
    const auto rank = [&order](const QString& letter) {
        const qsizetype at = letter.size() == 1 ? order.indexOf(letter.front()) : -1;
        return at < 0 ? order.size() : at;
    };
    // Stable, because unknown letters share one rank and would otherwise change places among
    // themselves.
    std::stable_sort(letters.begin(), letters.end(),
                     [&rank](const QString& a, const QString& b) { return rank(a) < rank(b); });
    return letters;
}

QFuture<QStringList> QuranCorpusRepository::rootLetters()
{
    return readCorpusList<QStringList>(m_handle, [](Transaction& tx) {
        QStringList letters;
        // The query asks for no order; sortedLetters supplies it.
        for (const SqlRow& row : tx.rawQuery(u"SELECT DISTINCT letter FROM roots"_s))
            letters << requiredText(row, u"letter");
        return sortedLetters(letters);
    });
}

QFuture<QList<CorpusRoot>> QuranCorpusRepository::roots(const QString& letter)
{
    return readCorpusList<QList<CorpusRoot>>(m_handle, [letter](Transaction& tx) {
        QList<CorpusRoot> out;
        // The database sorts the roots here, so letterOrder has no influence on the order within a
        // letter.
        for (const SqlRow& row : tx.query(u"roots"_s, {.where = u"letter = ?"_s, .whereArgs = {letter}, .orderBy = u"root"_s}))
            out << corpusRootOf(row);
        return out;
    });
}

QFuture<std::optional<CorpusRoot>> QuranCorpusRepository::root(const QString& root)
{
    return readCorpusList<std::optional<CorpusRoot>>(m_handle, [root](Transaction& tx) -> std::optional<CorpusRoot> {
        const SqlRows rows = tx.query(u"roots"_s, {.where = u"root = ?"_s, .whereArgs = {root}});
        if (rows.isEmpty())
            return std::nullopt;
        return corpusRootOf(rows.first());
    });
}

QFuture<QList<CorpusRootForm>> QuranCorpusRepository::rootForms(const QString& root)
{
    return readCorpusList<QList<CorpusRootForm>>(m_handle, [root](Transaction& tx) {
        QList<CorpusRootForm> out;
        for (const SqlRow& row :
             tx.query(u"root_forms"_s, {.where = u"root = ?"_s, .whereArgs = {root}, .orderBy = u"occurrences DESC"_s}))
            out.append({cleanCorpusText(requiredText(row, u"form")), corpusInt(row, u"occurrences")});
        return out;
    });
}

QFuture<QList<CorpusName>> QuranCorpusRepository::names()
{
    return readCorpusList<QList<CorpusName>>(m_handle, [](Transaction& tx) {
        QList<CorpusName> out;
        // The sort column decides first; the count only orders names that share a sort value. The
        // chapters below use the same rule.
        for (const SqlRow& row : tx.query(u"names"_s, {.orderBy = u"sort, occurrences DESC"_s})) {
            out.append({corpusInt(row, u"id"), cleanCorpusText(requiredText(row, u"name")), optionalText(row, u"description"),
                        corpusInt(row, u"occurrences"), corpusInt(row, u"ayahs")});
        }
        return out;
    });
}

QFuture<QList<NahwChapter>> QuranCorpusRepository::nahwChapters()
{
    return readCorpusList<QList<NahwChapter>>(m_handle, [](Transaction& tx) {
        QList<NahwChapter> out;
        for (const SqlRow& row : tx.query(u"nahw_chapters"_s, {.orderBy = u"sort, occurrences DESC"_s}))
            out << nahwChapterOf(row);
        return out;
    });
}

QFuture<std::optional<NahwChapter>> QuranCorpusRepository::nahwChapter(int chapterId)
{
    return readCorpusList<std::optional<NahwChapter>>(m_handle,
                                                      [chapterId](Transaction& tx) -> std::optional<NahwChapter> {
        const SqlRows rows = tx.query(u"nahw_chapters"_s, {.where = u"id = ?"_s, .whereArgs = {chapterId}});
        if (rows.isEmpty())
            return std::nullopt;
        return nahwChapterOf(rows.first());
    });
}

// The rows count and the places list can differ: 50 rows of which 2 lie in Hafs 1:1 give rows 50
// and 48 places. A pager has to advance its offset by rows; advancing by the number of places
// would read the last 2 rows again.
QFuture<QuranCorpusRepository::NahwPage> QuranCorpusRepository::placesWithRows(const QString& sql,
                                                                               const QVariantList& args,
                                                                               bool withLemma) const
{
    return readStudy<NahwPage>(m_handle, [sql, args, withLemma](Transaction& tx) {
        NahwPage out;
        for (const SqlRow& row : tx.rawQuery(sql, args)) {
            // Counted before the skip below, since the database's OFFSET counts skipped rows too.
            ++out.rows;
            const int surah = corpusInt(row, u"surah");
            const int ayah = corpusInt(row, u"ayah");
            // The basmala of the opening surah is not a place of the edition's text.
            if (surah == 1 && ayah == 1)
                continue;
            // The lemma column is read only on request, because the name and chapter queries do
            // not select it.
            out.places.append({surah, ayah, corpusInt(row, u"word"), cleanCorpusText(requiredText(row, u"text")),
                               withLemma ? cleanedCorpusColumn(row, u"lemma") : std::nullopt});
        }
        return out;
    });
}

QFuture<QList<CorpusPlace>> QuranCorpusRepository::places(const QString& sql, const QVariantList& args,
                                                          bool withLemma) const
{
    // The raw row count is dropped here, which suits queries that read everything at once.
    return placesWithRows(sql, args, withLemma).then([](const NahwPage& page) { return page.places; });
}

QFuture<QList<CorpusPlace>> QuranCorpusRepository::rootPlaces(const QString& root)
{
    // The inner join supplies the word's text and lemma, and a place without a matching row in
    // words drops out. The ordering gives the places in mushaf order.
    return places(u"SELECT p.surah, p.ayah, p.word, w.text, w.lemma FROM root_places p\n"
                  "JOIN words w ON w.surah = p.surah AND w.ayah = p.ayah AND w.word = p.word\n"
                  "WHERE p.root = ? ORDER BY p.surah, p.ayah, p.word"_s,
                  {root}, true);
}

QFuture<QList<CorpusPlace>> QuranCorpusRepository::namePlaces(int nameId)
{
    return places(u"SELECT p.surah, p.ayah, p.word, w.text FROM name_places p\n"
                  "JOIN words w ON w.surah = p.surah AND w.ayah = p.ayah AND w.word = p.word\n"
                  "WHERE p.name_id = ? ORDER BY p.surah, p.ayah, p.word"_s,
                  {nameId}, false);
}

QFuture<QList<CorpusPlace>> QuranCorpusRepository::nahwPlaces(int chapterId, int offset)
{
    // Returns the places without the row count, so a caller that goes on to further pages needs
    // nahwPage instead.
    return nahwPage(chapterId, offset).then([](const NahwPage& page) { return page.places; });
}

QFuture<QuranCorpusRepository::NahwPage> QuranCorpusRepository::nahwPage(int chapterId, int offset)
{
    // The fixed order is what makes LIMIT and OFFSET pages fit together; without it, rows could
    // repeat or go missing between pages. The arguments must stay in the order of the
    // placeholders: chapter, page size, offset. The next page starts at offset plus the returned
    // rows, and a successful read with fewer rows than kNahwPageSize has reached the end.
    return placesWithRows(u"SELECT p.surah, p.ayah, p.word, w.text FROM nahw_places p\n"
                          "JOIN words w ON w.surah = p.surah AND w.ayah = p.ayah AND w.word = p.word\n"
                          "WHERE p.chapter_id = ? ORDER BY p.surah, p.ayah, p.word LIMIT ? OFFSET ?"_s,
                          {chapterId, kNahwPageSize, offset}, false);
}

QList<CorpusSegment> QuranCorpusRepository::parseSegments(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    QList<CorpusSegment> out;
    // All or nothing: an array with one good object followed by a number gives an empty list, not
    // one segment, so a word is never shown with part of its segments. The row error is caught
    // here so that it does not fail the surrounding read of the ayah.
    try {
        for (const QJsonValue& value : doc.array()) {
            if (!value.isObject())
                return {};
            const QJsonObject object = value.toObject();
            out.append({cleanCorpusText(segmentText(object, u"text"_s).value_or(QString())), segmentText(object, u"pos_ar"_s),
                        segmentText(object, u"features_ar"_s)});
        }
    } catch (const StudyRowError&) {
        return {};
    }
    return out;
}

QFuture<QList<CorpusWord>> QuranCorpusRepository::words(int surah, int ayah)
{
    const QList<int> hafs = hafsAyahsOf(surah, ayah);
    // An ayah with no Hafs counterpart has no words in the corpus. Returning early also avoids a
    // query with an empty IN list.
    if (hafs.isEmpty())
        return readyFuture(QList<CorpusWord>());
    return readStudy<QList<CorpusWord>>(m_handle, [surah, hafs](Transaction& tx) {
        // The same placeholders and arguments serve both queries. For Hafs ayahs 3 and 4 that is
        // two placeholders in the IN list and three arguments, the surah first; the counts must
        // agree in each statement.
        const QString marks = studyPlaceholders(hafs.size());
        const QVariantList args = studyArguments(surah, hafs);
        const SqlRows wordRows =
            tx.rawQuery(u"SELECT * FROM words WHERE surah = ? AND ayah IN ("_s + marks + u") ORDER BY ayah, word"_s, args);
        const SqlRows relationRows = tx.rawQuery(u"SELECT ayah, word, relation_ar, chapter_id, part FROM word_relations\n"
                                                 "WHERE surah = ? AND ayah IN ("_s
                                                     + marks + u")"_s,
                                                 args);
        // Relations are read once for the whole ayah and grouped by word, which spares a query per
        // word.
        QHash<QString, QList<CorpusRelation>> relations;
        for (const SqlRow& row : relationRows) {
            // The colon keeps ayah 1 word 23, "1:23", apart from ayah 12 word 3, "12:3".
            const QString key = QString::number(corpusInt(row, u"ayah")) + u':' + QString::number(corpusInt(row, u"word"));
            const QString text = requiredText(row, u"relation_ar");
            const std::optional<QString> part = optionalText(row, u"part");
            const QString relation = part ? text + u": "_s + *part : text;
            QList<CorpusRelation>& group = relations[key];
            // Compared after the part has been added, so the same relation with two different
            // parts is kept twice. When the composed text repeats, the first row wins and the
            // later row's chapter is dropped.
            const bool known = std::any_of(group.cbegin(), group.cend(),
                                           [&relation](const CorpusRelation& r) { return r.relation == relation; });
            if (!known)
                group.append({optionalInt(row, u"chapter_id"), relation});
        }
        QList<CorpusWord> out;
        out.reserve(wordRows.size());
        for (const SqlRow& row : wordRows) {
            CorpusWord word;
            word.surah = surah;
            // Hafs numbering as stored, which can differ from the ayah that was asked for; two
            // Hafs ayahs under one edition ayah give words with two different numbers.
            word.ayah = corpusInt(row, u"ayah");
            word.word = corpusInt(row, u"word");
            word.text = cleanCorpusText(requiredText(row, u"text"));
            word.posAr = optionalText(row, u"pos_ar");
            word.root = optionalText(row, u"root");
            word.lemma = cleanedCorpusColumn(row, u"lemma");
            word.featuresAr = optionalText(row, u"features_ar");
            // A segments value of another type loses that word's segments only, as bad JSON does.
            const QVariant segments = row.value(u"segments");
            word.segments = parseSegments(sqlTypeOf(segments) == SqlType::Text ? std::optional<QString>(segments.toString())
                                                                                : std::nullopt);
            // The key must be spelled exactly as in the grouping above. A word without relations
            // gets an empty list from value(), with nothing added to the hash.
            word.relations = relations.value(QString::number(word.ayah) + u':' + QString::number(word.word));
            word.glossEn = optionalText(row, u"gloss_en");
            out.append(std::move(word));
        }
        return out;
    });
}

} // namespace sq
