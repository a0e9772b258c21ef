/*
 * Picks the ayah to open for a printed page by chaining two asynchronous reads, the page's ayah
 * list and then the remembered place, and passing both to a plain choosing function. The answer
 * travels through one promise held by shared pointer, because both continuations need it after the
 * calling function has returned. A read that throws counts as an empty list or no place, so the
 * caller gets an answer instead of the exception.
 */
#include "features/library/tafsir_under_place_on_page.h"

#include "core/async/when_finished.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QPromise>

#include <algorithm>
#include <memory>

namespace sq {

namespace {

using Place = std::optional<TafsirUnderPlace>;

Place placeAmong(QList<LibyanAyahRegion> regions, const Place& remembered)
{
    // The fallback below takes the first element, so the order decides the answer. The list was
    // passed by value, so sorting it leaves the caller's copy alone.
    std::sort(regions.begin(), regions.end(), [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) {
        return TafsirUnderPlace{a.surah, a.ayah} < TafsirUnderPlace{b.surah, b.ayah};
    });
    if (remembered && std::any_of(regions.cbegin(), regions.cend(), [&](const LibyanAyahRegion& r) {
            return r.surah == remembered->surah && r.ayah == remembered->ayah;
        }))
        return remembered;
    if (regions.isEmpty())
        return remembered;
    return TafsirUnderPlace{regions.first().surah, regions.first().ayah};
}

} // namespace

QFuture<Place> tafsirUnderPlaceOnPage(int page)
{
    return tafsirUnderPlaceOnPage(ServiceRegistry::global().tryFind<QuranController>(), page);
}

QFuture<Place> tafsirUnderPlaceOnPage(QuranController* controller, int page, const TafsirUnderAyahsMemory::StoreLookup& store)
{
    // Without a controller the answer is ready at once and the store is not read.
    if (!controller)
        return QtFuture::makeReadyFuture(Place());
    auto done = std::make_shared<QPromise<Place>>();
    done->start();
    whenFinished(controller, controller->listAyahsOnPage(page),
                 [done, store](QuranController& self, QFuture<QList<LibyanAyahRegion>> listed) {
                     QList<LibyanAyahRegion> regions;
                     try {
                         regions = listed.result();
                     } catch (...) {
                     }
                     whenFinished(&self, TafsirUnderAyahsMemory::load(store),
                                  [done, regions](QuranController&, QFuture<Place> remembered) {
                                      // Stays empty if the read throws; the choice then falls to
                                      // the page's first ayah, or to none when the page list is
                                      // empty too.
                                      Place place;
                                      try {
                                          place = remembered.result();
                                      } catch (...) {
                                      }
                                      done->addResult(placeAmong(regions, place));
                                      done->finish();
                                  });
                 });
    return done->future();
}

} // namespace sq
