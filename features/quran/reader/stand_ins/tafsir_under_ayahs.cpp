/*
 * Finds a page's first ayah from the controller's asynchronous list of regions and delivers it
 * through a future.
 */
#include "features/quran/reader/stand_ins/tafsir_under_ayahs.h"

#include "core/async/when_finished.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QPromise>

#include <algorithm>
#include <memory>

namespace sq {

QFuture<std::optional<std::pair<int, int>>> tafsirUnderPlaceOnPage(QuranController* controller, int page)
{
    using Place = std::optional<std::pair<int, int>>;
    if (!controller)
        return QtFuture::makeReadyFuture(Place());
    // Shared, because the callback needs the promise after this function has returned.
    auto done = std::make_shared<QPromise<Place>>();
    done->start();
    whenFinished(controller, controller->listAyahsOnPage(page),
                 [done](QuranController&, QFuture<QList<LibyanAyahRegion>> listed) {
                     QList<LibyanAyahRegion> regions;
                     // result() rethrows a failed read; the list then stays empty and the future
                     // still finishes, with no place.
                     try {
                         regions = listed.result();
                     } catch (...) {
                     }
                     // Regions need not come in order: (2, 5), (1, 7), (2, 1) gives (1, 7), as the
                     // surah is compared before the ayah.
                     const auto first = std::min_element(regions.cbegin(), regions.cend(),
                                                         [](const LibyanAyahRegion& a, const LibyanAyahRegion& b) {
                                                             return std::pair(a.surah, a.ayah) < std::pair(b.surah, b.ayah);
                                                         });
                     done->addResult(first == regions.cend() ? Place() : Place(std::pair(first->surah, first->ayah)));
                     done->finish();
                 });
    return done->future();
}

} // namespace sq
