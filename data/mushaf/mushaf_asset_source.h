#pragma once

// The one asset source of every reader of the edition's page art and page data, so that a
// page patch activated at launch reaches all of them at once.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QString>

#include <memory>

namespace sq {

// An asset bundle as the mushaf readers see it.
class MushafAssetBundle
{
public:
    virtual ~MushafAssetBundle() = default;
    // The asset's bytes, read off the interface thread; a missing asset fails the future
    // with the bundle's own error.
    virtual QFuture<QByteArray> load(const QString& key) = 0;
    // Drops the key from the caches of the application's own bundle (an overlay forwards
    // this to the bundle it falls back to).
    virtual void evict(const QString& key) = 0;
    // Whether the key is served by something laid over the application's assets (a page
    // patch), so that assets made from the application's own copy of it are out of date.
    virtual bool overlays(const QString& key) const
    {
        Q_UNUSED(key);
        return false;
    }
};

// The application's own assets.
std::shared_ptr<MushafAssetBundle> applicationMushafAssetBundle();

class MushafAssetSource
{
public:
    // The bundle every load goes through: the application's, until a page patch replaces it.
    static std::shared_ptr<MushafAssetBundle> bundle();
    // Replaces the bundle (once, when a page patch is activated at launch; tests also reset it).
    static void setBundle(std::shared_ptr<MushafAssetBundle> bundle);

    // Loads `key` through the bundle; with `evict`, afterwards drops it from the application
    // bundle's caches so that a large asset read once is not held twice.
    static QFuture<QByteArray> load(const QString& key, bool evict = false);
    // Whether the bundle serves the key from a page patch rather than the application's assets.
    static bool overlays(const QString& key);
};

} // namespace sq
