#pragma once

// The one loader of the word asset and the one source of the pages' word indexes. The first
// load chooses, in a worker, between the packaged asset (read through MushafAssetSource, so
// a page patch reaches it) and the store's installed copies, and keeps the chosen asset for
// every later caller: a failed first load stays failed until a reload brings an asset. A
// reload that brings another version or artwork replaces the asset, empties the index cache
// and raises `revision`; whoever derived data from the old asset drops it then.

#include "core/async/co_future.h"
#include "data/mushaf_words/mushaf_word_asset.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "data/mushaf_words/mushaf_word_store.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include <memory>
#include <optional>

namespace sq {

template <class T>
class SharedResult;

class MushafWordRepository : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    using AssetPtr = std::shared_ptr<const MushafWordAsset>;

    static constexpr int kIndexCacheSize = 8;
    static inline const QString kAssetKey = QStringLiteral("assets/data/mushaf_libya_words.bin.br");

    explicit MushafWordRepository(MushafWordStore store = {});
    ~MushafWordRepository() override;

    const MushafWordStore& store() const { return m_store; }
    int revision() const { return m_revision; }

    // The word asset, one load shared by every caller; null when it could not be loaded.
    virtual QFuture<AssetPtr> load();
    // The asset in use; null before the first successful load.
    AssetPtr current() const { return m_current; }
    // What callers that must not wait read: the asset in use.
    virtual AssetPtr loaded() const { return current(); }
    // The packaged asset's artwork, known once a load has read it.
    std::optional<quint32> bundledArtwork() const { return m_bundledArtwork; }

    // The page's words joined with the ink map; null when either is missing or they disagree.
    // A cached index is reused only for the very same map object.
    virtual QFuture<MushafWordIndexPtr> indexFor(int page, MushafInkMapPtr map);
    // The cached index of the page, or null; never waits, never loads.
    MushafWordIndexPtr peek(int page) const;
    // The pages cached, earliest inserted first.
    QList<int> cachedPages() const { return m_order; }

    // Loads again (after an install); a fresh asset of another version or artwork replaces
    // the one in use. Nothing happens when no load was ever started.
    QFuture<void> reload();

    // A newer asset has replaced the one in use: the index cache empties and `revision`
    // moves.
    void noteNewerAsset();

signals:
    void revisionChanged();

private:
    struct CachedIndex
    {
        MushafInkMapPtr map;
        MushafWordIndexPtr index;
    };

    CoFuture<AssetPtr> freshLoad();
    CoFuture<void> reloadSteps();
    CoFuture<MushafWordIndexPtr> joinPage(int page, MushafInkMapPtr map);
    void remember(int page, CachedIndex entry);
    void noteUnjoinable(const MushafWordAsset* asset, int page, const QString& why);

    MushafWordStore m_store;
    int m_revision = 0;
    std::shared_ptr<SharedResult<AssetPtr>> m_load;
    AssetPtr m_current;
    std::optional<quint32> m_bundledArtwork;
    QHash<int, CachedIndex> m_index;
    QList<int> m_order; // insertion order
    QSet<std::pair<quintptr, int>> m_logged; // (asset, page) already logged
    CoLifetime m_life;
};

} // namespace sq
