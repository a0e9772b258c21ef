/*
 * Sorts page assets into drawing kinds by a case-sensitive file suffix, with raster as the
 * fallback, and turns asset keys into local file URLs, empty when no path is found.
 */
#include "features/quran/page_view/libyan_mushaf_assets.h"

#include "core/assets/asset_bundle.h"

namespace sq {

MushafAssetKind mushafAssetKind(const QString& asset)
{
    if (asset.endsWith(QLatin1String(".svgz")))
        return MushafAssetKind::VectorPage;
    if (asset.endsWith(QLatin1String(".svg")))
        return MushafAssetKind::Svg;
    return MushafAssetKind::Raster;
}

QUrl LibyanMushafAssets::url(const QString& asset)
{
    const QString path = AssetBundle::filePath(asset);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace sq
