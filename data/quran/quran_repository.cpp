/*
 * Answers queries on the packaged Quran database through futures, and finds the verse at which a
 * thumun opens. The first use of the database installs the packaged file and opens it read-only;
 * calls made meanwhile join that open, and later ones reuse the connection. One shared state holds
 * the connection, the caches and the pending work under a single mutex, and running continuations
 * keep it alive after the repository is gone. A thumun opening is looked up by its reference first
 * and by text after that, and can be primed in batches beforehand. Several queries turn a failure
 * into an empty answer.
 */
#include "data/quran/quran_repository.h"

#include "data/database_assets/database_assets.h"

#include "core/async/shared_result.h"
#include "core/database/database.h"
#include "core/prefs/preferences.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <mutex>

namespace sq {

namespace {

using OptionalVerse = std::optional<VerseModel>;

const PackagedDatabase kQuranDatabase{
    QString::fromLatin1(QuranRepository::kAssetKey),
    QStringLiteral("quran.db"),
    QStringLiteral("quran_db_v3"),
    QStringLiteral("3"),
    /*plainOnly=*/true,
};

// Longer names that match no verse whole are tried again by their opening words.
constexpr int kThumnNeedlePrefix = 14;
// The SQL fragment of a name is cut to this many characters once it reaches 25.
constexpr int kLikeFragmentMax = 24;
// SQLite's smallest limit on bound values is 999; the batch stays well below it.
constexpr int kPrimeChunk = 500;

// Gives a value that is already known the same future type as a queried one, so a method can
// return either.
template <class T>
QFuture<T> ready(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

bool inRange(char16_t u, char16_t first, char16_t last)
{
    return u >= first && u <= last;
}

// Each ? in where takes the argument at the same position in args, so the two must agree in order
// and number.
QueryOptions versesWhere(const QString& where, QVariantList args, const QString& orderBy = {},
                         std::optional<qint64> limit = std::nullopt)
{
    QueryOptions options;
    options.where = where;
    options.whereArgs = std::move(args);
    options.orderBy = orderBy;
    options.limit = limit;
    return options;
}

// One row that fromMap rejects fails the whole list: the exception ends the continuation and goes
// on to the next failure handler, if there is one.
template <class Model>
QList<Model> modelsOf(const SqlRows& rows)
{
    QList<Model> out;
    out.reserve(rows.size());
    for (const SqlRow& row : rows)
        out.append(Model::fromMap(row));
    return out;
}

// The cache key joins id, opening and name, as in "5|2:26|name", or "5|null:null|name" without a
// reference. Lookup and priming must both build it here, or a primed answer would not be found.
QString thumnKey(const ThumunModel& t)
{
    const QString surah = t.openingAyah ? QString::number(t.openingAyah->surah) : QStringLiteral("null");
    const QString ayah = t.openingAyah ? QString::number(t.openingAyah->ayah) : QStringLiteral("null");
    return QString::number(t.id) + u'|' + surah + u':' + ayah + u'|' + t.name;
}

std::optional<int> surahNumberFromThumnName(const QString& name)
{
    // Built once, on the first call. The keys are folded by the same function as the name looked
    // up, so the two spellings of surah 3 both become "العمران" and share one entry.
    static const QHash<QString, int> aliases = [] {
        QHash<QString, int> map;
        const std::pair<const char16_t*, int> names[] = {
            {u"ءال عمران", 3}, {u"آل عمران", 3}, {u"سبأ", 34}, {u"النبأ", 78}, {u"اليل", 92}, {u"الليل", 92},
        };
        for (const auto& [alias, number] : names)
            map.insert(QuranRepository::normalizeThumnTextForMatch(QString::fromUtf16(alias)), number);
        return map;
    }();
    const auto it = aliases.constFind(QuranRepository::normalizeThumnTextForMatch(name));
    return it == aliases.cend() ? std::nullopt : std::optional(*it);
}

// Gives the part of a name to search for in SQL: spaces tidied, vowel signs removed, and cut to
// length. The length test comes before the signs are removed, so the result can be shorter than
// four characters and the caller has to test it again.
std::optional<QString> thumnSqlLikeFragment(const QString& name)
{
    QString text = name.simplified();
    if (text.size() < 4)
        return std::nullopt;
    QString stripped;
    stripped.reserve(text.size());
    for (const QChar c : text) {
        if (!inRange(c.unicode(), 0x064B, 0x065F) && c.unicode() != 0x0670)
            stripped.append(c);
    }
    if (stripped.size() >= kLikeFragmentMax + 1)
        stripped.truncate(kLikeFragmentMax);
    return stripped;
}

// The first verse whose folded text holds the needle: on the thumun's reference page first,
// then anywhere in the surah.
OptionalVerse matchByText(const QList<VerseModel>& verses, const QList<QString>& folded, const QString& needle,
                          int page)
{
    for (qsizetype i = 0; i < verses.size(); ++i) {
        // A verse without a reference page never equals page, so only the second loop can find it.
        if (verses.at(i).kfgqpcPage == page && folded.at(i).contains(needle))
            return verses.at(i);
    }
    for (qsizetype i = 0; i < verses.size(); ++i) {
        if (folded.at(i).contains(needle))
            return verses.at(i);
    }
    return std::nullopt;
}

} // namespace

// Lives in a shared_ptr so that asynchronous continuations can hold it. It must be created through
// one, since shared_from_this() throws otherwise.
struct QuranRepository::State : std::enable_shared_from_this<State>
{
    State(PreferenceStore* prefs, DatabaseExecution execution)
        : prefs(prefs)
        , execution(execution)
    {
    }

