/*
 * Forwards the reader's requests to three repositories: verses, surahs and the stored page go to
 * the text repository, divisions to the thumun table, and printed-page positions to the geometry.
 * It keeps no state besides the three references, so caching, threading and failures are whatever
 * the repositories provide. Most calls hand back the repository's own future, while the thumun
 * lookups answer at once from a table that initThumuns() has to load first.
 */
#include "features/quran/controller/quran_reader_sources.h"

#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"

#include "core/registry/service_registry.h"

namespace sq {

RepositoryReaderSources::RepositoryReaderSources(QuranRepository& text, ThumunRepository& thumuns,
                                                 LibyanMushafGeometryRepository& geometry)
    : m_text(text)
    , m_thumuns(thumuns)
    , m_geometry(geometry)
{
}

std::unique_ptr<RepositoryReaderSources> RepositoryReaderSources::fromRegistry()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    // All three lookups finish before the object is built, so a throw from one leaves nothing half
    // made. Their order is unspecified, so no lookup may rely on another having run.
    return std::make_unique<RepositoryReaderSources>(registry.find<QuranRepository>(), registry.find<ThumunRepository>(),
                                                     registry.find<LibyanMushafGeometryRepository>());
}

QFuture<QList<SurahModel>> RepositoryReaderSources::getAllSurahs() { return m_text.getAllSurahs(); }
QFuture<std::optional<VerseModel>> RepositoryReaderSources::getVerse(int surah, int ayah) { return m_text.getVerse(surah, ayah); }
QFuture<QList<VerseModel>> RepositoryReaderSources::getAllVerses() { return m_text.getAllVerses(); }
QFuture<QList<JuzStartRow>> RepositoryReaderSources::getAllJuzStarts() { return m_text.getAllJuzStarts(); }
QFuture<QMap<int, int>> RepositoryReaderSources::getSurahStartJuzMapFromTable() { return m_text.getSurahStartJuzMapFromTable(); }
QFuture<std::optional<VerseModel>> RepositoryReaderSources::resolveThumnOpeningVerse(const ThumunModel& thumn)
{
    return m_text.resolveThumnOpeningVerse(thumn);
}
QFuture<void> RepositoryReaderSources::saveLastPage(int page) { return m_text.saveLastPage(page); }
QFuture<std::optional<int>> RepositoryReaderSources::getSavedPage() { return m_text.getSavedPage(); }

// The future is passed on untouched, so a caller can wait for it before using the synchronous
// lookups below.
QFuture<void> RepositoryReaderSources::initThumuns() { return m_thumuns.init(); }
QList<ThumunModel> RepositoryReaderSources::allThumuns() const { return m_thumuns.all(); }
QList<ThumunModel> RepositoryReaderSources::firstThumnPerHizb() const { return m_thumuns.firstThumnPerHizb(); }
QList<ThumunModel> RepositoryReaderSources::firstThumnPerJuz() const { return m_thumuns.firstThumnPerJuz(); }
QList<ThumunModel> RepositoryReaderSources::firstThumnPerNaqza() const { return m_thumuns.firstThumnPerNaqza(); }
// Answers directly rather than through a future, so the caller needs the table loaded by then; an
// empty optional means no thumun was returned for the verse.
std::optional<ThumunModel> RepositoryReaderSources::thumunForAyah(int surah, int ayah) const
{
    return m_thumuns.getInfoForAyah(surah, ayah);
}

QFuture<std::optional<LibyanAyahRegion>> RepositoryReaderSources::getAyah(int surah, int ayah) { return m_geometry.getAyah(surah, ayah); }
QFuture<std::optional<LibyanPageMetrics>> RepositoryReaderSources::getPageMetrics(int page) { return m_geometry.getPageMetrics(page); }
QFuture<QList<LibyanAyahRegion>> RepositoryReaderSources::listAyahsOnPage(int page) { return m_geometry.listAyahsOnPage(page); }
QFuture<std::optional<int>> RepositoryReaderSources::getDisplaySurahForPage(int page)
{
    return m_geometry.getDisplaySurahForPage(page);
}
// The point comes before the page here, the reverse of the controller's hitTestAyah(page, x, y).
QFuture<std::optional<LibyanAyahRegion>> RepositoryReaderSources::hitTest(QPointF point, int page)
{
    return m_geometry.hitTest(point, page);
}

} // namespace sq
