/*
 * Connects the printed words to the service registry and the shared ink workers. The current port
 * is the one a test installed, or else a single registry port that looks its services up again at
 * each call, so one registered or removed later is noticed. The installed pointer is not owned:
 * whoever installs a port has to take it out before destroying it.
 */
#include "features/quran/printed/printed_services.h"

#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_ink/mushaf_ink_workers.h"

namespace sq {
namespace {

class RegistryServices final : public PrintedServices
{
public:
    MushafWordRepository* words() override
    {
        ServiceRegistry& registry = ServiceRegistry::global();
        // Asked for only when registered, so that a missing repository comes back as null.
        return registry.isRegistered<MushafWordRepository>() ? &registry.find<MushafWordRepository>() : nullptr;
    }
    bool hasGeometry() override { return ServiceRegistry::global().isRegistered<LibyanMushafGeometryRepository>(); }
    bool hasInk() override { return ServiceRegistry::global().isRegistered<MushafInkRepository>(); }
    int inkPoolSize() override { return MushafInkWorkers::shared().poolSize(); }

    QFuture<std::optional<LibyanAyahRegion>> ayahRegion(int surah, int ayah) override
    {
        return geometry().getAyah(surah, ayah);
    }
    QFuture<QList<LibyanAyahRegion>> ayahsOnPage(int page) override { return geometry().listAyahsOnPage(page); }
    QFuture<MushafInkMapPtr> inkMap(int page, const QList<LibyanAyahRegion>& regions, bool urgent) override
    {
        return ServiceRegistry::global().find<MushafInkRepository>().mapFor(page, regions, urgent);
    }
    void promoteInk(int page) override { MushafInkWorkers::shared().promote(page); }
    QFuture<void> warmInk() override { return MushafInkWorkers::shared().warmUp(); }

private:
    // Looks the repository up without a check of its own, so hasGeometry has to be asked first.
    static LibyanMushafGeometryRepository& geometry()
    {
        return ServiceRegistry::global().find<LibyanMushafGeometryRepository>();
    }
};

PrintedServices*& installed()
{
    // Returned by reference so that installing writes the very pointer that current reads.
    static PrintedServices* services = nullptr;
    return services;
}

} // namespace

PrintedServices& PrintedServices::current()
{
    static RegistryServices registry;
    PrintedServices* services = installed();
    return services ? *services : registry;
}

void PrintedServices::installForTesting(PrintedServices* services)
{
    installed() = services;
}

} // namespace sq