    // A store passed to the constructor takes the place of the application-wide one. It is not
    // owned here and must stay alive while the repository uses it.
    PreferenceStore& preferences() const { return prefs ? *prefs : Preferences::instance(); }

    // Gives the open connection, joins an open in progress, or starts one: discard the legacy
    // copy, install the packaged file, open it. The steps are chained, so a failure in one skips
    // those after it.
    QFuture<Database> database()
    {
        // Held until the new open has been put in its slot. A continuation on another thread waits
        // here for the lock, so it cannot clear the slot before it is filled.
        std::lock_guard lock(mutex);
        if (db)
            return ready(*db);
        if (opening)
            return opening->future();
        std::shared_ptr<State> self = shared_from_this();
        auto shared = SharedResult<Database>::follow(
            discardLegacyDocumentsCopy(kQuranDatabase.fileName)
                .then([] { return installPackagedDatabase(kQuranDatabase); })
                .unwrap()
                .then([execution = execution](const QString& path) {
                    OpenOptions options;
                    options.readOnly = true;
                    options.execution = execution;
                    return Database::open(path, std::move(options));
                })
                .unwrap()
                .then([self](QFuture<Database> done) {
                    std::lock_guard lock(self->mutex);
                    // Cleared before done.result(), which throws when the open failed; the next
                    // call then starts a new open instead of joining the failed one.
                    self->opening.reset();
                    const Database opened = done.result(); // a failure reaches the query
                    self->db = opened;
                    return opened;
                }));
        // In test mode the open has finished inside the call and must not stay in the slot.
        if (!shared->isFinished())
            opening = shared;
        return shared->future();
    }

    QFuture<SqlRows> query(const QString& table, const QueryOptions& options)
    {
        // The query gives a future of its own, so unwrap() flattens the two into one that ends
        // when the rows are there or either step fails.
        return database().then([table, options](const Database& d) { return d.query(table, options); }).unwrap();
    }

    // No row, a row of the wrong type and a failed query all give an empty answer, so the caller
    // cannot tell them apart.
    QFuture<OptionalVerse> firstVerse(const QueryOptions& options)
    {
        return query(QStringLiteral("verses"), options)
            .then([](const SqlRows& rows) -> OptionalVerse {
                return rows.isEmpty() ? std::nullopt : OptionalVerse(VerseModel::fromMap(rows.first()));
            })
            .onFailed([] { return OptionalVerse(); });
    }

