#pragma once

// A reader controller over fresh repositories of the sample assets, registered as start-up
// registers them: nothing of the text, thumun table or geometry resolved yet.

#include "bench/support/sample_pages.h"
#include "bench/support/wait_for.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QFile>

#include <memory>

namespace sq::bench {

// The text, thumun and geometry databases are in the sample asset folder.
inline bool readerAssetsPresent(const char* buildDefault)
{
    const QString root = sampleAssetRoot(buildDefault);
    for (const char* key : {QuranRepository::kAssetKey, ThumunRepository::kAssetKey, LibyanMushafGeometryRepository::kAssetKey}) {
        if (!QFile::exists(root + u'/' + QLatin1StringView(key)))
            return false;
    }
    return true;
}

// Clears the registry and registers fresh repositories and a started controller; null when
// the thumun table did not load.
inline QuranController* registerFreshReader(PreferenceStore& prefs)
{
    ServiceRegistry& r = ServiceRegistry::global();
    r.clear();
    auto& text = r.put(std::make_unique<QuranRepository>(&prefs));
    auto& thumuns = r.put(std::make_unique<ThumunRepository>());
    auto& geometry = r.put(std::make_unique<LibyanMushafGeometryRepository>());
    QuranController& controller = r.put(std::make_unique<QuranController>(text, thumuns, geometry));
    const QFuture<void> ready = controller.bootstrapped();
    waitFor([&] { return ready.isFinished() && controller.allThumuns().size() == 480; }, 60000);
    return controller.allThumuns().size() == 480 ? &controller : nullptr;
}

} // namespace sq::bench
