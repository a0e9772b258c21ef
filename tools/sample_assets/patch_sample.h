#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace sq::sample_assets {

// The sample page patch: page 3's art with its paper path in the gold ink (visibly patched,
// the geometry unchanged), for the packaged assets whose page art is `pageArt` (page 3's
// ".svgz") and whose word asset is `words`. Throws std::runtime_error when either is unusable.
QByteArray samplePatchPack(const QByteArray& pageArt, const QByteArray& words, qint64 seq = 1);

// The artwork number of the word asset, as patch rows and manifests name it.
QString samplePatchArtwork(const QByteArray& words);

// Writes the sample patch as the active one of build `build` into `supportFolder` +
// "/mushaf_patch" (its pack under the store's local name and its record), from the assets
// under `assetRoot`. Returns the folder written.
QString writePatchSample(const QString& assetRoot, const QString& supportFolder, const QString& build);

} // namespace sq::sample_assets