    // Looks in the cache, then among the running queries, and only then asks the database, so
    // simultaneous requests for one surah cause one query. A failure comes back as an empty list.
    QFuture<QList<VerseModel>> versesBySurah(int surah)
    {
        std::lock_guard lock(mutex);
        if (const auto it = verseCache.constFind(surah); it != verseCache.cend())
            return ready(*it);
        if (const auto it = verseQueries.constFind(surah); it != verseQueries.cend())
            return (*it)->future();
        std::shared_ptr<State> self = shared_from_this();
        auto shared = SharedResult<QList<VerseModel>>::follow(
            query(QStringLiteral("verses"), versesWhere(QStringLiteral("surah_num = ?"), {surah}, QStringLiteral("ayah_num ASC")))
                .then([](const SqlRows& rows) { return modelsOf<VerseModel>(rows); })
                .onFailed([] { return QList<VerseModel>(); })
                .then([self, surah](QFuture<QList<VerseModel>> done) {
                    std::lock_guard lock(self->mutex);
                    // Removed whatever the outcome, so that a later call finds either the cached
                    // verses or a free slot for a new query.
                    self->verseQueries.remove(surah);
                    const QList<VerseModel> verses = done.result();
                    // An empty answer is asked for again next time.
                    if (!verses.isEmpty())
                        self->verseCache.insert(surah, verses);
                    return verses;
                }));
        // A query that finished inside the call has already run the removal above; storing it now
        // would leave it in the table for good.
        if (!shared->isFinished())
            verseQueries.insert(surah, shared);
        return shared->future();
    }

    // Tries ever looser matches within one surah: the whole folded name, its opening words, the
    // first verse on the reference page, and last an SQL search for a fragment. Without a surah
    // number the answer is empty.
    QFuture<OptionalVerse> resolveByText(const ThumunModel& thumn)
    {
        // The number in the model wins; the name is only looked up among the few aliases when
        // there is none.
        const std::optional<int> surah = thumn.surahNumber ? thumn.surahNumber : surahNumberFromThumnName(thumn.surah);
        if (!surah)
            return ready(OptionalVerse());
        std::shared_ptr<State> self = shared_from_this();
        const int surahNumber = *surah;
        const int page = thumn.page;
        const QString name = thumn.name;
        return versesBySurah(surahNumber)
            .then([self, surahNumber, page, name](const QList<VerseModel>& verses) -> QFuture<OptionalVerse> {
                if (verses.isEmpty())
                    return ready(OptionalVerse());
                const QString needle = normalizeThumnTextForMatch(name);
                // An empty needle is contained in every text, and a single letter in very many, so
                // neither is used for matching.
                if (needle.size() > 1) {
                    QList<QString> folded;
                    folded.reserve(verses.size());
                    for (const VerseModel& v : verses)
                        folded.append(normalizeThumnTextForMatch(v.textAr));
                    if (OptionalVerse found = matchByText(verses, folded, needle, page))
                        return ready(found);
                    // A needle of 20 characters is tried again with its first 14; one of 14 or
                    // fewer has already been tried whole.
                    if (needle.size() > kThumnNeedlePrefix) {
                        if (OptionalVerse found = matchByText(verses, folded, needle.left(kThumnNeedlePrefix), page))
                            return ready(found);
                    }
                }
                return self->firstVerse(versesWhere(QStringLiteral("surah_num = ? AND kfgqpc_page = ?"),
                                                    {surahNumber, page}, QStringLiteral("ayah_num ASC"), 1))
                    .then([self, surahNumber, name](const OptionalVerse& onPage) -> QFuture<OptionalVerse> {
                        if (onPage)
                            return ready(onPage);
                        const std::optional<QString> fragment = thumnSqlLikeFragment(name);
                        // Removing the vowel signs may have left three characters or fewer, too
                        // little for a useful search.
                        if (!fragment || fragment->size() <= 3)
                            return ready(OptionalVerse());
                        return self->byFragment(surahNumber, *fragment);
                    })
                    .unwrap();
            })
            .unwrap();
    }

    // The percent signs let the fragment stand anywhere in the verse; among several matches the
    // lowest ayah is taken.
    QFuture<OptionalVerse> byFragment(int surah, const QString& fragment)
    {
        return firstVerse(versesWhere(QStringLiteral("surah_num = ? AND text_ar LIKE ?"),
                                      {surah, QString(u'%' + fragment + u'%')}, QStringLiteral("ayah_num ASC"), 1));
    }

