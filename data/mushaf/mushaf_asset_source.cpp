/*
 * Sends mushaf asset reads through one process-wide bundle that can be replaced. Each static
 * method copies or swaps the shared pointer under a mutex and calls the bundle after the lock is
 * released, so a call under way finishes on the bundle it began with.
 */
#include "data/mushaf/mushaf_asset_source.h"

#include "core/assets/asset_bundle.h"

#include <mutex>

namespace sq {

namespace {

class ApplicationBundle final : public MushafAssetBundle
{
public:
    QFuture<QByteArray> load(const QString& key) override { return AssetBundle::load(key); }
    // The application bundle reads files on demand and keeps no cache of its own.
    void evict(const QString&) override {}
};

std::mutex& slotMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<MushafAssetBundle>& slot()
{
    static std::shared_ptr<MushafAssetBundle> bundle = applicationMushafAssetBundle();
    return bundle;
}

} // namespace

std::shared_ptr<MushafAssetBundle> applicationMushafAssetBundle()
{
    static const std::shared_ptr<MushafAssetBundle> bundle = std::make_shared<ApplicationBundle>();
    return bundle;
}

std::shared_ptr<MushafAssetBundle> MushafAssetSource::bundle()
{
    std::lock_guard lock(slotMutex());
    return slot();
}

void MushafAssetSource::setBundle(std::shared_ptr<MushafAssetBundle> bundle)
{
    std::lock_guard lock(slotMutex());
    // Passing null restores the application's bundle, so the slot is never empty.
    slot() = bundle ? std::move(bundle) : applicationMushafAssetBundle();
}

QFuture<QByteArray> MushafAssetSource::load(const QString& key, bool evict)
{
    const std::shared_ptr<MushafAssetBundle> b = bundle();
    QFuture<QByteArray> bytes = b->load(key);
    if (!evict)
        return bytes;
    // Capturing b evicts from the bundle that did the loading, even if it has been replaced since.
    // A failed load skips this step and passes its error on.
    return bytes.then(QtFuture::Launch::Sync, [b, key](QByteArray data) {
        b->evict(key);
        return data;
    });
}

bool MushafAssetSource::overlays(const QString& key)
{
    return bundle()->overlays(key);
}

} // namespace sq
