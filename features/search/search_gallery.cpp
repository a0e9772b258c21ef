/*
 * Registers the services the search reads and gives its test screen a palette, settings and recent
 * searches. The settings come through testEnvironment(), on which seedHistory() builds to refill
 * the shared SearchHistory.
 */
#include "features/search/search_gallery.h"

#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "data/library/library_repository.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/search/search_history.h"

namespace sq {

// A service already registered is kept, so a caller can put its own in first.
void SearchGallery::ensureServices()
{
    ServiceRegistry& r = ServiceRegistry::global();
    if (!r.isRegistered<QuranRepository>())
        r.lazyPut<QuranRepository>([] { return std::make_unique<QuranRepository>(); });
    if (!r.isRegistered<ThumunRepository>())
        r.lazyPut<ThumunRepository>([] { return std::make_unique<ThumunRepository>(); });
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    if (!r.isRegistered<QuranController>())
        r.lazyPut<QuranController>([] { return std::make_unique<QuranController>(); });
    if (!r.isRegistered<LibraryRepository>())
        r.lazyPut<LibraryRepository>([] { return std::make_unique<LibraryRepository>(std::make_unique<LibraryJsonDataSource>()); });
}

QString SearchGallery::testEnvironment(const QString& name) const
{
    // The Latin-1 bytes are a temporary that lives until the end of this expression, which is long
    // enough for the read.
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void SearchGallery::useDark(bool dark) const
{
    publishGalleryPalette(dark);
}

void SearchGallery::seedHistory() const
{
    if (!isTestMode())
        return;
    SearchHistory& history = SearchHistory::instance();
    const QStringList queries = testEnvironment(QStringLiteral("SQ_GALLERY_HISTORY")).split(u',', Qt::SkipEmptyParts);
    // Called first so that earlier entries do not mix with the seeds. For "first,,second" the
    // empty part was skipped above and "second" is remembered last, so it heads the list if both
    // are searchable.
    history.clear();
    for (const QString& query : queries)
        history.remember(query);
}

} // namespace sq