    // The stored reference is tried first, as it needs a single row. Text matching follows when
    // there is no reference or when it leads to no verse.
    QFuture<OptionalVerse> resolve(const ThumunModel& thumn)
    {
        if (!thumn.openingAyah)
            return resolveByText(thumn);
        std::shared_ptr<State> self = shared_from_this();
        return firstVerse(versesWhere(QStringLiteral("surah_num = ? AND ayah_num = ?"),
                                      {thumn.openingAyah->surah, thumn.openingAyah->ayah}, {}, 1))
            .then([self, thumn](const OptionalVerse& verse) -> QFuture<OptionalVerse> {
                return verse ? ready(verse) : self->resolveByText(thumn);
            })
            .unwrap();
    }

    QFuture<QList<SurahModel>> allSurahs()
    {
        QueryOptions options;
        options.orderBy = QStringLiteral("num ASC");
        return query(QStringLiteral("surahs"), options)
            .then([](const SqlRows& rows) { return modelsOf<SurahModel>(rows); })
            .onFailed([] { return QList<SurahModel>(); });
    }

    QFuture<QList<JuzStartRow>> allJuzStarts()
    {
        QueryOptions options;
        options.orderBy = QStringLiteral("num ASC");
        return query(QStringLiteral("juzs"), options)
            .then([](const SqlRows& rows) { return modelsOf<JuzStartRow>(rows); })
            .onFailed([] { return QList<JuzStartRow>(); });
    }

