/*
 * Answers which tafsir books exist, what a book says and where the reader stopped in each. File
 * reads and decoding come back through onUiThread, so the index memo, the surah cache and the ayah
 * counts need no lock. The index is built again when the packs' revision differs from the
 * remembered one. A book read surah by surah goes through surahBody, and so through the cache,
 * while a one-document book is parsed whole and not kept. Progress lives in two preference lists
 * of "book:value" texts, which markBody rewrites together.
 */
#include "data/library/library_json_data_source.h"

#include "core/assets/asset_bundle.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/json/json_asset.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "data/library_packs/library_packs.h"
#include "data/library_packs/library_surah_file.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace sq {

namespace {

// Sets a key in a list used as a small ordered map. A known key keeps its place and a new one goes
// to the end: "a=1 b=2" given a=3 becomes "a=3 b=2". Going through this function keeps each key
// unique.
template <class V>
void putOrdered(QList<std::pair<QString, V>>& map, const QString& key, V value)
{
    for (auto& entry : map) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    map.append({key, std::move(value)});
}

// The book id before the first colon and the rest after it; none when the colon is missing,
// first or last.
std::optional<std::pair<QString, QString>> splitElement(const QString& element)
{
    const qsizetype colon = element.indexOf(u':');
    // indexOf gives -1 when there is no colon, so one test covers both a missing and a leading
    // colon. Past this check neither half can be empty.
    if (colon <= 0 || colon == element.size() - 1)
        return std::nullopt;
    // Later colons stay in the second half: "a:b:c" gives "a" and "b:c".
    return std::pair{element.left(colon), element.mid(colon + 1)};
}

// Turns a null store into a LibraryStateError. Inside a continuation or a coroutine the throw
// becomes the failure of the returned future.
PreferenceStore& requireStore(PreferenceStore* store)
{
    if (!store)
        throw LibraryStateError(QStringLiteral("library progress: no preference store"));
    return *store;
}

QString noAssetMessage(const LibraryBook& book)
{
    return QStringLiteral("Tafsir book ") + book.id + QStringLiteral(" has no asset path.");
}

// The entries of a surah file with a text, each named after the book, the surah and the ayah.
QList<TafsirAyah> surahEntries(const QByteArray& bytes, const QString& bookId, int surah)
{
    // Runs in a worker, so it works on its arguments alone and touches no member of the data
    // source.
    const QList<LibrarySurahEntry> entries = LibrarySurahFile::decode(bytes);
    QList<TafsirAyah> ayahs;
    ayahs.reserve(entries.size());
    for (const LibrarySurahEntry& e : entries) {
        // Trimming serves the test only; the text is stored with its own spaces.
        if (e.text.trimmed().isEmpty())
            continue;
        // For example "tafsir_muyassar-surah-2-ayah-255". Entries stay in file order and are not
        // sorted by ayah.
        ayahs.append(TafsirAyah{QStringLiteral("%1-surah-%2-ayah-%3").arg(bookId).arg(surah).arg(e.ayah), surah, e.ayah, e.text});
    }
    return ayahs;
}

// Turns the counts document into a sorted list of surah numbers per folder. Just the keys matter:
// they say which surahs a folder has, and the counts themselves are ignored.
QHash<QString, QList<int>> parseAyahCounts(const JsonValue& json)
{
    const JsonObject& books = json.asObject(u"ayah counts");
    QHash<QString, QList<int>> counts;
    for (const auto& [folder, value] : books) {
        const JsonObject& surahs = value.asObject(folder);
        QList<int> numbers;
        for (const auto& [key, count] : surahs) {
            bool ok = false;
            const int n = key.toInt(&ok, 10);
            // A key that is no whole number is skipped rather than failing the load.
            if (ok)
                numbers.append(n);
            (void)count;
        }
        // Puts the surahs in reading order, whatever the order of the keys: "114" then "2" gives
        // 2, 114.
        std::sort(numbers.begin(), numbers.end());
        counts.insert(folder, numbers);
    }
    return counts;
}

// The worker steps of the coroutines below, each built here, outside them: gcc 12 destroys a
// lambda temporary of a co_await expression twice (and a by-value parameter holding optionals
// once too often), so the coroutines take their books through a shared pointer and await
// futures made by these functions.

QFuture<ParsedLibraryIndex> readIndexAsset()
{
    return onUiThread(runInWorker(QStringLiteral("library index"), [] {
        return parseLibraryIndex(AssetBundle::read(QString::fromLatin1(LibraryJsonDataSource::kIndexAsset)));
    }));
}

// The worker runs after this call has returned, so the lambda holds its own copies of the bytes
// and the id.
QFuture<QList<TafsirAyah>> decodeSurahFile(const QByteArray& bytes, const QString& bookId, int surah)
{
    return onUiThread(runInWorker(QStringLiteral("tafsir surah"), [bytes, bookId, surah] { return surahEntries(bytes, bookId, surah); }));
}

// The asset must be set, as it is dereferenced here; contentBody checks it first.
QFuture<TafsirContent> readWholeBook(const LibraryBook& book)
{
    return onUiThread(JsonAsset::load(*book.asset, [book](const JsonValue& json) { return TafsirContent::fromJson(book, json); }));
}

QFuture<QHash<QString, QList<int>>> readAyahCounts()
{
    return onUiThread(JsonAsset::load(QString::fromLatin1(LibraryJsonDataSource::kAyahCountsAsset), parseAyahCounts));
}

// The bytes of a downloaded surah file; empty when the pack has no file for the surah (a
// surah file is never empty: it holds a Brotli stream).
QFuture<QByteArray> downloadedSurahBytes(const QString& folder, int surah)
{
    // Just the absence of a file becomes empty bytes. A read that fails skips this continuation
    // and stays a failure.
    return onUiThread(LibraryPacks::surahBytes(folder, surah).then([](const std::optional<QByteArray>& bytes) {
        return bytes.value_or(QByteArray());
    }));
}

// Takes the folder by value because it may add the slash: "tafsir/bk" and "tafsir/bk/" both lead
// to "tafsir/bk/002.json.br" for surah 2.
QFuture<QByteArray> packagedSurahBytes(QString folder, int surah)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return onUiThread(AssetBundle::load(folder + LibrarySurahFile::fileName(surah)));
}

