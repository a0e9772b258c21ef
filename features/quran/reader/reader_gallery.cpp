#include "features/quran/reader/reader_gallery.h"

#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/quran/controller/quran_controller.h"

namespace sq {

void ReaderGallery::ensureServices()
{
    ServiceRegistry& r = ServiceRegistry::global();
    SettingsController::ensureRegistered();
    if (!r.isRegistered<QuranRepository>())
        r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    if (!r.isRegistered<ThumunRepository>())
        r.lazyPut<ThumunRepository>([] { return std::make_unique<ThumunRepository>(); });
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    if (!r.isRegistered<QuranController>())
        r.lazyPut<QuranController>([] { return std::make_unique<QuranController>(); });
}

void ReaderGallery::applyTestSettings()
{
    if (!isTestMode())
        return;
    SettingsController& settings = SettingsController::ensureRegistered();
    const auto apply = [&settings] {
        const QString theme = qEnvironmentVariable("SQ_GALLERY_THEME");
        if (theme == u"light" || theme == u"dark")
            settings.setThemeMode(theme);
        const QString layout = qEnvironmentVariable("SQ_GALLERY_LAYOUT");
        if (layout == u"continuous" || layout == u"paged")
            settings.setReaderSinglePage(layout == u"continuous");
    };
    if (settings.isReady())
        apply();
    else
        QObject::connect(&settings, &SettingsController::ready, &settings, apply, Qt::SingleShotConnection);
}

QString ReaderGallery::testEnvironment(const QString& name)
{
    if (!isTestMode())
        return {};
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

} // namespace sq