    PreferenceStore* prefs;
    DatabaseExecution execution;
    // Recursive because methods that hold it call database(), which locks it again, and because
    // work that finishes inside the call runs its continuations on the same thread.
    std::recursive_mutex mutex;
    std::optional<Database> db;
    std::shared_ptr<SharedResult<Database>> opening;
    // Verses by surah number; empty lists are not stored.
    QHash<int, QList<VerseModel>> verseCache;
    QHash<int, std::shared_ptr<SharedResult<QList<VerseModel>>>> verseQueries;
    // Lookups by thumnKey, running as well as finished, so that a second request shares the first
    // one's result.
    QHash<QString, std::shared_ptr<SharedResult<OptionalVerse>>> openings;
    std::optional<QList<VerseModel>> allVerses;
};

QuranRepository::QuranRepository(PreferenceStore* prefs, DatabaseExecution execution)
    : m_state(std::make_shared<State>(prefs, execution))
{
}

QuranRepository::~QuranRepository() = default;

QFuture<std::optional<VerseModel>> QuranRepository::getVerse(int surah, int ayah) const
{
    return m_state->firstVerse(versesWhere(QStringLiteral("surah_num = ? AND ayah_num = ?"), {surah, ayah}, {}, 1));
}

QFuture<QList<VerseModel>> QuranRepository::getVersesBySurah(int surah) const
{
    return m_state->versesBySurah(surah);
}

// The failure handler also covers a row that SurahModel rejects, so the answer is then empty, as
// for an unknown number.
QFuture<std::optional<SurahModel>> QuranRepository::getSurah(int number) const
{
    QueryOptions options;
    options.where = QStringLiteral("num = ?");
    options.whereArgs = {number};
    options.limit = 1;
    return m_state->query(QStringLiteral("surahs"), options)
        .then([](const SqlRows& rows) -> std::optional<SurahModel> {
            return rows.isEmpty() ? std::nullopt : std::optional(SurahModel::fromMap(rows.first()));
        })
        .onFailed([] { return std::optional<SurahModel>(); });
}

QFuture<QList<SurahModel>> QuranRepository::getAllSurahs() const
{
    return m_state->allSurahs();
}

// Reads the whole text once and keeps it in memory. There is no failure handler here, so an error
// reaches the caller, unlike in getVersesBySurah.
QFuture<QList<VerseModel>> QuranRepository::getAllVerses() const
{
    std::shared_ptr<State> state = m_state;
    {
        // The inner scope releases the lock before the query starts.
        std::lock_guard lock(state->mutex);
        if (state->allVerses)
            return ready(*state->allVerses);
    }
    QueryOptions options;
    options.columns = {QStringLiteral("surah_num"), QStringLiteral("ayah_num"), QStringLiteral("text_ar")};
    options.orderBy = QStringLiteral("surah_num ASC, ayah_num ASC");
    return state->query(QStringLiteral("verses"), options).then([state](const SqlRows& rows) {
        QList<VerseModel> verses = modelsOf<VerseModel>(rows);
        std::lock_guard lock(state->mutex);
        // Two calls may both have started a query. The first to finish stores its list, and the
        // later one drops its own and returns the stored list.
        if (!state->allVerses)
            state->allVerses = std::move(verses);
        return *state->allVerses;
    });
}

QFuture<QList<JuzStartRow>> QuranRepository::getAllJuzStarts() const
{
    return m_state->allJuzStarts();
}

// Maps each surah to the juz in which its first ayah lies. Without juz rows the map is empty, and
// the surahs are not queried.
QFuture<QMap<int, int>> QuranRepository::getSurahStartJuzMapFromTable() const
{
    std::shared_ptr<State> state = m_state;
    return state->allJuzStarts()
        .then([state](const QList<JuzStartRow>& juzs) -> QFuture<QMap<int, int>> {
            if (juzs.isEmpty())
                return ready(QMap<int, int>());
            return state->allSurahs().then([juzs](const QList<SurahModel>& surahs) {
                QMap<int, int> map;
                for (const SurahModel& surah : surahs) {
                    int juz = 1;
                    for (const JuzStartRow& row : juzs) {
                        // The last row starting at or before ayah 1 of the surah wins, which
                        // relies on the rows being sorted by num. With starts at 1:1, 2:142 and
                        // 2:253 for juz 1 to 3, surah 2 stays in juz 1 because 142 > 1, and surah
                        // 3 gets juz 3.
                        if (row.surahNum < surah.num || (row.surahNum == surah.num && row.ayahNum <= 1))
                            juz = row.num;
                    }
                    map.insert(surah.num, juz);
                }
                return map;
            });
        })
        .unwrap();
}

QFuture<std::optional<VerseModel>> QuranRepository::getFirstVerseOfSurahOnKfgqpcPage(int surah, int page) const
{
    return m_state->firstVerse(
        versesWhere(QStringLiteral("surah_num = ? AND kfgqpc_page = ?"), {surah, page}, QStringLiteral("ayah_num ASC"), 1));
}

QFuture<std::optional<VerseModel>> QuranRepository::findVerseInSurahByTextFragment(int surah, const QString& fragment) const
{
    return m_state->byFragment(surah, fragment);
}

// Folds spelling differences so that a thumun name can be found in a verse: signs, invisible
// characters and spaces go, and variant letters become one form. "ٱلرَّحْمَٰن" becomes "الرحمن".
// Both sides of a comparison must pass through here, and any change also affects the alias keys.
QString QuranRepository::normalizeThumnTextForMatch(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A hamza standing alone (U+0621) is dropped here, while one on a carrier letter is kept
        // as that letter by the switch below.
        if (inRange(u, 0x0610, 0x061A) || inRange(u, 0x064B, 0x065F) || u == 0x0670 || inRange(u, 0x06D6, 0x06ED)
            || inRange(u, 0x08F0, 0x08FF) || u == 0x06DE || u == 0x2060 || inRange(u, 0x200B, 0x200F)
            || u == 0x061C || inRange(u, 0x2066, 0x2069) || u == 0xFEFF || u == 0x0640 || u == 0x0621)
            continue;
        if (u == 0x00A0 || c.isSpace())
            continue;
        switch (u) {
        // These cases bring the alef forms to U+0627, the yeh forms to U+064A, waw with hamza to
        // U+0648 and teh marbuta to U+0647.
        case 0x0671: case 0x0623: case 0x0625: case 0x0622: out.append(QChar(0x0627)); break;
        case 0x0649: case 0x06D2: case 0x06D3: case 0x06CC: case 0x0626: out.append(QChar(0x064A)); break;
        case 0x0624: out.append(QChar(0x0648)); break;
        case 0x0629: out.append(QChar(0x0647)); break;
        default: out.append(c);
        }
    }
    return out.toLower();
}

// Gives the stored lookup for the thumun or starts a new one with resolve().
QFuture<std::optional<VerseModel>> QuranRepository::resolveThumnOpeningVerse(const ThumunModel& thumn) const
{
    std::shared_ptr<State> state = m_state;
    const QString key = thumnKey(thumn);
    // Held from the search to the insert, so that two threads asking for the same thumun cannot
    // both start a lookup.
    std::lock_guard lock(state->mutex);
    if (const auto it = state->openings.constFind(key); it != state->openings.cend())
        return (*it)->future();
    auto shared = SharedResult<OptionalVerse>::follow(state->resolve(thumn));
    // A failed lookup is tried again on the next request; an answer of none is kept.
    if (!shared->hasFailed())
        state->openings.insert(key, shared);
    std::weak_ptr<State> weak = state;
    // The caller gets the result itself, including a failure; the empty verse returned by the
    // handler below goes nowhere.
    QFuture<OptionalVerse> answer = shared->future();
    shared->future().onFailed([weak, key, shared] {
        if (std::shared_ptr<State> s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            // By now the entry may belong to another lookup, which must stay, so it is removed
            // only if it is still this one.
            if (s->openings.value(key) == shared)
                s->openings.remove(key);
        }
        return OptionalVerse();
    });
    return answer;
}

// Fills the openings in advance with a few large queries in place of one per thumun. Only exact
// references are primed; a thumun whose verse is not found gets no entry and is left to
// resolveThumnOpeningVerse.
QFuture<void> QuranRepository::primeThumnOpenings(const QList<ThumunModel>& thumuns) const
{
    std::shared_ptr<State> state = m_state;
    QHash<qint64, QList<ThumunModel>> groups;
    QVariantList numbers;
    {
        std::lock_guard lock(state->mutex);
        for (const ThumunModel& t : thumuns) {
            // Without a reference there is nothing to look up by number, and a thumun that already
            // has an entry needs no query.
            if (!t.openingAyah || state->openings.contains(thumnKey(t)))
                continue;
            // One number stands for surah and ayah, so 2:255 becomes 2255. It is unique because no
            // surah has 1000 ayahs, and the SQL below must use the same formula.
            const qint64 n = qint64(t.openingAyah->surah) * 1000 + t.openingAyah->ayah;
            // Thumuns with the same opening share a group, and their number is bound only once.
            if (!groups.contains(n))
                numbers.append(n);
            groups[n].append(t);
        }
    }
    if (numbers.isEmpty())
        return QtFuture::makeReadyFuture();

    // The numbers are bound, never written into the statement.
    QList<QFuture<SqlRows>> chunks;
    // 1200 numbers give three queries, of 500, 500 and 200. mid() stops at the end of the list, so
    // the last part may be shorter.
    for (qsizetype from = 0; from < numbers.size(); from += kPrimeChunk) {
        const QVariantList part = numbers.mid(from, kPrimeChunk);
        QStringList marks(part.size(), QStringLiteral("?"));
        const QString sql = QStringLiteral("SELECT * FROM verses WHERE surah_num * 1000 + ayah_num IN (%1)")
                                .arg(marks.join(u','));
        chunks.append(state->database()
                          .then([sql, part](const Database& d) { return d.rawQuery(sql, part); })
                          .unwrap()
                          .then([state, groups](const SqlRows& rows) {
                              for (const SqlRow& row : rows) {
                                  const VerseModel verse = VerseModel::fromMap(row);
                                  const qint64 n = qint64(verse.surahNum) * 1000 + verse.ayahNum;
                                  std::lock_guard lock(state->mutex);
                                  for (const ThumunModel& t : groups.value(n)) {
                                      const QString key = thumnKey(t);
                                      // A lookup may have stored its entry while the query ran;
                                      // that entry is kept.
                                      if (!state->openings.contains(key))
                                          state->openings.insert(key, SharedResult<OptionalVerse>::ready(verse));
                                  }
                              }
                              return rows;
                          })
                          .onFailed([] { return SqlRows(); }));
    }
    // A failed chunk has already become an empty row list, so it does not fail the whole. A
    // finished future therefore does not mean that every opening was found.
    return QtFuture::whenAll(chunks.begin(), chunks.end()).then([](const QList<QFuture<SqlRows>>&) {});
}

QFuture<void> QuranRepository::saveLastPage(int page)
{
    m_state->preferences().setInt(QString::fromLatin1(kLastPageKey), page);
    return QtFuture::makeReadyFuture();
}

QFuture<std::optional<int>> QuranRepository::getSavedPage() const
{
    // Empty when no page has been saved, so the caller can choose its own starting page.
    const std::optional<qint64> page = m_state->preferences().getInt(QString::fromLatin1(kLastPageKey));
    return ready(page ? std::optional<int>(int(*page)) : std::nullopt);
}

} // namespace sq
