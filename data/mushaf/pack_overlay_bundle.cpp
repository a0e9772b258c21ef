/*
 * Answers asset requests from a list of packs first and from a fallback bundle after them. The
 * order of the list decides which pack wins, and load and overlays search it alike, so they agree
 * on where a key comes from.
 */
#include "data/mushaf/pack_overlay_bundle.h"

#include "packages/mushaf_pack/mushaf_pack_file.h"

namespace sq {

PackOverlayBundle::PackOverlayBundle(QList<std::shared_ptr<MushafPackFile>> packs,
                                     std::shared_ptr<MushafAssetBundle> fallback)
    : m_packs(std::move(packs)), m_fallback(fallback ? std::move(fallback) : applicationMushafAssetBundle())
{
}

QFuture<QByteArray> PackOverlayBundle::load(const QString& key)
{
    // Null packs are skipped.
    for (const std::shared_ptr<MushafPackFile>& pack : m_packs)
        if (pack && pack->contains(key))
            return pack->read(key);
    return m_fallback->load(key);
}

void PackOverlayBundle::evict(const QString& key)
{
    m_fallback->evict(key);
}

bool PackOverlayBundle::overlays(const QString& key) const
{
    for (const std::shared_ptr<MushafPackFile>& pack : m_packs)
        if (pack && pack->contains(key))
            return true;
    return m_fallback->overlays(key);
}

} // namespace sq
