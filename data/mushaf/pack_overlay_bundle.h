#pragma once

// The asset bundle of an active page patch: the members of its open packs before the
// application's own assets.

#include "data/mushaf/mushaf_asset_source.h"

#include <QtCore/QList>

#include <memory>

namespace sq {

class MushafPackFile;

class PackOverlayBundle final : public MushafAssetBundle
{
public:
    PackOverlayBundle(QList<std::shared_ptr<MushafPackFile>> packs, std::shared_ptr<MushafAssetBundle> fallback);

    // The first pack naming the key serves it, read anew each time (nothing is cached);
    // otherwise the fallback does, its failure passed on unchanged.
    QFuture<QByteArray> load(const QString& key) override;
    // Only the fallback caches anything.
    void evict(const QString& key) override;
    // True when one of the packs names the key (or the fallback overlays it).
    bool overlays(const QString& key) const override;

    const QList<std::shared_ptr<MushafPackFile>>& packs() const { return m_packs; }

private:
    QList<std::shared_ptr<MushafPackFile>> m_packs;
    std::shared_ptr<MushafAssetBundle> m_fallback;
};

} // namespace sq
