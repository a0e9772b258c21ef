/*
 * Loads the word asset once, shares that load among its callers and keeps a small cache of joined
 * page indexes. A load waits for the packaged bytes, then for the list of installed copies, then
 * for the worker that chooses and parses; a reload runs the same steps and swaps the result in
 * only if version or artwork differs. A page request is answered from the cache or joined once the
 * load is done. The waits are tied to m_life, which the destructor ends.
 */
#include "data/mushaf_words/mushaf_word_repository.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/platform/debug_log.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf_words/mushaf_word_choice.h"

namespace sq {

namespace {

const QString kWordsLog = QStringLiteral("mushaf words: ");

void logWords(const QString& message)
{
    debugLog(kWordsLog, message);
}

struct ParsedChoice
{
    MushafWordChoice choice;
    std::shared_ptr<const MushafWordAsset> asset;
};

} // namespace

MushafWordRepository::MushafWordRepository(MushafWordStore store)
    : m_store(std::move(store))
{
}

MushafWordRepository::~MushafWordRepository()
{
    m_life.end();
}

QFuture<MushafWordRepository::AssetPtr> MushafWordRepository::load()
{
    // The stored load is handed out whatever its outcome, and freshLoad turns its exceptions into
    // a null asset, so a failure is not retried here.
    if (!m_load)
        m_load = SharedResult<AssetPtr>::follow(freshLoad().future());
    return m_load->future();
}

CoFuture<MushafWordRepository::AssetPtr> MushafWordRepository::freshLoad()
{
    try {
        const QByteArray packaged = co_await awaitWhile(m_life, onUiThread(MushafAssetSource::load(kAssetKey, true)));
        QList<MushafWordCopy> copies;
        // Caught separately so that a store that cannot list its copies leaves the list empty and
        // the packaged asset can still be chosen.
        try {
            copies = co_await awaitWhile(m_life, onUiThread(m_store.copies()));
        } catch (...) {
            logWords(QStringLiteral("no downloaded copies (") + exceptionText(std::current_exception()) +
                     QStringLiteral(")"));
        }
        QFuture<ParsedChoice> choosing = runInWorker(QStringLiteral("mushaf words"), [packaged, copies] {
            ParsedChoice parsed{chooseMushafWords(packaged, copies), nullptr};
            parsed.asset = MushafWordAsset::parse(parsed.choice.raw);
            return parsed;
        });
        const ParsedChoice parsed = co_await awaitWhile(m_life, onUiThread(std::move(choosing)));
        m_bundledArtwork = parsed.choice.bundledArtwork;
        // Filled only when empty: during a reload the old asset stays in use until reloadSteps has
        // compared the two.
        if (!m_current)
            m_current = parsed.asset;
        co_return parsed.asset;
    } catch (...) {
        logWords(exceptionText(std::current_exception()));
    }
    co_return AssetPtr();
}

QFuture<void> MushafWordRepository::reload()
{
    if (!m_load)
        return doneFuture();
    return reloadSteps().future();
}

CoFuture<void> MushafWordRepository::reloadSteps()
{
    // The earlier load is awaited first, so there is a settled asset to compare with. If it
    // failed, old is null and any fresh asset is taken.
    const AssetPtr old = co_await awaitWhile(m_life, onUiThread(m_load->future()));
    const AssetPtr fresh = co_await awaitWhile(m_life, freshLoad().future());
    if (!fresh)
        co_return;
    if (old && fresh->version() == old->version() && fresh->artwork() == old->artwork())
        co_return;
    // Both members change before the signal goes out, so a listener that reads them in response
    // gets the new asset.
    m_load = SharedResult<AssetPtr>::ready(fresh);
    m_current = fresh;
    noteNewerAsset();
}

void MushafWordRepository::noteNewerAsset()
{
    m_index.clear();
    m_order.clear();
    // The keys hold asset addresses, which a later asset could reuse; kept, they could silence its
    // messages.
    m_logged.clear();
    ++m_revision;
    emit revisionChanged();
}

QFuture<MushafWordIndexPtr> MushafWordRepository::indexFor(int page, MushafInkMapPtr map)
{
    const auto cached = m_index.constFind(page);
    // A page whose join failed is cached with a null index, so it misses here and is tried again.
    if (cached != m_index.cend() && cached->index && map && cached->map == map)
        return QtFuture::makeReadyFuture(cached->index);
    return joinPage(page, std::move(map)).future();
}

CoFuture<MushafWordIndexPtr> MushafWordRepository::joinPage(int page, MushafInkMapPtr map)
{
    // Taken before the first wait, so that the comparison below notices an asset swapped in during
    // it.
    const int revision = m_revision;
    const AssetPtr asset = co_await awaitWhile(m_life, onUiThread(load()));
    MushafPageWordsPtr words;
    if (asset) {
        try {
            words = asset->page(page);
        } catch (...) {
            noteUnjoinable(asset.get(), page, exceptionText(std::current_exception()));
        }
    }
    MushafWordIndexPtr index;
    if (words && map) {
        index = MushafWordIndex::join(words, map);
        if (!index)
            noteUnjoinable(asset.get(), page, QStringLiteral("ink does not match the word asset; no word layer"));
    }
    // An answer from an asset that was replaced meanwhile is not kept.
    if (revision == m_revision)
        remember(page, CachedIndex{index ? map : nullptr, index});
    co_return index;
}

void MushafWordRepository::remember(int page, CachedIndex entry)
{
    // A page already cached keeps its place in the order, so renewing an entry does not delay its
    // removal.
    if (!m_index.contains(page))
        m_order.append(page);
    m_index.insert(page, std::move(entry));
    while (m_order.size() > kIndexCacheSize)
        m_index.remove(m_order.takeFirst());
}

MushafWordIndexPtr MushafWordRepository::peek(int page) const
{
    return m_index.value(page).index;
}

void MushafWordRepository::noteUnjoinable(const MushafWordAsset* asset, int page, const QString& why)
{
    // Joined again on every call, logged once per page and asset.
    const std::pair<quintptr, int> key{quintptr(asset), page};
    if (m_logged.contains(key))
        return;
    m_logged.insert(key);
    logWords(QStringLiteral("page %1 ").arg(page) + why);
}

} // namespace sq