QFuture<PreferenceStore*> preferenceStore(const std::function<QFuture<PreferenceStore*>()>& prefs)
{
    return onUiThread(prefs());
}

} // namespace

LibraryJsonDataSource::LibraryJsonDataSource()
    : LibraryJsonDataSource(Ports{})
{
}

// Each port left empty gets its process-wide default on its own, so a caller may replace one and
// keep the others.
LibraryJsonDataSource::LibraryJsonDataSource(Ports ports)
    : m_ports(std::move(ports))
{
    if (!m_ports.packs)
        m_ports.packs = []() -> LibraryPacks& { return LibraryPacks::instance(); };
    if (!m_ports.prefs)
        m_ports.prefs = [] { return Preferences::ready(); };
    if (!m_ports.nowMs)
        m_ports.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

// Ends the lifetime while the members still exist. The failure handler in getIndex checks a token
// of it before touching m_index.
LibraryJsonDataSource::~LibraryJsonDataSource()
{
    m_life.end();
}

LibraryPacks& LibraryJsonDataSource::packs() const
{
    return m_ports.packs();
}

// A packaged book is recognised by its path: "assets/data/library/tafsir/bk" is read by surah,
// "assets/data/library/books/w.json" is not. A packaged book without an asset counts as not lazy.
bool LibraryJsonDataSource::isLazyTafsir(const LibraryBook& book)
{
    if (book.sourceKind == LibrarySourceKind::download)
        return true;
    return book.asset.value_or(QString()).contains(QStringLiteral("/library/tafsir/"));
}

QString LibraryJsonDataSource::folderName(const QString& asset)
{
    QString path = asset;
    while (path.endsWith(u'/'))
        path.chop(1);
    // Without any slash lastIndexOf gives -1, so mid starts at 0 and the whole name is returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QFuture<LibraryIndex> LibraryJsonDataSource::getIndex()
{
    const int revision = packs().revision();
    // The revision is noted before loading, so a pack change during the load makes the next call
    // start another one.
    if (revision != m_indexRevision) {
        m_indexRevision = revision;
        m_index.reset();
    }
    if (m_index)
        return m_index->future();
    // The load may fail before it is first awaited (a worker quicker than the co_await), and
    // then its failure handler has dropped the memo by the time this returns: answer from it.
    auto load = SharedResult<LibraryIndex>::follow(buildIndex().future());
    m_index = load;
    // Weak, so that the handler does not keep a replaced load alive.
    std::weak_ptr<SharedResult<LibraryIndex>> weak = load;
    // An older load that fails late must not drop its successor, hence the comparison with the
    // current memo. The empty index merely completes the handler's own future; callers hold
    // load->future() and still see the failure.
    load->future().onFailed([this, weak, alive = m_life.token()] {
        if (*alive && m_index && m_index == weak.lock())
            m_index.reset();
        return LibraryIndex();
    });
    return load->future();
}

CoFuture<LibraryIndex> LibraryJsonDataSource::buildIndex()
{
    QFuture<ParsedLibraryIndex> reading = readIndexAsset();
    const ParsedLibraryIndex parsed = co_await awaitWhile(m_life, std::move(reading));
    LibraryPacks& store = packs();
    QFuture<QList<LibraryPackInfo>> listing = onUiThread(store.installed(LibraryPackKind::tafsir));
    const QList<LibraryPackInfo> installed = co_await awaitWhile(m_life, std::move(listing));
    LibraryIndex index{parsed.books};
    // Packs are numbered from 1000 in the order listed and appended without sorting, so they
    // follow even a built-in book whose sort order is 5000.
    int order = 1000;
    for (const LibraryPackInfo& pack : installed) {
        downloadedTafsirDeaths().insert(QStringLiteral("qp_") + pack.id, pack.deathYear);
        index.books.append(downloadedTafsirBook(pack, store.folderOf(LibraryPackKind::tafsir, pack.id), order++));
    }
    co_return index;
}

// The coroutine outlives this call, so it gets its own copy of the book instead of the caller's
// reference.
QFuture<TafsirSurah> LibraryJsonDataSource::getTafsirSurah(const LibraryBook& book, int surah)
{
    return surahBody(std::make_shared<const LibraryBook>(book), surah).future();
}

void LibraryJsonDataSource::cacheSurah(const QString& key, const TafsirSurah& surah)
{
    // Two reads of one surah at once both land here; the key is kept once.
    if (!m_cache.contains(key))
        m_cacheOrder.append(key);
    // m_cacheOrder and m_cache must hold the same keys, or eviction would miss entries. With a
    // limit of 12, adding "b:13" after "b:1" to "b:12" drops "b:1".
    m_cache.insert(key, surah);
    while (m_cacheOrder.size() > kCachedSurahs)
        m_cache.remove(m_cacheOrder.takeFirst());
}

// Reads one surah through the cache. A failed read or decode leaves by exception before
// cacheSurah, so it is not remembered and the next call tries again.
CoFuture<TafsirSurah> LibraryJsonDataSource::surahBody(std::shared_ptr<const LibraryBook> book, int surah)
{
    if (!book->asset)
        throw LibraryStateError(noAssetMessage(*book));
    const QString key = book->id + u':' + QString::number(surah);
    // A hit does not move its key: the cache evicts by age of first reading, not by last use.
    if (const auto hit = m_cache.constFind(key); hit != m_cache.constEnd())
        co_return *hit;
    const bool downloaded = book->sourceKind == LibrarySourceKind::download;
    QFuture<QByteArray> reading = downloaded ? downloadedSurahBytes(*book->asset, surah) : packagedSurahBytes(*book->asset, surah);
    const QByteArray bytes = co_await awaitWhile(m_life, std::move(reading));
    // A pack without this surah is a normal answer, kept as an empty surah so the folder is not
    // asked again while the key is cached. For a packaged book a missing file is a failure
    // instead.
    if (downloaded && bytes.isEmpty()) {
        const TafsirSurah empty{surah, QString(), {}};
        cacheSurah(key, empty);
        co_return empty;
    }
    QFuture<QList<TafsirAyah>> decoding = decodeSurahFile(bytes, book->id, surah);
    QList<TafsirAyah> ayahs = co_await awaitWhile(m_life, std::move(decoding));
    const TafsirSurah result{surah, QString(), std::move(ayahs)};
    cacheSurah(key, result);
    co_return result;
}

CoFuture<QHash<QString, QList<int>>> LibraryJsonDataSource::ayahCounts()
{
    // Once loaded, the counts serve all packaged books for the life of this object. Callers
    // arriving before the first load ends each read the file.
    if (m_ayahCounts)
        co_return *m_ayahCounts;
    // A failed load is not kept: the next book read tries again.
    QFuture<QHash<QString, QList<int>>> reading = readAyahCounts();
    const QHash<QString, QList<int>> counts = co_await awaitWhile(m_life, std::move(reading));
    m_ayahCounts = counts;
    co_return counts;
}

QFuture<TafsirContent> LibraryJsonDataSource::getTafsirContent(const LibraryBook& book)
{
    return contentBody(std::make_shared<const LibraryBook>(book)).future();
}

// Gathers a whole book, either from its one document or surah by surah. The shared pointer keeps
// the book alive across the awaits and is passed on to each surahBody.
CoFuture<TafsirContent> LibraryJsonDataSource::contentBody(std::shared_ptr<const LibraryBook> book)
{
    if (!book->asset)
        throw LibraryStateError(noAssetMessage(*book));
    if (!isLazyTafsir(*book)) {
        QFuture<TafsirContent> reading = readWholeBook(*book);
        const TafsirContent content = co_await awaitWhile(m_life, std::move(reading));
        co_return content;
    }
    TafsirContent content;
    content.book = *book;
    // One surah after another, each through the cache.
    QList<int> surahs;
    if (book->sourceKind == LibrarySourceKind::download) {
        for (int surah = 1; surah <= LibraryPacks::kSurahCount; ++surah)
            surahs.append(surah);
    } else {
        QFuture<QHash<QString, QList<int>>> counting = ayahCounts().future();
        const QHash<QString, QList<int>> counts = co_await awaitWhile(m_life, std::move(counting));
        // A folder the counts do not name gives an empty list, hence a book without surahs rather
        // than a failure.
        surahs = counts.value(folderName(*book->asset));
    }
    for (int surah : std::as_const(surahs)) {
        // A long book pushes earlier surahs out of the cache as it goes; content holds its own
        // copies, so it still ends up complete.
        QFuture<TafsirSurah> reading = surahBody(book, surah).future();
        TafsirSurah read = co_await awaitWhile(m_life, std::move(reading));
        // A downloaded pack's missing surah is left out; a packaged book keeps every surah read.
        if (book->sourceKind != LibrarySourceKind::download || !read.ayahs.isEmpty())
            content.surahs.append(std::move(read));
    }
    co_return content;
}

LibraryProgress LibraryJsonDataSource::parseProgress(const QStringList& elements)
{
    LibraryProgress progress;
    for (const QString& element : elements) {
        if (const auto parts = splitElement(element))
            putOrdered(progress, parts->first, parts->second);
    }
    return progress;
}

LibraryProgressTimes LibraryJsonDataSource::parseProgressTimes(const QStringList& elements)
{
    LibraryProgressTimes times;
    for (const QString& element : elements) {
        const auto parts = splitElement(element);
        if (!parts)
            continue;
        bool ok = false;
        const qint64 ms = parts->second.toLongLong(&ok, 10);
        // Text that is no number is skipped, while a negative number is accepted: "b:x" is
        // dropped, "c:-4" gives -4.
        if (ok)
            putOrdered(times, parts->first, ms);
    }
    return times;
}

QFuture<LibraryProgress> LibraryJsonDataSource::getProgress()
{
    // The continuation captures nothing, so it does not depend on this object still being there.
    return m_ports.prefs().then([](PreferenceStore* store) {
        return parseProgress(requireStore(store).getStringList(QString::fromLatin1(kProgressKey)).value_or(QStringList()));
    });
}

QFuture<LibraryProgressTimes> LibraryJsonDataSource::getProgressTimestamps()
{
    return m_ports.prefs().then([](PreferenceStore* store) {
        return parseProgressTimes(
            requireStore(store).getStringList(QString::fromLatin1(kProgressTouchedKey)).value_or(QStringList()));
    });
}

QFuture<std::optional<QString>> LibraryJsonDataSource::getLastReadBlockId(const QString& bookId)
{
    return getProgress().then([bookId](const LibraryProgress& progress) -> std::optional<QString> {
        for (const auto& [book, block] : progress) {
            if (book == bookId)
                return block;
        }
        return std::nullopt;
    });
}

QFuture<void> LibraryJsonDataSource::markBlockRead(const QString& blockId, const QString& bookId)
{
    return markBody(blockId, bookId).future();
}

// Parameters are taken by value because references could dangle after the first await. The book id
// must hold no colon, since reading splits at the first one; the block id may.
CoFuture<void> LibraryJsonDataSource::markBody(QString blockId, QString bookId)
{
    QFuture<PreferenceStore*> opening = preferenceStore(m_ports.prefs);
    PreferenceStore& store = requireStore(co_await awaitWhile(m_life, std::move(opening)));
    // Read and written in one step on the UI thread, so two marks never lose each other.
    LibraryProgress progress = parseProgress(store.getStringList(QString::fromLatin1(kProgressKey)).value_or(QStringList()));
    LibraryProgressTimes times =
        parseProgressTimes(store.getStringList(QString::fromLatin1(kProgressTouchedKey)).value_or(QStringList()));
    // Both lists are updated for the same book, though its place may differ between them. Elements
    // that did not parse were dropped above and so vanish from the stored lists here.
    putOrdered(progress, bookId, blockId);
    putOrdered(times, bookId, m_ports.nowMs());
    QStringList blocks;
    for (const auto& [book, block] : progress)
        blocks << book + u':' + block;
    QStringList touched;
    for (const auto& [book, ms] : times)
        touched << book + u':' + QString::number(ms);
    store.setStringList(QString::fromLatin1(kProgressKey), blocks);
    store.setStringList(QString::fromLatin1(kProgressTouchedKey), touched);
}

} // namespace sq
