// Registers the controller lazily over the small mushaf, as start-up registers the real one,
// before the QML tests find it through Services.

#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/small_mushaf.h"

#include "core/registry/service_registry.h"

#include <QtQml/QQmlEngine>

void sqQuickTestSetup(QQmlEngine*)
{
    sq::ServiceRegistry::global().lazyPut<sq::QuranController>(
        [] { return std::make_unique<sq::QuranController>(sq::testing::smallMushaf()); });
}
