#pragma once

// An application bundle held in memory for the tests of the mushaf sources: a key it lacks
// fails as the application's bundle does, and evictions are recorded.

#include "core/assets/asset_bundle.h"
#include "data/mushaf/mushaf_asset_source.h"

#include <QtCore/QHash>
#include <QtCore/QPromise>
#include <QtCore/QStringList>

namespace sq::testing {

class MemoryAssetBundle final : public MushafAssetBundle
{
public:
    QHash<QString, QByteArray> files;
    QStringList evicted;

    QFuture<QByteArray> load(const QString& key) override
    {
        QPromise<QByteArray> p;
        p.start();
        if (files.contains(key))
            p.addResult(files.value(key));
        else
            p.setException(AssetError("asset not found: " + key));
        p.finish();
        return p.future();
    }
    void evict(const QString& key) override { evicted.append(key); }
};

} // namespace sq::testing
