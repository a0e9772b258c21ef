/*
 * Turns an asset key into a local file URL; a blank key is answered without a lookup.
 */
#include "features/library/tafsir_book_look.h"

#include "core/assets/asset_bundle.h"

namespace sq {

QUrl TafsirBookLook::coverUrl(const QString& asset)
{
    if (asset.trimmed().isEmpty())
        return {};
    const QString path = AssetBundle::filePath(asset);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace sq
